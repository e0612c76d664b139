/*
 * Keeps a bounded, numbered history of link exchanges and hands each new record to one sink shared
 * by the whole process. Record numbers and stores a record under the log's own mutex, then calls
 * the sink under a separate global mutex. TrafficLine turns a record into one text line from its
 * local time, TrafficCommandName and hex dumps of the request and reply.
 */
#include "link/traffic_log.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "link/command_table.h"
#include "link/frame.h"

namespace zel {

namespace {

// One sink serves every TrafficLog; this mutex guards both setting it and calling it, so records
// from several sessions reach it one at a time.
std::mutex g_process_sink_mutex;
TrafficSink g_process_sink;

// Each byte becomes a space and two uppercase hex digits, so {0x01, 0xAB} gives " 01 AB" and an
// empty vector gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char byte[4];
  for (uint8_t b : bytes) {
    std::snprintf(byte, sizeof byte, " %02X", b);
    text += byte;
  }
  return text;
}

// packet_offset counts from the end of the frame head; a request too short to hold that byte gives
// `fallback` instead of reading past its end.
uint8_t RequestByte(const std::vector<uint8_t>& request, size_t packet_offset, uint8_t fallback = 0) {
  return request.size() > kFrameHeadSize + packet_offset ? request[kFrameHeadSize + packet_offset] : fallback;
}

}  // namespace

uint8_t TrafficRecord::Code() const { return RequestByte(request, kPktCode); }

std::string TrafficCommandName(const std::vector<uint8_t>& request) {
  const uint8_t code = RequestByte(request, kPktCode);
  // A request too short to carry a payload byte passes 0xFF in its place, while a missing code or
  // length passes 0.
  const CommandRow* row =
      FindCommand(code, RequestByte(request, kPktLength), RequestByte(request, kPktPayload, 0xFF));
  if (row) return row->name;
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

std::string TrafficLine(const TrafficRecord& record) {
  const auto since_epoch = record.time.time_since_epoch();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(record.time);
  // to_time_t drops the fraction of a second, so the milliseconds come from the epoch duration: a
  // time 12.345 s into a minute prints seconds 12 and millis 345.
  const int millis = int(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char head[96];
  std::snprintf(head, sizeof head, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec, millis);
  char outcome[64];
  std::snprintf(outcome, sizeof outcome, " result %d attempts %d", record.result, record.attempts);
  std::string line = head + TrafficCommandName(record.request) + outcome + " >" + Hex(record.request);
  line += record.reply.empty() ? std::string(" < none") : " <" + Hex(record.reply);
  return line;
}

// A capacity of 0 becomes 1, so the ring always keeps at least the latest record.
TrafficLog::TrafficLog(size_t capacity) : capacity_(capacity ? capacity : 1) {}

void TrafficLog::Record(TrafficRecord record) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbers start at 1 and are given under the lock, so they rise in the order Record calls take
    // it.
    record.number = ++last_number_;
    ring_.push_back(record);
    while (ring_.size() > capacity_) ring_.pop_front();
  }
  // The ring's lock is already released here, so a slow sink does not hold up Since or Size.
  std::lock_guard<std::mutex> lock(g_process_sink_mutex);
  if (g_process_sink) g_process_sink(record);
}

std::vector<TrafficRecord> TrafficLog::Since(uint64_t after) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<TrafficRecord> out;
  for (const TrafficRecord& record : ring_)
    if (record.number > after) out.push_back(record);
  return out;
}

size_t TrafficLog::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_.size();
}

uint64_t TrafficLog::LastNumber() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_number_;
}

void TrafficLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // last_number_ is kept, so numbering continues after a clear and a reader's `after` stays
  // meaningful.
  ring_.clear();
}

void SetProcessTrafficSink(TrafficSink sink) {
  std::lock_guard<std::mutex> lock(g_process_sink_mutex);
  g_process_sink = std::move(sink);
}

}  // namespace zel
