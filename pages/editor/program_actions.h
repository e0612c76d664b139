#pragma once
// The four program actions of the program-editing group: "打开程序", "新建程序", "保存程序" and
// "另存程序". They move the open program between the editor and its file "save/<name>.ilc": open reads
// a file into the editor, new writes an empty program under a new name, save writes the open program,
// save-as writes it under a new name with the model of the current system settings (after the model
// compatibility check). The window supplies the chooser and the message box through the host.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/instruction_text.h"
#include "core/line_references.h"
#include "core/program_file.h"
#include "core/program_lines.h"

namespace zel {

// "<install_folder>/save/<name>.ilc"; empty for a name that could leave the folder.
std::string SavedProgramPath(const std::string& install_folder, const std::string& name);

// What the program chooser is asked for.
enum class ProgramChoice {
  kOpen = 0,    // an existing program
  kSaveAs = 1,  // a name to save under; also offers the text export
  kNew = 2,     // the name of a new program
};

// What the actions need from the window. Texts are the message box's ("提示" caption).
class ProgramActionsHost {
 public:
  virtual ~ProgramActionsHost() = default;
  virtual void Show(const std::string& text) = 0;
  virtual bool Ask(const std::string& text) = 0;
  // The program chooser; false when cancelled. `text_export` is set when the user chose the text file
  // type (only offered for kSaveAs); `name` is then unused.
  virtual bool ChooseProgram(ProgramChoice choice, std::string& name, bool& text_export) = 0;
  // A path for the text export; false when cancelled.
  virtual bool ChooseExportFile(std::string& path) = 0;
  // Opens a written text export in the system's text viewer.
  virtual void OpenTextFile(const std::string& path) = 0;
};

// The settings and flags the actions read and set.
struct ProgramActionsEnvironment {
  std::string install_folder;              // programs live in its "save" folder
  std::function<int32_t()> current_model;  // the model chosen in the system settings (below 1: none)
  ModelCountsLookup model_counts;          // the device catalogue
  std::function<bool()> modified;          // the program-modified flag
  std::function<void(bool)> set_modified;
  // Names for the text export of a program of the given model.
  std::function<std::unique_ptr<InstructionTextNames>(int32_t model)> text_names;
  // The program check of a program just saved under `name`; none when empty.
  using Check = std::function<std::vector<ProgramFinding>(const std::string& name, const ProgramData& program)>;
  Check check;
};

// Texts of the actions beyond those of the program file.
namespace program_action_texts {
inline constexpr char kDiscardChanges[] = "编辑的程序还没保存！\r\n\r\n是否放弃修改？";
inline constexpr char kSaveFailed[] = "程序保存失败！";
inline constexpr char kExportSaved[] = "保存成功！\r\n是否打开此文本文件？";
inline constexpr char kExportFailed[] = "文本文件保存失败！";
inline constexpr char kSavedWithFindings[] = "程序已保存。检查发现以下问题：\n%s";
}  // namespace program_action_texts

enum class ActionOutcome {
  kDone,       // the program was opened, created or written
  kCancelled,  // the user said no or cancelled a chooser
  kRefused,    // a check or a file failed; its message was shown
};

class ProgramActions {
 public:
  ProgramActions(OpenProgram& program, ProgramActionsHost& host, ProgramActionsEnvironment environment);

  ActionOutcome Open();
  ActionOutcome New();
  ActionOutcome Save();
  ActionOutcome SaveAs();
  // Opens the program file at `path` (a file named on the command line). A file of the working
  // folder keeps its name; one from elsewhere opens unnamed, so saving asks for a name.
  ActionOutcome OpenPath(const std::string& path);
  // True once an action wrote the open program to its file (not a text export).
  bool Wrote() const { return wrote_; }

 private:
  bool ConfirmDiscard();
  void MatchFile();
  ActionOutcome WriteUnderNewName();
  ActionOutcome ExportText();
  // A program is saved whatever the check finds (nothing typed is lost); what it finds is shown.
  void ShowFindings();

  OpenProgram& program_;
  ProgramActionsHost& host_;
  ProgramActionsEnvironment env_;
  bool wrote_ = false;
};

}  // namespace zel
