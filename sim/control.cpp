/*
 * Text command channel of the simulated device. ControlChannel::Run splits a line into words,
 * advances the controller to `now`, and dispatches on the first word through kCommands. Each
 * handler gets a Context holding the device, the channel and the words. It parses its arguments
 * with Number or Numbers within fixed ranges, reads or changes controller, fault or counter state,
 * and returns one reply line starting with "ok" or "err". close-pty and quit only set flags on the
 * channel. HexBytes is the byte-to-text form used by the part and log replies.
 */
#include "sim/control.h"

#include <termios.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zel::sim {

namespace {

using Args = std::vector<std::string>;

// Built per command by Run. The references live only for that call.
struct Context {
  Device& device;
  ControlChannel& channel;
  const Args& args;  // args[0] is the command name
};

// An empty text is refused first because strtoll would read "" as 0. Base 0 accepts decimal, "0x"
// hex and leading-0 octal: "0x1F" gives 31, "010" gives 8. errno is cleared so an ERANGE from this
// call can be seen, and trailing text is refused by the *end check.
bool Number(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Replies are "ok" or "ok TEXT". Errors always start with "err".
std::string Ok(const std::string& text = "") { return text.empty() ? "ok" : "ok " + text; }
std::string BadArgument(const std::string& what) { return "err bad " + what; }

std::string Hex(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llx", v);
  return buf;
}

// Parses args[first..] as numbers within the given ranges.
bool Numbers(const Context& c, size_t first, std::initializer_list<std::pair<long long, long long>> ranges,
             std::vector<long long>& out) {
  // Arguments are read in order, one per range. Missing ones fail, and extra words after the last
  // range are ignored.
  size_t i = first;
  for (const auto& r : ranges) {
    long long v = 0;
    if (i >= c.args.size() || !Number(c.args[i], r.first, r.second, v)) return false;
    out.push_back(v);
    ++i;
  }
  return true;
}

// Upper bound for arguments that take any 32-bit pattern.
constexpr long long kU32 = 0xFFFFFFFFLL;
constexpr std::pair<long long, long long> kAxisRange{0, kMaxAxes - 1};

// Words the part command accepts, with the transfer part each one names.
const struct PartName {
  const char* name;
  Part part;
} kPartNames[] = {{"program", Part::kProgram},
                  {"parameters", Part::kParameters},
                  {"system", Part::kSystem},
                  {"password", Part::kPassword}};

std::string CmdInput(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {{0, 31}, {0, 1}}, v)) return BadArgument("input");
  // v[0] is at most 31, so the shift stays inside 32 bits. "input 3 1" sets bit 0x8 and "input 3
  // 0" clears it, leaving the other bits as they are.
  uint32_t bit = uint32_t(1) << v[0];
  c.device.controller().inputs = v[1] ? (c.device.controller().inputs | bit) : (c.device.controller().inputs & ~bit);
  return Ok();
}

std::string CmdTeachKey(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {{0, 1}}, v)) return BadArgument("teach key");
  c.device.controller().teach_key = int32_t(v[0]);
  return Ok();
}

std::string CmdHandwheel(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {{-100000, 100000}}, v)) return BadArgument("detents");
  // The number of detents is passed on as is. The controller refuses it when no hand-wheel axis is
  // chosen.
  if (!c.device.controller().TurnHandwheel(int32_t(v[0]))) return "err no hand-wheel axis selected";
  return Ok();
}

std::string CmdInputs(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {{0, kU32}}, v)) return BadArgument("inputs");
  // Replaces all 32 input bits at once, unlike input, which changes one bit.
  c.device.controller().inputs = uint32_t(v[0]);
  return Ok();
}

std::string CmdAxisStatus(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {kAxisRange, {0, 0xFFFF}}, v)) return BadArgument("axis status");
  c.device.controller().axis(int(v[0])).status = uint16_t(v[1]);
  return Ok();
}

std::string CmdAxisError(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {kAxisRange, {0, 0xFFFF}}, v)) return BadArgument("axis error");
  c.device.controller().axis(int(v[0])).errors = uint16_t(v[1]);
  return Ok();
}

