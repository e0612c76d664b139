// zelc commands around running programs: the operator's thread controls on a controller (run), and
// the offline path preview of a program or package (preview).
#include <ctime>
#include <functional>

#include "app/zelc.h"
#include "compile/build.h"
#include "compile/build_messages.h"
#include "compile/encoder.h"
#include "compile/package.h"
#include "core/instruction_record.h"
#include "core/program_file.h"
#include "engine/factory_engine_settings.h"
#include "engine/path_preview.h"
#include "engine/preview_image.h"
#include "link/commands.h"
#include "link/link_session.h"
#include "link/run_status.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/build_service.h"
#include "services/program_preview.h"
#include "services/workspace.h"
#include "platform/translation.h"

namespace zel::zelc {
namespace {

// ---- run

struct RunAction {
  // Compared with the first positional argument by RunCommand.
  const char* name;
  // The command and, on success, the line that says what the controller now does.
  std::function<bool(LinkSession&, int thread, std::string& line)> send;
};

// A static table built on the first call. Each lambda gets a zero-based thread; only start and
// stop use it, and their messages show it as t + 1.
const std::vector<RunAction>& RunActions() {
  static const std::vector<RunAction> actions = {
      {"start", [](LinkSession& s, int t, std::string& line) {
         line = Format("主线程%d已启动。", t + 1);
         // The line is set before sending, but RunCommand prints it only when send returns true.
         return StartThread(s, t);
       }},
      {"stop", [](LinkSession& s, int t, std::string& line) {
         line = Format("主线程%d停止循环启动。", t + 1);
         return StopThread(s, t);
       }},
      {"pause", [](LinkSession& s, int, std::string& line) {
         line = Tr("暂停");
         return Pause(s, true);
       }},
      {"resume", [](LinkSession& s, int, std::string& line) {
         line = Tr("暂停恢复");
         return Pause(s, false);
       }},
      // As the monitor page's button: it stops, or releases a stop that is on.
      {"estop", [](LinkSession& s, int, std::string& line) {
         std::vector<uint8_t> status;
         // When the status cannot be read, nothing is sent and the action fails.
         if (!ReadRunStatus(s, status)) return false;
         // A status too short to hold the flag counts as not on.
         const bool on = status.size() > kStatusEmergencyStop && status[kStatusEmergencyStop] != 0;
         line = Tr(on ? "急停恢复" : "急停");
         // Sends the opposite of the current state, so one command toggles.
         return EmergencyStop(s, !on);
       }},
      {"reset", [](LinkSession& s, int, std::string& line) {
         line = Tr("复位");
         return Reset(s);
       }},
  };
  return actions;
}

// ---- preview

// Texts of the preview.
constexpr const char* kNoImage = "程序包中没有可运行的程序：%s";
constexpr const char* kNothingToRun = "主线程1和主线程2的第1个程序都没有：没有可以预览的程序。";
constexpr const char* kFinished = "预览结束：%.3f 秒，终点 %s";
constexpr const char* kStuck = "程序 %u 第%d行的等待在预览中不会结束（%.3f 秒）。";
constexpr const char* kFault = "程序 %u 第%d行无法执行：%s";
constexpr const char* kTimeLimit = "预览超过 %.0f 秒，停在程序 %u 第%d行。";
constexpr const char* kBadAxes = "--axes takes two axis letters of XYZABCDEFGHIJKLM, e.g. XY";
constexpr const char* kBadInputs = "--inputs takes input numbers 0..31 separated by commas";
constexpr const char* kBadAt = "--at takes a time in seconds, 0 or more";
constexpr const char* kMomentPositions = "%.3f 秒：%s";
constexpr const char* kMomentLine = "行：程序 %u 第%d行";
constexpr const char* kMomentCalledLine = "行：程序 %u 第%d行（所调用的程序 %u 第%d行）";
constexpr const char* kMomentNoLine = "行：主线程1未运行";
constexpr const char* kMomentOutputs = "输出：0x%04X%04X%04X";

// The program file of a package: the third part.
bool PackageImage(const Workspace& home, const std::string& argument, std::vector<uint8_t>& image, int& status) {
  std::string path, name;
  // ResolvePackage sets status itself on failure.
  if (!ResolvePackage(home, argument, path, name, status)) return false;
  std::vector<uint8_t> file;
  PackageHeader header;
  if (ReadFileBytes(path, file) != ReadResult::kOk) {
    status = Fail(Format(TextOf(Text::kCannotRead), path.c_str()));
    return false;
  }
  // The whole-file check runs before the header is parsed.
  if (!CheckPackageWhole(file, path, status)) return false;
  // Parts must fit the file size before their offsets are used, which keeps the slice below inside
  // file.
  if (ReadPackageHeader(file, header) != kSplitOk || !PackagePartsFit(header, file.size())) {
    status = Fail(Format(TextOf(Text::kBadPackage), path.c_str()));
    return false;
  }
  // Skips the header and the first two parts. With parts of 100 and 40 bytes, the third starts at
  // kPackageHeaderSize + 140.
  const size_t at = kPackageHeaderSize + size_t(header.part_sizes[0]) + size_t(header.part_sizes[1]);
  image.assign(file.begin() + long(at), file.begin() + long(at + size_t(header.part_sizes[2])));
  // An empty third part means there is nothing to run.
  if (image.empty()) {
    status = Fail(Format(kNoImage, path.c_str()));
    return false;
  }
  return true;
}

// Build messages of a program compiled for the preview: only failures matter beside the preview's
// own lines.
class PrintingMessages : public BuildMessageSink {
 public:
  explicit PrintingMessages(const std::string& install_folder) { context_.install_folder = install_folder; }
  void Send(int code, const BuildMessageJob* job) override {
    // Progress lines are dropped; every other non-empty message goes to standard error.
    if (code == kMsgCompiling) return;
    const std::string line = BuildMessageText(code, job, context_);
    if (!line.empty()) Err(TerminalLine(line));
  }

