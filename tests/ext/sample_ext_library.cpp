// A sample extension library for the tests: exports the interface of ext/zel_ext.h and shows no
// window. Its "dialog" answers from its working file, a text of key=value lines:
//   init=0|1  show=0|1  rate=<real>  path=<text>  longpath=<n units>  count=<n reported>
//   info=<hex of an info record> (one line per record)  other=<hex>  othernull=<length>
// Keys that are absent keep what ZEL_Ext_Init was given (records, other data, rate, the path itself).
// What ZEL_Ext_Init and ZEL_Ext_SetColor received is written beside the working file as "<file>.seen".
// Built with ZEL_SAMPLE_NO_OTHER_DATA it lacks ZEL_Ext_GetOtherData.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ext/zel_ext.h"

namespace {

// One shared record that each ZEL_Ext_Init resets and refills, first from its arguments and then
// from the working file. Every getter answers from it. other_null makes ZEL_Ext_GetOtherData hand
// out a null pointer while still reporting other_length.
struct State {
  std::vector<std::vector<uint8_t>> infos;
  std::vector<uint8_t> other;
  bool other_null = false;
  int32_t other_length = 0;
  int32_t count = 0;
  double rate = 0.0;
  std::u16string path;
  int32_t init_result = 1;
  int32_t show_result = 1;
};

// Kept outside State, so the colours from ZEL_Ext_SetColor survive the reset in ZEL_Ext_Init and
// appear, in hex, in that Init's .seen file.
uint32_t g_colours[3] = {0, 0, 0};

State& S() {
  static State state;
  return state;
}

// Keeps only the low byte of each unit, so a path outside Latin-1 does not name the same file.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(char(c));
  return out;
}

std::u16string Widen(const std::string& text) {
  std::u16string out;
  for (char c : text) out.push_back(char16_t(static_cast<unsigned char>(c)));
  return out;
}

// Reads whole digit pairs only: "0a1" gives {0x0a}, and the odd last digit is dropped.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  return out;
}

std::string ToHex(const uint8_t* p, size_t n) {
  std::string out;
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", p[i]);
    out += two;
  }
  return out;
}

// Lines without '=' are skipped, and a later line overrides an earlier one for the same key. The
// first info line drops the records given to Init, and each info line sets count to the number of
// records so far; a count line after them overrides that.
void ReadScript(const std::string& file) {
  State& s = S();
  std::ifstream in(file);
  std::string line;
  bool first_info = true;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "init") s.init_result = std::atoi(value.c_str());
    if (key == "show") s.show_result = std::atoi(value.c_str());
    if (key == "rate") s.rate = std::strtod(value.c_str(), nullptr);
    if (key == "path") s.path = Widen(value);
    // For example, longpath=300 gives a path of 300 'a' units.
    if (key == "longpath") s.path = std::u16string(size_t(std::atoi(value.c_str())), u'a');
    if (key == "count") s.count = std::atoi(value.c_str());
    if (key == "other") {
      s.other = FromHex(value);
      s.other_length = int32_t(s.other.size());
    }
    if (key == "othernull") {
      s.other_null = true;
      s.other_length = std::atoi(value.c_str());
    }
    if (key == "info") {
      if (first_info) s.infos.clear();
      first_info = false;
      std::vector<uint8_t> record = FromHex(value);
      // Padded or cut to the full record size, so the fixed-size memcpy in ZEL_Ext_GetInfo stays
      // inside the record.
      record.resize(ZEL_EXT_INFO_SIZE, 0);
      s.infos.push_back(record);
      s.count = int32_t(s.infos.size());
    }
  }
}

}  // namespace

extern "C" {

int32_t ZEL_Ext_Init(char16_t* path, int32_t axis_count, uint8_t* infos, int32_t info_count, double rate,
                     uint8_t* other, int32_t other_length) {
  State& s = S();
  // Reset before anything else, so nothing from an earlier Init or script survives.
  s = State();
  for (int32_t i = 0; i < info_count; ++i)
    s.infos.emplace_back(infos + size_t(i) * ZEL_EXT_INFO_SIZE, infos + size_t(i + 1) * ZEL_EXT_INFO_SIZE);
  s.count = info_count;
  if (other) s.other.assign(other, other + other_length);
  s.other_length = other_length;
  s.rate = rate;
  // With no path there is no working file: no .seen file is written, no script is read, and the
  // result stays at its default of 1.
  if (!path) return s.init_result;
  s.path = path;
  const std::string file = Narrow(s.path);
  std::ofstream seen(file + ".seen");
  seen << "axes=" << axis_count << "\ncount=" << info_count << "\nrate=" << rate << "\nother="
       << (other ? ToHex(other, size_t(other_length)) : std::string("null")) << "\ninfos="
       << (infos ? ToHex(infos, size_t(info_count) * ZEL_EXT_INFO_SIZE) : std::string("null"))
       << "\ncolours=" << std::hex << g_colours[0] << " " << g_colours[1] << " " << g_colours[2] << "\n";
  // Read after .seen is written, so that file records what the caller passed and not what the
  // script changed.
  ReadScript(file);
  return s.init_result;
}

void ZEL_Ext_SetColor(uint32_t colour1, uint32_t colour2, uint32_t colour3) {
  g_colours[0] = colour1;
  g_colours[1] = colour2;
  g_colours[2] = colour3;
}

int32_t ZEL_Ext_ShowDlg(void) { return S().show_result; }

int32_t ZEL_Ext_GetCount(void) { return S().count; }

// An index outside the records leaves the buffer untouched.
void ZEL_Ext_GetInfo(int32_t index, uint8_t* buffer) {
  const State& s = S();
  if (index >= 0 && size_t(index) < s.infos.size()) std::memcpy(buffer, s.infos[size_t(index)].data(), ZEL_EXT_INFO_SIZE);
}

// The pointer points into State and changes when the next Init replaces the path.
const char16_t* ZEL_Ext_GetFilePath(void) { return S().path.c_str(); }

double ZEL_Ext_GetRate(void) { return S().rate; }

#ifndef ZEL_SAMPLE_NO_OTHER_DATA
int32_t ZEL_Ext_GetOtherData(const uint8_t** data) {
  const State& s = S();
  *data = s.other_null ? nullptr : s.other.data();
  // The length is returned even when othernull has made the pointer null.
  return s.other_length;
}
#endif

}  // extern "C"