std::string CmdSystemError(Context& c) {
  std::vector<long long> v;
  // Signed and unsigned forms are both accepted: -1 and 4294967295 both store the pattern
  // 0xFFFFFFFF.
  if (!Numbers(c, 1, {{INT32_MIN, kU32}}, v)) return BadArgument("system error");
  c.device.controller().system_error = int32_t(uint32_t(v[0]));
  return Ok();
}

std::string CmdAnalogIn(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {{0, 7}, {0, 0xFFF}}, v)) return BadArgument("analog input");
  // The channel is limited to 0..7 and the value to 12 bits (0..0xFFF).
  c.device.controller().analog_inputs[size_t(v[0])] = uint16_t(v[1]);
  return Ok();
}

std::string CmdFeedbackOffset(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {kAxisRange, {INT32_MIN, INT32_MAX}}, v)) return BadArgument("feedback offset");
  c.device.controller().axis(int(v[0])).feedback_offset = int32_t(v[1]);
  return Ok();
}

std::string CmdFactor(Context& c) {
  std::vector<long long> v;
  // At least 1, so the pulse factor is never zero.
  if (!Numbers(c, 1, {kAxisRange, {1, 100000000}}, v)) return BadArgument("factor");
  c.device.controller().axis(int(v[0])).pulses_per_unit = double(v[1]);
  return Ok();
}

std::string CmdSlave(Context& c) {
  std::vector<long long> v;
  if (!Numbers(c, 1, {{0, 0xFFFF}, {0, 2}}, v)) return BadArgument("slave");
  // operator[] creates the slave when it is absent, so this command is what makes a slave known to
  // slave-value.
  c.device.controller().slaves[uint16_t(v[0])].status = int(v[1]);
  return Ok();
}

std::string CmdSlaveValue(Context& c) {
  std::vector<long long> v;
  // Arguments are slave number, register kind 0..3, address and a 32-bit value.
  if (!Numbers(c, 1, {{0, 0xFFFF}, {0, 3}, {0, 0xFFFF}, {INT32_MIN, kU32}}, v)) return BadArgument("slave value");
  auto& slaves = c.device.controller().slaves;
  auto it = slaves.find(uint16_t(v[0]));
  // Unlike slave, values are never stored for a slave that has not been created.
  if (it == slaves.end()) return "err no such slave";
  it->second.values[{uint16_t(v[1]), uint16_t(v[2])}] = uint32_t(v[3]);
  return Ok();
}

std::string CmdFault(Context& c) {
  // The rule must be a single word, and its parse error text is returned after "err".
  if (c.args.size() != 2) return BadArgument("fault");
  FaultRule rule;
  std::string error;
  if (!ParseFaultRule(c.args[1], rule, error)) return "err " + error;
  c.device.faults().Add(rule);
  return Ok();
}

std::string CmdFaultsClear(Context& c) {
  c.device.faults().Clear();
  return Ok();
}

std::string CmdFired(Context& c) {
  // With no argument the reply is the total over all kinds. Otherwise the word must equal one
  // kind's FaultName.
  if (c.args.size() == 1) return Ok(std::to_string(c.device.faults().FiredTotal()));
  for (int k = 0; k < int(FaultKind::kCount); ++k) {
    if (c.args[1] == FaultName(FaultKind(k))) return Ok(std::to_string(c.device.faults().Fired(FaultKind(k))));
  }
  return BadArgument("fault kind");
}

std::string CmdCount(Context& c) {
  // Same shape as fired: the total with no argument, else the count for one function code 0..255.
  if (c.args.size() == 1) return Ok(std::to_string(c.device.requests_total()));
  std::vector<long long> v;
  if (!Numbers(c, 1, {{0, 255}}, v)) return BadArgument("code");
  return Ok(std::to_string(c.device.requests(uint8_t(v[0]))));
}

std::string CmdStats(Context& c) {
  const Device& d = c.device;
  std::ostringstream s;
  s << "requests=" << d.requests_total() << " replies=" << d.replies() << " foreign=" << d.foreign_frames()
    << " bad_packets=" << d.bad_packets() << " skipped=" << d.skipped_bytes()
    << " faults=" << c.device.faults().FiredTotal() << " armed=" << c.device.faults().ArmedRules();
  return Ok(s.str());
}

