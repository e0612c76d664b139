#pragma once
// The instruction encoder: compiles the queued programs line by line into controller code (packed
// {u16 size, u16 opcode, payload} instructions with positions in pulses and speeds in 16.16 pulses per
// millisecond), checks which main thread moves which axis, and makes the program image: the program
// table and all code behind a QVX header, as "\tmp\_tmp_.bin" holds it.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compile/build_message_sink.h"
#include "compile/encoder_scaling.h"
#include "compile/program_queue.h"
#include "compile/program_table.h"
#include "core/line_references.h"
#include "core/program_file.h"

namespace zel {

struct FollowTargets;
struct RegisterInfo;

// Each program compiles into a buffer of this size; a program whose code would not fit is refused.
inline constexpr size_t kCompileBufferSize = 3145728;
// A program may have at most this many lines (the line table's size).
inline constexpr size_t kLineTableSize = 65536;
// CompilePrograms' result when the build was cancelled; no message code has this value.
inline constexpr int kCompileCancelled = -1;

// Where the encoder reads program files. The build reads "\save"; tests and tools may serve others.
class ProgramSource {
 public:
  virtual ~ProgramSource() = default;
  virtual ProgramReadResult Read(const std::string& name, bool want_attachments, ProgramData& program) = 0;
  // Whether a program of this name is there to be read (a damaged one is); reads it unless overridden.
  virtual bool Exists(const std::string& name);
};

// An installation's "\save" folder (names that could leave it cannot be opened).
class SavedProgramSource : public ProgramSource {
 public:
  explicit SavedProgramSource(std::string install_folder);
  ProgramReadResult Read(const std::string& name, bool want_attachments, ProgramData& program) override;
  bool Exists(const std::string& name) override;

 private:
  std::string install_folder_;
};

// Results of expanding an extension instruction (codes 512 and above).
enum class ExtensionStatus : int {
  kOk = 0,
  kLibraryMismatch = 1,  // message 8
  kParseError = 2,       // message 9
  kUnsupported = 3,      // message 10
  kNotFound = 4,         // message 11
};

// Turns an extension instruction into a temporary program of built-in instructions, which the line
// then calls. Implemented by the extension registry.
class ExtensionExpander {
 public:
  virtual ~ExtensionExpander() = default;
  // `record` is line `line` of `program` (attachments included); on kOk `temp_program` names the
  // program file written for `target_model`.
  virtual ExtensionStatus Expand(const ProgramData& program, size_t line, int32_t target_model,
                                 std::string& temp_program) = 0;
  // Deletes a temporary program made by Expand; called for every one once the build has ended.
  virtual void DeleteTemporary(const std::string& temp_program) = 0;
};

// The warnings of a program the encoder cannot find alone (they need the program's path).
using ProgramWarnings = std::function<std::vector<ProgramFinding>(const std::string& name, const ProgramData& program)>;

// Everything the encoder reads besides the program files.
struct EncoderInputs {
  ScaleTable scale;
  const FollowTargets* follow = nullptr;        // null: no follow-target lists loaded
  const std::vector<RegisterInfo>* registers = nullptr;  // the register catalogue; null: empty
  std::vector<VariableInitValue> variables;
  std::array<std::string, 16> slot_names;       // slot k + 1 at index k
  int model_axes = 0;                            // axis count of the target model; 0 means 4
  uint32_t build_time = 0;                       // the program table's build time, seconds since 1970
  // The program check before a program is compiled: every line reference names one of its lines,
  // every called program is there, every loop starts before itself (message 113 for each that does
  // not, then the build fails). Off only to encode single instructions whose line fields hold layout
  // test values.
  bool check_line_references = true;
  // Warnings of a program that passed the check (message 114 each; the build goes on); none when empty.
  ProgramWarnings program_warnings;
};

// One queued program being compiled.
struct CompileJob {
  BuildMessageJob info;  // names and lines the messages need (program, caller, kind, line, model)
  uint32_t slot = 0;
  uint32_t id = 0;
  std::vector<uint8_t> code;
  uint32_t instruction_count = 0;
  std::vector<std::string> temp_programs;  // temporary extension programs made for this job
};

class ProgramCompiler {
 public:
  ProgramCompiler(ProgramQueue& queue, const EncoderInputs& inputs, ProgramSource& source,
                  BuildMessageSink& sink, ExtensionExpander* expander = nullptr);

  // Compiles every queued program (and every program they reach), checks the threads' axes and makes
  // the image file's bytes. 0 on success, else the code of the failure, whose message was sent, or
  // kCompileCancelled (no message) when `cancel` was set before a program. The queue is empty
  // afterwards in every case.
  int CompilePrograms(int32_t target_model, std::vector<uint8_t>& image_file,
                      const std::atomic<bool>* cancel = nullptr);

  // Compiles one job into its code buffer: 0 or the message code of the failure (message sent).
  int CompileProgram(CompileJob& job);

  // Axis-usage masks of main thread 1 and 2, and the count of analog inputs that change a control
  // target, as the last compilation left them.
  uint16_t AxisMask(int thread) const { return axis_masks_[thread]; }
  int ControlTargetChanges() const { return control_target_changes_; }

 private:
  friend struct LineEncoder;
  int Fail(int code, CompileJob& job);

  ProgramQueue& queue_;
  const EncoderInputs& inputs_;
  ProgramSource& source_;
  BuildMessageSink& sink_;
  ExtensionExpander* expander_;
  std::array<uint16_t, 2> axis_masks_{};
  int control_target_changes_ = 0;
};

}  // namespace zel
