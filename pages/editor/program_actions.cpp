/*
 * Implements the editor's open, new, save and save-as actions, each ending as done, cancelled or
 * refused. The actions that replace the editor's lines (OpenPath, Open, New) first pass
 * ConfirmDiscard. Each successful read or write ends in MatchFile, so the lines' clean mark and
 * the modified flag agree with the file. Save falls back to SaveAs when the program has no name,
 * and SaveAs runs the model check before WriteUnderNewName, which may branch to the text export
 * instead. After a file write, ShowFindings reports what the optional check finds but never undoes
 * the save.
 */
#include "pages/editor/program_actions.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/paths.h"
#include "platform/translation.h"

namespace zel {

namespace texts = program_action_texts;

namespace {

// Whether two paths name the same file (links and ".." resolved).
bool SameFile(const std::string& a, const std::string& b) {
  // weakly_canonical resolves the existing part of each path, so a path whose file does not exist
  // still compares; an error on either side counts as not the same file.
  std::error_code error_a, error_b;
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, error_a);
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, error_b);
  return !error_a && !error_b && first == second;
}

}  // namespace

std::string SavedProgramPath(const std::string& install_folder, const std::string& name) {
  // A name refused by IsSafeFileName gives an empty path, which OpenPath treats as not its own
  // file.
  if (!IsSafeFileName(name)) return std::string();
  // For example, install folder "/opt/zel" and name "a" give "/opt/zel/save/a.ilc".
  return JoinPath(JoinPath(install_folder, "save"), name + ".ilc");
}

ProgramActions::ProgramActions(OpenProgram& program, ProgramActionsHost& host, ProgramActionsEnvironment environment)
    : program_(program), host_(host), env_(std::move(environment)) {}

// Opening or creating a program replaces the lines in the editor: unsaved changes are only dropped
// when the user says so.
bool ProgramActions::ConfirmDiscard() { return !env_.modified() || host_.Ask(texts::kDiscardChanges); }

// The lines match their file now: an undo back to here is unmodified again.
void ProgramActions::MatchFile() {
  program_.lines.MarkClean();
  env_.set_modified(false);
}

ActionOutcome ProgramActions::OpenPath(const std::string& path) {
  if (!ConfirmDiscard()) return ActionOutcome::kCancelled;
  ProgramData data;
  // The file is read into a local ProgramData first, so a failed read leaves the editor's lines
  // and name as they were.
  const ProgramReadResult result = ReadProgramFile(path, true, data);
  if (result != ProgramReadResult::kOk) {
    host_.Show(ProgramReadMessage(result));
    return ActionOutcome::kRefused;
  }
  // A program of the working folder keeps its name; one from elsewhere is saved under a name chosen
  // then, so that its file outside is never overwritten unasked.
  const std::string name = std::filesystem::path(path).stem().string();
  const std::string own_path = SavedProgramPath(env_.install_folder, name);
  // For example, "/media/usb/a.ilc" has stem "a", and it is the program's own file only when it
  // resolves to the same file as save/a.ilc.
  const bool own = !own_path.empty() && SameFile(own_path, path);
  program_.lines.Load(data);
  // An empty name makes the next Save go through SaveAs and ask for a name.
  program_.name = own ? name : std::string();
  program_.model = data.model;
  MatchFile();
  return ActionOutcome::kDone;
}

ActionOutcome ProgramActions::Open() {
  if (!ConfirmDiscard()) return ActionOutcome::kCancelled;
  std::string name;
  bool text_export = false;
  if (!host_.ChooseProgram(ProgramChoice::kOpen, name, text_export)) return ActionOutcome::kCancelled;
  ProgramData data;
  const ProgramReadResult result = ReadProgramFile(SavedProgramPath(env_.install_folder, name), true, data);
  if (result != ProgramReadResult::kOk) {
    host_.Show(ProgramReadMessage(result));
    return ActionOutcome::kRefused;
  }
  program_.lines.Load(data);
  program_.name = name;
  program_.model = data.model;
  MatchFile();
  return ActionOutcome::kDone;
}