std::string CmdCountersReset(Context& c) {
  c.device.ResetCounters();
  return Ok();
}

std::string CmdPart(Context& c) {
  if (c.args.size() != 2) return BadArgument("part");
  for (const PartName& p : kPartNames) {
    if (c.args[1] != p.name) continue;
    const TransferPart& t = c.device.controller().part(p.part);
    // A part that has never been transferred gives "err none".
    if (!t.have_current) return "err none";
    // "ok KEPT HEX": KEPT is 1 when the last finish asked to keep the part.
    return Ok(std::string(t.current_kept ? "1" : "0") + " " + HexBytes(t.current));
  }
  return BadArgument("part");
}

std::string CmdLog(Context& c) {
  std::string out;
  for (const auto& frame : c.device.request_log()) {
    // Frames are joined by single spaces in log order. An empty log gives plain "ok".
    if (!out.empty()) out += ' ';
    out += HexBytes(frame);
  }
  return Ok(out);
}

std::string CmdLogClear(Context& c) {
  c.device.ClearLog();
  return Ok();
}

// "BAUD DATABITS PARITY STOPBITS" the client last set on the line, e.g. "ok 57600 8N1" (a serial
// device server in front of us sets them for its client). The master side reads the slave's settings.
std::string LineSettings(int fd) {
  termios tio{};
  // A negative fd means there is no line, and it gives the same "err none" as a failed tcgetattr.
  if (fd < 0 || tcgetattr(fd, &tio) != 0) return "err none";
  struct Rate {
    speed_t speed;
    int baud;
  };
  constexpr Rate kRates[] = {{B9600, 9600},     {B19200, 19200},   {B38400, 38400},  {B57600, 57600},
                             {B115200, 115200}, {B230400, 230400}, {B460800, 460800}};
  int baud = 0;
  // Only the output speed is read. A speed not in the table gives baud 0.
  for (const Rate& r : kRates)
    if (cfgetospeed(&tio) == r.speed) baud = r.baud;
  const tcflag_t size = tio.c_cflag & CSIZE;
  // Any size mask other than CS5..CS7 is reported as 8 data bits.
  const int bits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
  const char parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
  // 57600 baud, CS8, no PARENB, no CSTOPB gives "ok 57600 8N1".
  return Ok(std::to_string(baud) + " " + std::to_string(bits) + parity + ((tio.c_cflag & CSTOPB) ? "2" : "1"));
}

// "get WHAT [ARGS]": single values of the controller state.
std::string CmdGet(Context& c) {
  Controller& ctl = c.device.controller();
  // A missing WHAT becomes "", which matches nothing and ends in "err bad get".
  const std::string what = c.args.size() > 1 ? c.args[1] : "";
  std::vector<long long> v;
  if (what == "outputs") return Ok(Hex(static_cast<long long>(ctl.outputs)));
  if (what == "inputs") return Ok(Hex(ctl.inputs));
  if (what == "line") return LineSettings(c.channel.line_fd);
  if (what == "feedrate") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(ctl.feed_rate()));
    return Ok(buf);
  }
  if (what == "coordinate") return Ok(std::to_string(ctl.coordinate_system()));
  // Piece counts of both threads, 0 then 1.
  if (what == "pieces") return Ok(std::to_string(ctl.piece_count(0)) + " " + std::to_string(ctl.piece_count(1)));
  if (what == "handwheel") return Ok(std::to_string(ctl.handwheel_axis()) + " " + std::to_string(ctl.handwheel_ratio()));
  if (what == "reloads") return Ok(std::to_string(ctl.reloads()));
  if (what == "debug-line") return Ok(std::to_string(ctl.debug_line()));
  if (what == "password") {
    const auto& pw = ctl.password();
    return Ok(HexBytes(std::vector<uint8_t>(pw.begin(), pw.end())));
  }
  if (what == "position") {
    if (!Numbers(c, 2, {kAxisRange}, v)) return BadArgument("axis");
    // The position is a real value, rounded to the nearest integer for the reply.
    return Ok(std::to_string(std::llround(ctl.axis(int(v[0])).position)));
  }
  if (what == "moving") {
    if (!Numbers(c, 2, {kAxisRange}, v)) return BadArgument("axis");
    return Ok(ctl.AxisMoving(int(v[0])) ? "1" : "0");
  }
  if (what == "status") {
    if (!Numbers(c, 2, {{0, static_cast<long long>(kRunStatusBytes) - 1}}, v)) return BadArgument("status byte");
    return Ok(std::to_string(ctl.status_byte(size_t(v[0]))));
  }
  if (what == "variable") {
    if (!Numbers(c, 2, {{0, kVariableCount - 1}}, v)) return BadArgument("variable");
    return Ok(Hex(ctl.variable_bits(int(v[0]))));
  }
  if (what == "register") {
    // get register AXIS|-1 ADDRESS: one stored 16-bit word, -1 the global copy
    if (!Numbers(c, 2, {{-1, kMaxAxes - 1}, {0, static_cast<long long>(kRegisterWords) - 1}}, v)) return BadArgument("register");
    return Ok(Hex(ctl.register_word(int(v[0]), uint16_t(v[1]))));
  }
  return BadArgument("get");
}

