/*
 * Turns fault rule text into FaultRule values, keeps the armed rules, picks the rule that spoils
 * each request and reshapes a finished reply frame for the byte-level faults. Parsing looks up the
 * kind in one table and each key=value option in another. That second table's member pointers say
 * which FaultRule field gets the number and within which bounds.
 */
#include "sim/faults.h"

#include <cerrno>
#include <cstdlib>

namespace zel::sim {

namespace {

const struct {
  FaultKind kind;
  const char* name;
} kFaultNames[] = {
    {FaultKind::kDrop, "drop"}, {FaultKind::kDropByte, "dropbyte"}, {FaultKind::kFlip, "flip"},
    {FaultKind::kLate, "late"}, {FaultKind::kBusy, "busy"},         {FaultKind::kEcho, "echo"},
    {FaultKind::kResult, "result"}, {FaultKind::kClose, "close"},   {FaultKind::kLost, "lost"},
};

struct Key {
  const char* name;
  int FaultRule::*field;
  long min;
  long max;
};

// Bounds are inclusive and are checked before the value is stored; a key given twice keeps its
// last value.
const Key kKeys[] = {
    {"code", &FaultRule::code, 0, 255},   {"finish", &FaultRule::finish, 0, 1},   {"skip", &FaultRule::skip, 0, 1000000},
    {"times", &FaultRule::times, 0, 1000000}, {"ms", &FaultRule::ms, 0, 600000},
    {"byte", &FaultRule::byte, 0, 511},   {"bit", &FaultRule::bit, 0, 7},
    {"value", &FaultRule::value, 0, 255},
};

bool ParseNumber(const std::string& text, long min, long max, long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 takes decimal, 0x hex or leading-0 octal, so "byte=0x10" sets 16; trailing text such as
  // "12ms" fails the end check.
  long v = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

const char* FaultName(FaultKind kind) {
  for (const auto& f : kFaultNames)
    if (f.kind == kind) return f.name;
  // Reached for kCount or any value the table lacks.
  return "?";
}

bool ParseFaultRule(const std::string& text, FaultRule& rule, std::string& error) {
  rule = FaultRule{};
  size_t comma = text.find(',');
  std::string kind = text.substr(0, comma);
  bool known = false;
  for (const auto& f : kFaultNames) {
    if (kind == f.name) {
      rule.kind = f.kind;
      known = true;
    }
  }
  if (!known) {
    error = "unknown fault '" + kind + "'";
    return false;
  }
  // Each pass takes the text up to the next comma; a trailing comma yields an empty item, which
  // matches no key and fails.
  while (comma != std::string::npos) {
    size_t start = comma + 1;
    comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t eq = item.find('=');
    std::string name = item.substr(0, eq);
    const Key* key = nullptr;
    for (const Key& k : kKeys)
      if (name == k.name) key = &k;
    long value = 0;
    if (!key || eq == std::string::npos || !ParseNumber(item.substr(eq + 1), key->min, key->max, value)) {
      error = "bad fault option '" + item + "'";
      return false;
    }
    rule.*(key->field) = int(value);
  }
  return true;
}

bool FaultPlan::Take(uint8_t code, bool is_finish, FaultRule& fired) {
  for (size_t i = 0; i < rules_.size(); ++i) {
    FaultRule& r = rules_[i];
    // A code of -1 matches every command; skip counts down only on requests the rule would
    // otherwise take.
    if (r.code >= 0 && r.code != code) continue;
    if (r.finish && !is_finish) continue;
    if (r.skip > 0) {
      --r.skip;
      continue;
    }
    // The copy is made before times is decremented, so fired holds the count as it was; a rule
    // with times 0 is never erased.
    fired = r;
    ++fired_[size_t(r.kind)];
    if (r.times > 0 && --r.times == 0) rules_.erase(rules_.begin() + long(i));
    return true;
  }
  return false;
}

int FaultPlan::FiredTotal() const {
  int total = 0;
  for (int n : fired_) total += n;
  return total;
}

// Offset of the result byte in a reply frame: 2 head bytes + packet offset 5.
constexpr int kReplyResultByte = 7;

void SpoilReply(const FaultRule& rule, std::vector<uint8_t>& frame) {
  if (frame.empty()) return;
  if (rule.kind == FaultKind::kDropByte) {
    size_t at = size_t(rule.byte >= 0 ? rule.byte : kReplyResultByte);
    // An offset past the frame's end leaves the frame untouched; a dropbyte without byte on an
    // 8-byte frame removes index 7, its last byte.
    if (at < frame.size()) frame.erase(frame.begin() + long(at));
  } else if (rule.kind == FaultKind::kFlip) {
    size_t at = rule.byte >= 0 ? size_t(rule.byte) : frame.size() - 1;
    if (at < frame.size()) frame[at] = uint8_t(frame[at] ^ (1u << rule.bit));
  }
}

}  // namespace zel::sim
