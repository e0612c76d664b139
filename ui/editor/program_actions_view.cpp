/*
 * Runs the program-editing actions by building a ProgramActions over the workspace's open program.
 * It is paired with a window-bound host that supplies translated messages, the program chooser, a
 * save dialog for text export and the desktop's file opener. Each call makes a fresh host and
 * actions object and runs one action. It then reports whether a file was written and refreshes
 * every editor page in the parent's window so it shows the result at once.
 */
#include "ui/editor/program_actions_view.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "pages/editor/program_actions.h"
#include "services/program_check.h"
#include "services/program_preview.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/instruction_text_names.h"
#include "settings/system_settings.h"
#include "ui/choosers/choosers.h"
#include "ui/editor/ced_edit.h"
#include "ui/page_context.h"

namespace zel {

namespace {

// Texts are looked up in the "zel::editor" translation context; a key with no translation comes
// back unchanged.
QString Tr(const std::string& text) { return QCoreApplication::translate("zel::editor", text.c_str()); }

class WindowHost : public ProgramActionsHost {
 public:
  WindowHost(PageContext& context, QWidget* parent) : context_(context), parent_(parent) {}

  void Show(const std::string& text) override { context_.messages->Show(parent_, Tr(text)); }
  bool Ask(const std::string& text) override { return context_.messages->Ask(parent_, Tr(text)); }

  bool ChooseProgram(ProgramChoice choice, std::string& name, bool& text_export) override {
    // Maps the choice onto the chooser's purpose: open, new name, or save-as for any other choice.
    const FilePurpose purpose = choice == ProgramChoice::kOpen   ? FilePurpose::kOpen
                                : choice == ProgramChoice::kNew  ? FilePurpose::kNewName
                                                                 : FilePurpose::kSaveAs;
    ChooserFileType type = ChooserFileType::kProgram;
    if (!ChooseFile(context_, parent_, ChooserFileType::kProgram, purpose, name, &type)) return false;
    // The chooser reports which file type was picked; picking a text file turns the request into a
    // text export.
    text_export = type == ChooserFileType::kTextFile;
    return true;
  }

  bool ChooseExportFile(std::string& path) override {
    QFileDialog dialog(parent_, QString(), QString(),
                       Tr("文本文件(*.txt)") + QStringLiteral(";;") + Tr("所有文件(*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Cancelling, or accepting with no file selected, returns false and leaves path unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().front().toStdString();
    return true;
  }

  void OpenTextFile(const std::string& path) override {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  }

 private:
  PageContext& context_;
  QWidget* parent_;
};

ProgramActions MakeActions(PageContext& context, ProgramActionsHost& host) {
  Workspace& ws = *context.workspace;
  ProgramActionsEnvironment env;
  env.install_folder = ws.Folder();
  // The model and the modified flag are read through lambdas, so each use sees the workspace as it
  // is at that moment, not as it was when the actions were built.
  env.current_model = [&ws] { return ws.System().devType; };
  env.model_counts = CatalogueModelCounts(ws.Models());
  env.modified = [&ws] { return ws.Dirty().IsSet(Dirty::kProgramModified); };
  env.set_modified = [&ws](bool on) { ws.Dirty().Set(Dirty::kProgramModified, on); };
  env.text_names = [&ws](int32_t model) { return std::make_unique<SettingsTextNames>(TextNamesOf(ws, model)); };
  env.check = [&ws](const std::string& name, const ProgramData& program) {
    return CheckEditedProgram(SnapshotPreviewInput(ws), name, program);
  };
  return ProgramActions(ws.Program(), host, env);
}

// The editor page may stay visible under the chooser: it shows the program now.
void RefreshEditorPages(QWidget* parent) {
  if (!parent) return;
  // Collects editor pages anywhere under the window, plus the window itself when it is one,
  // because findChildren does not include the object it is called on.
  QList<CED_Edit*> pages = parent->window()->findChildren<CED_Edit*>();
  if (auto* page = qobject_cast<CED_Edit*>(parent->window())) pages << page;
  for (CED_Edit* page : pages) page->Refresh();
}

}  // namespace

void RunEditorProgramAction(PageContext& context, QWidget* parent, ProgramAction action, bool* written) {
  WindowHost host(context, parent);
  ProgramActions actions = MakeActions(context, host);
  switch (action) {
    case ProgramAction::Open: actions.Open(); break;
    case ProgramAction::New: actions.New(); break;
    case ProgramAction::Save: actions.Save(); break;
    case ProgramAction::SaveAs: actions.SaveAs(); break;
    case ProgramAction::None: break;
  }
  // Read after the switch so it covers whichever action ran; a null pointer skips the report.
  if (written) *written = actions.Wrote();
  RefreshEditorPages(parent);
}

void OpenProgramFile(PageContext& context, QWidget* parent, const std::string& path) {
  WindowHost host(context, parent);
  MakeActions(context, host).OpenPath(path);
  RefreshEditorPages(parent);
}

}  // namespace zel