// "ok BYTES SPAN_US": the last reply written at the emulated rate, first to last byte.
std::string CmdWire(Context& c) {
  // The span is converted to whole microseconds. The byte count and span both come from the last
  // reply written.
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(c.device.last_wire_span()).count();
  return Ok(std::to_string(c.device.last_wire_bytes()) + " " + std::to_string(span));
}

// "set WHAT ARGS": state the commands cannot put there themselves.
std::string CmdSet(Context& c) {
  Controller& ctl = c.device.controller();
  const std::string what = c.args.size() > 1 ? c.args[1] : "";
  std::vector<long long> v;
  const std::pair<long long, long long> thread{0, 1};
  const std::pair<long long, long long> i32{INT32_MIN, INT32_MAX};
  // Each branch needs both the matching WHAT and valid numbers. A known WHAT with bad numbers
  // falls through to "err bad set".
  if (what == "pieces" && Numbers(c, 2, {thread, i32}, v)) {
    ctl.set_piece_count(int(v[0]), int32_t(v[1]));
  } else if (what == "piece-time" && Numbers(c, 2, {thread, {0, kU32}}, v)) {
    ctl.set_piece_seconds(int(v[0]), double(v[1]));
  } else if (what == "run-time" && Numbers(c, 2, {thread, {0, kU32}}, v)) {
    ctl.set_run_seconds(int(v[0]), double(v[1]));
  } else if (what == "start-program" && Numbers(c, 2, {thread, i32}, v)) {
    ctl.set_start_program(int(v[0]), int32_t(v[1]));
  } else if (what == "coordinate" && Numbers(c, 2, {i32}, v)) {
    ctl.set_coordinate_system(int32_t(v[0]));
  } else if (what == "variable" && Numbers(c, 2, {{0, kVariableCount - 1}, {INT32_MIN, kU32}}, v)) {
    ctl.set_variable_bits(int(v[0]), uint32_t(v[1]));
  } else if (what == "status" && Numbers(c, 2, {{0, static_cast<long long>(kRunStatusBytes) - 1}, {0, 255}}, v)) {
    ctl.set_status_byte(size_t(v[0]), uint8_t(v[1]));
  } else if (what == "register" &&
             Numbers(c, 2, {{-1, kMaxAxes - 1}, {0, static_cast<long long>(kRegisterWords) - 1}, {0, 0xFFFF}}, v)) {
    ctl.set_register_word(int(v[0]), uint16_t(v[1]), uint16_t(v[2]));
  } else if (what == "feedrate" && c.args.size() == 3) {
    char* end = nullptr;
    double rate = std::strtod(c.args[2].c_str(), &end);
    // Trailing text, NaN, infinity and negative rates are refused.
    if (*end != '\0' || !std::isfinite(rate) || rate < 0) return BadArgument("feed rate");
    ctl.set_feed_rate(float(rate));
  } else {
    return BadArgument("set");
  }
  return Ok();
}