 private:
  BuildMessageContext context_;
};

// A program of the "save" folder compiled alone, as slot 1 of main thread 1, with the installation's
// settings; the build's own messages say why when it cannot be.
bool ProgramImage(const Workspace& home, const std::string& name, std::vector<uint8_t>& image, int& status) {
    ProgramData program;
  if (ReadProgram(home.Folder(), name, false, program) != ProgramReadResult::kOk) {
    status = Fail(Format(TextOf(Text::kCannotRead), ProgramPath(home.Folder(), name).c_str()));
    return false;
  }
  PrintingMessages messages(home.Folder());
  // Any non-zero result fails. The sink has already printed the reasons, so only the exit status
  // is set.
  if (CompileProgramPreview(home, name, program, messages, image) != 0) {
    status = kExitFailed;
    return false;
  }
  return true;
}

// Needs exactly two different letters. Each letter's index in kAxisLetters becomes its axis
// number.
bool ParseAxes(const std::string& text, int& x, int& y) {
  const std::string letters = kAxisLetters;
  if (text.size() != 2) return false;
  const size_t a = letters.find(text[0]), b = letters.find(text[1]);
  if (a == std::string::npos || b == std::string::npos || a == b) return false;
  x = int(a);
  y = int(b);
  return true;
}

// Each comma-separated piece in 0..31 sets its bit, and bits are ORed into what inputs already
// holds. For "3,5": the first pass reads "3" and sets bit 3; the next reads "5" and sets bit 5;
// then at is 4, past the size of 3, giving 0x28.
bool ParseInputs(const std::string& text, uint32_t& inputs) {
  size_t at = 0;
  // Using <= lets the piece after the last comma be read too.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    long long input = 0;
    if (!ParseInt(text.substr(at, comma - at), input) || input < 0 || input > 31) return false;
    inputs |= 1u << input;
    at = comma + 1;
  }
  return true;
}

std::string Positions(const PathPoint& point, int axes) {
  std::string text;
  // Writes "letter=value" with three decimals, separated by single spaces, for the first `axes`
  // axes.
  for (int k = 0; k < axes; ++k) text += Format("%s%c=%.3f", k ? " " : "", kAxisLetters[k], point.position[size_t(k)]);
  return text;
}

bool WriteText(const std::string& path, const std::string& text, int& status) {
  // On success, prints the written message with the path.
  if (!WriteFileAtomic(path, text.data(), text.size())) {
    status = Fail(Format(TextOf(Text::kCannotWrite), path.c_str()));
    return false;
  }
  Out(Format(TextOf(Text::kSplitWritten), path.c_str()));
  return true;
}

}  // namespace

int RunCommand(Workspace& home, const Arguments& args) {
  long long thread = 1;
  // Defaults to thread 1. It is checked for every action, even those that ignore it.
  if (args.Has("--thread") && (!ParseInt(args.Get("--thread"), thread) || thread < 1 || thread > 2))
    return UsageError("--thread takes 1 or 2");
  const RunAction* action = nullptr;
  for (const RunAction& a : RunActions()) {
    // Names are distinct, so at most one entry matches.
    if (args.positional[0] == a.name) action = &a;
  }
  if (!action) return UsageError("run start|stop|pause|resume|estop|reset");
  // The lambda's return value becomes the exit status; a failed send reports the session's failure
  // text.
  return WithLink(home, args, [&](LinkSession& session) {
    std::string line;
    if (!action->send(session, int(thread - 1), line)) {
      return Fail(FailureText(session));
    }
    Out(line);
    return int(kExitOk);
  });
}