ActionOutcome ProgramActions::New() {
  const int32_t model = env_.current_model();
  // A model below 1 means none is chosen. It is checked before the discard question, so the user
  // is not asked about changes that would then be kept anyway.
  if (model < 1) {
    host_.Show(ModelCheckMessage(ModelCheckResult::kNoModelChosen));
    return ActionOutcome::kRefused;
  }
  if (!ConfirmDiscard()) return ActionOutcome::kCancelled;
  std::string name;
  bool text_export = false;
  if (!host_.ChooseProgram(ProgramChoice::kNew, name, text_export)) return ActionOutcome::kCancelled;
  // The editor is emptied only once the new file exists, so a failed write loses nothing.
  if (WriteProgramFile(SavedProgramPath(env_.install_folder, name), model, {}, nullptr) != ProgramWriteResult::kOk) {
    host_.Show(texts::kSaveFailed);
    return ActionOutcome::kRefused;
  }
  // The editor is emptied only after the write succeeded.
  program_.lines.Load({}, {});
  program_.name = name;
  program_.model = model;
  MatchFile();
  return ActionOutcome::kDone;
}

ActionOutcome ProgramActions::Save() {
  if (program_.name.empty()) return SaveAs();
  // The chunks are held in a local so that their address can be passed to the write.
  const AttachmentChunks chunks = program_.lines.Chunks();
  if (WriteProgramFile(SavedProgramPath(env_.install_folder, program_.name), program_.model, program_.lines.Records(), &chunks) != ProgramWriteResult::kOk) {
    host_.Show(texts::kSaveFailed);
    return ActionOutcome::kRefused;
  }
  // wrote_ is set only by real file writes; the text export never sets it.
  wrote_ = true;
  MatchFile();
  // This runs after MatchFile, so the check sees the lines as saved, and its findings leave the
  // modified flag clear.
  ShowFindings();
  return ActionOutcome::kDone;
}

void ProgramActions::ShowFindings() {
  // When no check is configured, nothing is shown.
  if (!env_.check) return;
  ProgramData saved;
  saved.model = program_.model;
  saved.records = program_.lines.Records();
  const std::vector<ProgramFinding> findings = env_.check(program_.name, saved);
  if (findings.empty()) return;
  std::string text = Tr(texts::kSavedWithFindings);
  const std::string list = FindingsText(findings);
  // The "%s" of the translated text receives the list of findings.
  text.replace(text.find("%s"), 2, list);
  host_.Show(text);
}

ActionOutcome ProgramActions::SaveAs() {
  // The program's own model is compared with the current one; any result other than kPass shows
  // its message, and nothing is written.
  const ModelCheckResult check = CheckModelCompatibility(program_.model, env_.current_model(), env_.model_counts);
  if (check != ModelCheckResult::kPass) {
    host_.Show(ModelCheckMessage(check));
    return ActionOutcome::kRefused;
  }
  return WriteUnderNewName();
}

ActionOutcome ProgramActions::WriteUnderNewName() {
  std::string name;
  bool text_export = false;
  if (!host_.ChooseProgram(ProgramChoice::kSaveAs, name, text_export)) return ActionOutcome::kCancelled;
  // For a text export the chosen name is unused, and the program's name, model and modified flag
  // stay as they were.
  if (text_export) return ExportText();
  // The program is written with the current model, not its old one, and program_.model takes that
  // model afterwards.
  const int32_t model = env_.current_model();
  const AttachmentChunks chunks = program_.lines.Chunks();
  if (WriteProgramFile(SavedProgramPath(env_.install_folder, name), model, program_.lines.Records(), &chunks) != ProgramWriteResult::kOk) {
    host_.Show(texts::kSaveFailed);
    return ActionOutcome::kRefused;
  }
  // The name and model change only after a successful write, so a failed write keeps the old name.
  program_.name = name;
  program_.model = model;
  wrote_ = true;
  MatchFile();
  ShowFindings();
  return ActionOutcome::kDone;
}

ActionOutcome ProgramActions::ExportText() {
  std::string path;
  if (!host_.ChooseExportFile(path)) return ActionOutcome::kCancelled;
  // The instruction names depend on the program's model.
  const std::unique_ptr<InstructionTextNames> names = env_.text_names(program_.model);
  if (!ExportProgramText(path, program_.name, program_.lines.Records(), program_.lines.Attachments(), *names)) {
    host_.Show(texts::kExportFailed);
    return ActionOutcome::kRefused;
  }
  // The offer to open the file comes only after the export succeeded.
  if (host_.Ask(texts::kExportSaved)) host_.OpenTextFile(path);
  return ActionOutcome::kDone;
}

}  // namespace zel