std::string CmdPing(Context&) { return Ok(); }

std::string CmdInfo(Context& c) {
  const Controller& ctl = c.device.controller();
  std::ostringstream s;
  s << "model=" << Hex(ctl.identity().model) << " id=" << int(ctl.identity().device_id)
    << " firmware=" << Hex(ctl.identity().firmware) << " date=" << Hex(ctl.identity().date)
    << " axes=" << ctl.resources().axes << " analog_inputs=" << ctl.resources().analog_inputs;
  return Ok(s.str());
}

std::string CmdTimeScale(Context& c) {
  if (c.args.size() != 2) return BadArgument("time scale");
  char* end = nullptr;
  const double scale = std::strtod(c.args[1].c_str(), &end);
  // The scale must lie in the half-open range (0, 1000]: 0 and values above 1000 are refused.
  if (*end != '\0' || !std::isfinite(scale) || scale <= 0 || scale > 1000) return BadArgument("time scale");
  c.device.controller().runner().set_time_scale(scale);
  return Ok();
}

std::string CmdDump(Context& c) {
  Controller& ctl = c.device.controller();
  // dump takes exactly one word. Any other count gives "", which falls to "err bad dump".
  const std::string what = c.args.size() == 2 ? c.args[1] : "";
  if (what == "threads") return Ok(ctl.runner().DumpThreads());
  if (what == "axes") return Ok(ctl.runner().DumpAxes(ctl));
  if (what == "outputs") return Ok(ctl.runner().DumpOutputs());
  return BadArgument("dump");
}

std::string CmdClosePty(Context& c) {
  // Only the flag is set here, and the reply is still "ok".
  c.channel.close_requested = true;
  return Ok();
}

std::string CmdQuit(Context& c) {
  c.channel.quit_requested = true;
  return Ok();
}

// Run searches this table in order for an exact, case-sensitive match of the first word.
const struct Command {
  const char* name;
  std::string (*run)(Context&);
} kCommands[] = {
    {"ping", CmdPing},
    {"info", CmdInfo},
    {"input", CmdInput},
    {"inputs", CmdInputs},
    {"teach-key", CmdTeachKey},
    {"handwheel", CmdHandwheel},
    {"axis-status", CmdAxisStatus},
    {"axis-error", CmdAxisError},
    {"system-error", CmdSystemError},
    {"analog-in", CmdAnalogIn},
    {"feedback-offset", CmdFeedbackOffset},
    {"factor", CmdFactor},
    {"slave", CmdSlave},
    {"slave-value", CmdSlaveValue},
    {"fault", CmdFault},
    {"faults-clear", CmdFaultsClear},
    {"fired", CmdFired},
    {"count", CmdCount},
    {"stats", CmdStats},
    {"counters-reset", CmdCountersReset},
    {"part", CmdPart},
    {"log", CmdLog},
    {"log-clear", CmdLogClear},
    {"wire", CmdWire},
    {"get", CmdGet},
    {"set", CmdSet},
    {"time-scale", CmdTimeScale},
    {"dump", CmdDump},
    {"close-pty", CmdClosePty},
    {"quit", CmdQuit},
};

}  // namespace

std::string HexBytes(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High nibble first, lowercase: 0x3A becomes "3a", with no separators between bytes.
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string ControlChannel::Run(const std::string& line, Clock::time_point now) {
  Args args;
  std::istringstream in(line);
  // Splits on any whitespace, so repeated spaces or tabs do not create empty words.
  for (std::string word; in >> word;) args.push_back(word);
  // An empty or all-blank line is answered without advancing the controller.
  if (args.empty()) return "err empty command";
  // The controller is advanced before dispatch, so every command, including unknown ones, runs
  // against the state at `now`.
  device_.controller().Advance(now);
  for (const Command& cmd : kCommands) {
    if (args[0] == cmd.name) {
      Context c{device_, *this, args};
      return cmd.run(c);
    }
  }
  return "err unknown command '" + args[0] + "'";
}

}  // namespace zel::sim
