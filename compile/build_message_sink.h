#pragma once
// How the encoder and the build worker report build messages: a message code plus the few names and
// lines its text needs. The receiver turns the code into text (BuildMessageText) and shows the line;
// senders never format text themselves.
#include <cstdint>
#include <string>

namespace zel {

// The details of the compile job a message is about. Lines are 0-based here; texts show them + 1.
struct BuildMessageJob {
  std::string program;          // program being compiled (or the special program at fault, 700..703)
  std::string caller;           // program whose instruction reached it ("" for slot and special programs)
  int32_t caller_kind = 0;      // 0 for slot and special programs, else the reaching instruction's type
  int32_t caller_line = 0;      // line of that instruction in the caller
  int32_t current_index = 0;    // line being encoded when the message was sent
  std::string temp_program;     // newest temporary program made for an extension instruction (12)
  uint16_t target_model = 0;    // model code the build is for (103)
  // A factory setting the build refuses (112): its key, its name, its value and its range, as texts;
  // a value of an instruction line (114): its name, its value and its range.
  std::string setting_key;
  std::string setting_name;
  std::string setting_value;
  std::string setting_range;
  // A finding of the program check (113, 114): "第5行：跳转指向第40行，程序只有4行".
  std::string finding;
};

// Codes the instruction encoder sends (texts in BuildMessageText).
enum EncoderMessageCode : int {
  kMsgProgramCannotOpen = 1,        // two forms, by caller_kind
  kMsgProgramBadVersion = 2,        // two forms
  kMsgSubThreadInterpolates = 4,    // two forms: program = the sub-thread program, caller = its caller
  kMsgLoopStartNotBefore = 5,       // two forms; current_index = the loop's line
  kMsgCompiling = 6,
  kMsgExtDataFileMissing = 7,       // current_index = the extension line (7..11)
  kMsgExtLibraryMismatch = 8,       // also when no extension library can expand the code
  kMsgExtParseError = 9,
  kMsgExtUnsupported = 10,
  kMsgExtNotFound = 11,
  kMsgExtTempProgram = 12,          // temp_program = the temporary program made
  kMsgNothingToBuild = 100,
  kMsgImageTooLarge = 101,
  kMsgImageWriteFailed = 102,
  kMsgWrongModel = 103,             // program, target_model
  kMsgThreadsShareAxis = 104,
  kMsgTooManyAxes = 105,
  kMsgTooManyControlChanges = 107,  // a warning; the build goes on
  // Limits of the encoder itself. Suggested texts:
  // 108 "程序文件\"%s\"的行数超过65536行。" (program)
  // 109 "程序文件\"%s\"编译生成的代码超过3M。" (program)
  // 110 "程序文件\"%s\"的第%d行指令数据错误。" (program, current_index + 1)
  // 111 "程序和变量初始值太多，程序表超出范围。" (none)
  kMsgTooManyLines = 108,
  kMsgProgramCodeTooLarge = 109,
  kMsgBadInstructionData = 110,
  kMsgProgramTableTooLarge = 111,
  // A factory setting outside what its encoding can carry: the build fails naming it.
  kMsgSettingOutOfRange = 112,
  // The program check: one message per finding ("第5行：跳转指向第40行，程序只有4行"), then the build
  // fails.
  kMsgProgramCheckFinding = 113,
  // A value of a line its encoding cannot carry (setting_name, setting_value, setting_range name it).
  kMsgValueOutOfRange = 114,
  // A global variable's initial value its variable cannot hold (setting_name: the id; setting_range:
  // what it should be, "应为 … 之间的整数").
  kMsgVariableInitOutOfRange = 115,
  // A warning of the program check ("第6行：圆弧的起点…"): the build goes on.
  kMsgProgramCheckWarning = 116,
};

// Receives build messages synchronously, in the order they are sent. `job` is null for messages that
// name nothing (100, 101, 102, 104, 105, 107, 200, ...).
class BuildMessageSink {
 public:
  virtual ~BuildMessageSink() = default;
  virtual void Send(int code, const BuildMessageJob* job) = 0;
};

}  // namespace zel
