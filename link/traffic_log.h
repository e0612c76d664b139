#pragma once
// What the line did: every exchange procedure of a session leaves one record (when it started, the
// request frame, the last reply packet, its result code and how many attempts it took) in a bounded
// ring, so the diagnosis view can show the traffic live and zelc can write it to a file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zel {

struct TrafficRecord {
  uint64_t number = 0;  // 1, 2, ... in the order the exchanges ended
  std::chrono::system_clock::time_point time;  // when the first attempt started
  std::vector<uint8_t> request;  // the request frame as written
  std::vector<uint8_t> reply;    // the last reply packet (frame without head and CRC); empty: none
  int result = 0;                // 255 done, else the failure code
  int attempts = 0;

  uint8_t Code() const;  // the request's command code
};

// The name of the command a request frame carries ("ReadDeviceInfo"), or "0xNN" for an unknown code.
std::string TrafficCommandName(const std::vector<uint8_t>& request);
// One line: "12:04:05.123 ReadDeviceInfo result 255 attempts 1 > 01 42 0C ... < 0C 01 ...".
std::string TrafficLine(const TrafficRecord& record);

using TrafficSink = std::function<void(const TrafficRecord&)>;

class TrafficLog {
 public:
  static constexpr size_t kDefaultCapacity = 5000;
  explicit TrafficLog(size_t capacity = kDefaultCapacity);

  // Numbers the record, keeps it (dropping the oldest beyond the capacity) and hands it to the
  // process's sink. Called on the thread of the exchange.
  void Record(TrafficRecord record);
  // The records kept whose number is above `after`, oldest first.
  std::vector<TrafficRecord> Since(uint64_t after) const;
  size_t Size() const;
  size_t Capacity() const { return capacity_; }
  uint64_t LastNumber() const;
  void Clear();

 private:
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<TrafficRecord> ring_;
  uint64_t last_number_ = 0;
};

// Every session of the process also hands its records to `sink` (zelc --trace); empty: none. Set it
// before sessions exchange anything.
void SetProcessTrafficSink(TrafficSink sink);

}  // namespace zel
