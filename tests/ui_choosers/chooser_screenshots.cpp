// Takes the screenshots of the choosers, the global variables page and the jog popup under a real X
// server (Xvfb at 1366x768):
//   xvfb-run -a -s "-screen 0 1366x768x24" out/_tools/zelworks_chooser_screenshots docs/screenshots/choosers
// The page fills the screen with a few initial values; each popup opens over it on a temporary
// installation with programs, aliases and the delivered register catalogue; the jog popup talks to
// zelsim, which has just moved its first axes.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"
#include "tests/support/zelsim_process.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/choosers/ced_gvar.h"
#include "ui/choosers/choosers.h"
#include "ui/choosers/popup_select.h"
#include "ui/choosers/popup_jog.h"
#include "ui/link_client.h"
#include "ui/page_context.h"

namespace {

// Shows `popup` centred on the screen, lets it draw, shoots it and closes it.
bool ShootPopup(QDialog& popup, const QString& path) {
  popup.show();
  popup.adjustSize();
  popup.move(QGuiApplication::primaryScreen()->geometry().center() - popup.rect().center());
  zel::test::WaitWithEvents(300);
  const bool ok = zel::test::SaveScreenShot(path);
  popup.reject();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zelworks_chooser_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  for (const char* folder : {"save", "build"}) zel::MakeFolder(inst.Path(folder));
  for (const char* program : {"save/上料.ilc", "save/主程序.ilc", "save/回零.ilc", "save/点胶1.ilc", "save/点胶2.ilc",
                              "save/test_x.ilc", "build/机台A.zelExe"})
    inst.WriteFile(program, "x");
  std::filesystem::copy_file(ZEL_SOURCE_DIR "/data/sd6.isd", inst.Path("data/sd6.isd"));

  zel::Workspace workspace(inst.Folder());
  workspace.Registers().Load(workspace.Path("\\data\\sd6.isd"));
  workspace.Models().Load(workspace.Path("\\data\\sd8.isd"));
  auto& aliases = workspace.System().gvarName;
  aliases[0] = "计数";
  aliases[1] = "料号";
  aliases[10] = "循环次数";
  aliases[512] = "点胶速度";
  aliases[513] = "安全高度";
  workspace.VariableInits().entries = {{0, 0.0}, {10, 100.0}, {512, 25.5}, {513, 12.0}, {600, -3.25}};

  zel::sim::test::ZelsimProcess sim;
  if (!sim.Start({"--model", "0x804A"})) return 1;
  zel::LinkSession session;
  zel::LinkClient link(session);
  link.Run(nullptr, [&](zel::LinkSession& s) {
    if (!zel::ConnectDevice(s, sim.pty_path(), 99, 2)) return;
    zel::JogStep(s, 12.5f, 100.0f, 1, 0);
    zel::JogStep(s, 3.0f, 100.0f, 0, 1);
  });
  link.Settle();

  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.link = &link;
  context.messages = &messages;

  zel::CED_Gvar page(context, QStringLiteral("全局变量"));
  page.setWindowFlags(Qt::FramelessWindowHint);
  page.setGeometry(QGuiApplication::primaryScreen()->geometry());
  page.show();
  page.IdField()->setText(QStringLiteral("512"));
  page.ValueField()->setText(QStringLiteral("25.500"));
  zel::test::WaitWithEvents(400);
  bool ok = zel::test::SaveScreenShot(out + "/variables_page.png");

  zel::CPopup_File file(context, zel::ChooserFileType::kProgram, zel::FilePurpose::kSaveAs, &page);
  file.Entry()->setText(QStringLiteral("点胶"));
  emit file.Entry()->textEdited(file.Entry()->text());
  ok &= ShootPopup(file, out + "/chooser_file.png");

  zel::CPopup_Gvar variables(context, &page);
  ok &= ShootPopup(variables, out + "/chooser_variable.png");

  zel::CPopup_SetQOR registers(context, &page);
  ok &= ShootPopup(registers, out + "/chooser_register.png");

  zel::CPopup_Select ports(context, zel::PortChooserMode::kInputsAndAxisPorts, &page);
  ports.Entry()->setText(QStringLiteral("X1"));
  emit ports.Entry()->textEdited(ports.Entry()->text());
  ok &= ShootPopup(ports, out + "/chooser_port.png");

  zel::CPopup_Jog jog(context, &page);
  link.Settle();
  ok &= ShootPopup(jog, out + "/jog_popup.png");
  return ok ? 0 : 1;
}
