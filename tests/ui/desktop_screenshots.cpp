// Takes the screenshots of the editor as a desktop program under a real X server (Xvfb at 1366x768):
//   desktop_screenshots OUTDIR
// The title bar with its lamp while connected to the simulator and after the simulator was killed
// (the diagnosis page's values then stale), an instruction dialog (a line, an arc), a file dialog and
// the exit question of a modified program.
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "core/program_file.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/popup.h"
#include "ui/qor_app.h"
#include "ui/ui_language.h"

namespace {

// Shows a modal dialog, shoots it once it is drawn, and closes it.
bool ShootModal(QDialog& dialog, const QString& path) {
  bool ok = false;
  QTimer::singleShot(1200, &dialog, [&] {
    ok = zel::test::SaveScreenShot(path);
    dialog.reject();
  });
  dialog.exec();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  zel::LoadQtTranslations(app, zel::UiLanguage::kChinese);  // the file dialog as the editor shows it
  if (argc != 2) {
    std::fprintf(stderr, "usage: desktop_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  // Saved connection: the simulator, model zEL804A.
  inst.WriteFile("data/sd2.isd", "[DEVICE]\r\ncom=99\r\nbaud=2\r\ndevID=1\r\ndevType=32842\r\n");
  zel::Workspace ws(inst.Folder());
  zel::PopupMessageBox messages;
  zel::EditorLink link(inst.Folder(), inst.Path("zelsim"), inst.Path("tmp/zelsim.tty"));
  zel::PageContext context;
  context.workspace = &ws;
  context.messages = &messages;
  context.link = &link.Client();
  context.connection = &link;
  zel::CQorCtrDlg window(context);
  if (!window.Initialise([&ws] { return zel::RunStartupLoad(ws) == zel::StartupResult::kOk; })) return 1;
  for (int waited = 0; waited < 15000 && !link.Client().Connected(); waited += 100) zel::test::WaitWithEvents(100);
  zel::test::WaitWithEvents(1200);
  window.SwitchGroup(2, zel::GroupId::Diagnosis);
  zel::test::WaitWithEvents(2500);
  bool ok = zel::test::SaveScreenShot(out + "/titlebar_connected_1366x768.png");

  // Instruction dialogs over the connected editor.
  for (const auto& [type, name] : {std::pair<int, const char*>{zel::code::kLine, "instruction_dialog_line"},
                                   {zel::code::kArc, "instruction_dialog_arc"}}) {
    zel::InstructionRecord record(type);
    zel::CCMD_Main dialog(context, record, 4, std::string("示教位置"), &window);
    ok = ShootModal(dialog, out + "/" + name + "_1366x768.png") && ok;
  }

  // The simulator dies while the diagnosis page polls: the title says so, the values turn stale.
  ::kill(pid_t(link.SimulatorProcessId()), SIGKILL);
  zel::test::WaitWithEvents(3000);
  ok = zel::test::SaveScreenShot(out + "/titlebar_disconnected_stale_1366x768.png") && ok;

  // A file dialog on the program folder with long names.
  const std::string save = inst.Path("save");
  std::filesystem::create_directories(save);
  for (const char* name : {"一号机床_左侧送料_带自动换刀_第三版", "二号机床_右侧出料_慢速校准程序", "demo"})
    zel::WriteProgramFile(save + "/" + name + ".ilc", 0x804A, {}, nullptr);
  QFileDialog files(&window, QStringLiteral("打开程序"), QString::fromStdString(save), QStringLiteral("程序文件 (*.ilc)"));
  ok = ShootModal(files, out + "/file_dialog_1366x768.png") && ok;

  // The exit question of a modified program.
  ws.Dirty().Set(zel::Dirty::kProgramModified);
  zel::CPopup_Warn question(QStringLiteral("编辑的程序还没保存！\r\n\r\n是否要退出软件？"), QStringLiteral("提示"),
                            std::vector<const char*>{"保存并退出", "不保存退出", "取消"},
                            &window);
  ok = ShootModal(question, out + "/exit_question_1366x768.png") && ok;
  ws.Dirty().Set(zel::Dirty::kProgramModified, false);
  return ok ? 0 : 1;
}
