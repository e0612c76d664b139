#pragma once
// Scripted line faults. A rule names a fault, optionally the command code it waits for, how many
// matching requests it lets pass first and how many it spoils (0 = every one from then on). Each
// request is spoiled by at most one rule, the first armed one that matches; every firing is counted.
//
// Rule text: KIND[,key=value]...   keys: code, finish, skip, times, ms, byte, bit, value
//   finish=1 waits only for finish packets of block transfers
//   drop      no reply at all (the command still runs)
//   lost      the request never arrives: the command does not run and nothing is answered
//   dropbyte  reply without its byte number `byte` (default: the result byte)
//   flip      reply with bit `bit` of byte `byte` inverted (defaults: bit 0 of the last byte)
//   late      reply after `ms` milliseconds (default 100)
//   busy      reply code 7 (busy) without running the command
//   echo      reply echoing another command code, without running the command
//   result    reply code `value` without running the command
//   close     close the pseudo-terminal instead of replying
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::sim {

enum class FaultKind { kDrop, kDropByte, kFlip, kLate, kBusy, kEcho, kResult, kClose, kLost, kCount };

const char* FaultName(FaultKind kind);

struct FaultRule {
  FaultKind kind = FaultKind::kDrop;
  int code = -1;      // command code to wait for, -1 any
  int finish = 0;     // 1: only finish packets of block transfers
  int skip = 0;       // matching requests let through before the rule fires
  int times = 1;      // requests spoiled; 0 = all
  int ms = 100;       // late
  int byte = -1;      // dropbyte / flip: byte offset in the reply frame, -1 = the kind's default
  int bit = 0;        // flip
  int value = 0;      // result
};

// Parses one rule text; false with a reason for unknown kinds, keys or values.
bool ParseFaultRule(const std::string& text, FaultRule& rule, std::string& error);

class FaultPlan {
 public:
  void Add(const FaultRule& rule) { rules_.push_back(rule); }
  void Clear() { rules_.clear(); }
  size_t ArmedRules() const { return rules_.size(); }

  // The fault that spoils this request, if any; consumes it.
  bool Take(uint8_t code, bool is_finish, FaultRule& fired);

  int Fired(FaultKind kind) const { return fired_[size_t(kind)]; }
  int FiredTotal() const;
  void ResetCounts() { fired_.fill(0); }

 private:
  std::vector<FaultRule> rules_;
  std::array<int, size_t(FaultKind::kCount)> fired_{};
};

// Applies the reply-shaping faults (drop byte, flip) to a finished reply frame.
void SpoilReply(const FaultRule& rule, std::vector<uint8_t>& frame);

}  // namespace zel::sim