int PreviewCommand(Workspace& home, const Arguments& args) {
  PreviewOptions options;
  int axis_x = 0, axis_y = 1;
  // All options are checked before any file is read, so usage errors come first.
  if (args.Has("--axes") && !ParseAxes(args.Get("--axes"), axis_x, axis_y)) return UsageError(kBadAxes);
  if (args.Has("--inputs") && !ParseInputs(args.Get("--inputs"), options.inputs)) return UsageError(kBadInputs);
  double at_seconds = 0;
  // Written as !(x >= 0), so NaN is refused as well.
  if (args.Has("--at") && (!ParseReal(args.Get("--at"), at_seconds) || !(at_seconds >= 0)))
    return UsageError(kBadAt);

  // A name of the "save" folder is a program; anything else names a package as the package commands take it.
  const std::string& argument = args.positional[0];
  // Only a bare name whose program file exists in the save folder is a program; any other argument
  // goes to the package lookup.
  const bool as_program = argument.find('/') == std::string::npos && PathExists(ProgramPath(home.Folder(), argument));
  std::vector<uint8_t> bytes;
  int status = kExitOk;
  if (!(as_program ? ProgramImage(home, argument, bytes, status) : PackageImage(home, argument, bytes, status))) return status;
  ProgramImageData image;
  if (ParseProgramImage(bytes, image) != ImageResult::kOk) return Fail(Format(kNoImage, argument.c_str()));

  // Engine settings come from the installation's factory settings.
  const PreviewResult result = RunPreview(image, EngineSettingsOf(home.Factory()), options);
  if (args.Has("--svg") && !WriteText(args.Get("--svg"), PreviewSvg(result, axis_x, axis_y), status)) return status;
  // At least four columns, more when a chosen axis lies beyond them: axis index 6 gives seven.
  const int axes = std::max({4, axis_x + 1, axis_y + 1});
  if (args.Has("--csv") && !WriteText(args.Get("--csv"), PreviewCsv(result, axes), status)) return status;

  if (args.Has("--at") && result.outcome != PreviewOutcome::kNothingToRun) {
    // Past the end of the run the tool stands where the run left it.
    const PreviewMoment moment = MomentAt(result, at_seconds * 1000);
    Out(Format(kMomentPositions, moment.point.time_ms / 1000, Positions(moment.point, axes).c_str()));
    // The line of the main program, as the path's rows name it: the calling line while a called
    // program moves, with the called program's own line beside it.
    const CallerLine& main_line = moment.caller;
    // Any difference in program or line means a called program is running.
    const bool called = main_line.program_id != moment.program_id || main_line.line != moment.line;
    if (!moment.has_line) {
      Out(Tr(kMomentNoLine));
    } else if (called) {
      Out(Format(kMomentCalledLine, main_line.program_id, main_line.line + 1, moment.program_id, moment.line + 1));
    } else {
      Out(Format(kMomentLine, moment.program_id, moment.line + 1));
    }
    // Prints 48 bits as three 4-digit hex groups, high first. Outputs 0x100000002 print as
    // 0x000100000002.
    Out(Format(kMomentOutputs, unsigned(moment.outputs >> 32 & 0xFFFF), unsigned(moment.outputs >> 16 & 0xFFFF),
               unsigned(moment.outputs & 0xFFFF)));
  }
  const double seconds = result.end_ms / 1000;
  switch (result.outcome) {
    case PreviewOutcome::kFinished: {
      // The end is the last point of the last segment, or the start point when nothing moved.
      const PathPoint& end = result.segments.empty() ? result.start : result.segments.back().points.back();
      Out(Format(kFinished, seconds, Positions(end, axes).c_str()));
      return kExitOk;
    }
    case PreviewOutcome::kNothingToRun:
      return Fail(Tr(kNothingToRun));
    case PreviewOutcome::kStuck:
      return Fail(Format(kStuck, result.program_id, result.line + 1, seconds));
    case PreviewOutcome::kFault:
      return Fail(Format(kFault, result.program_id, result.line + 1, EngineErrorName(result.error)));
    case PreviewOutcome::kTimeLimit:
      return Fail(Format(kTimeLimit, seconds, result.program_id, result.line + 1));
  }
  // Reached only for an outcome the switch does not list.
  return kExitFailed;
}

}  // namespace zel::zelc
