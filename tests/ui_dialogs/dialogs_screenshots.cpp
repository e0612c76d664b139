// Screenshots of every instruction dialog filled with a sample line, in a 1366x768 window, the host
// connected to zelsim (positions, hand-wheel and coordinate system come from the simulator):
//   dialogs_screenshots OUTDIR
// writes dialog_<name>.png for every sample line. Run under Xvfb for the real fonts.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/paths.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui_dialogs/sample_lines.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/qor_app.h"

namespace {

// Names and catalogues a machine builder would have filled in.
void FillWorkspace(zel::Workspace& ws, const zel::test::TempInstallation& inst) {
  ws.Models().Load(inst.Path("data/sd8.isd"));
  zel::LoadFollowTargets(std::string(ZEL_SOURCE_DIR) + "/data/sd5.isd", ws.Follow());
  ws.Registers().Load(std::string(ZEL_SOURCE_DIR) + "/data/sd6.isd");
  zel::FactorySettings& f = ws.Factory();
  f.coord.coord[1].name = "机床坐标";
  f.coord.coord[2].name = "工件1";
  f.workpos.pos[0].name = "上料位";
  f.workpos.pos[1].name = "下料位";
  f.workpos.pos[2].name = "换刀位";
  f.recoup.recoupHName[2] = "钻头";
  for (int k = 0; k < 4; ++k) f.home.axis[size_t(k)].homeAxis = 1;
  ws.System().gvarName[10] = "计数";
  ws.System().gvarName[600] = "速度";
  zel::MakeFolder(inst.Folder() + "/dini");
  std::ofstream(inst.Folder() + "/dini/伺服驱动器.ini")
      << zel::ToGbk("[COIL]\r\nnum=1\r\nC_0=(1,8)\r\n[Hold_REG]\r\nnum=1\r\nHR_0=(100,110) 2\r\n");
}

// The point-to-point dialog with a position its axis cannot hold, confirmed: the refusal over the
// dialog, naming the field, its range and unit; the screen is grabbed while the notice is open.
bool RefusedFieldScreenshot(zel::PageContext& context, zel::LinkClient& link, const QString& path) {
  for (const zel::test::SampleLine& line : zel::test::SampleLines()) {
    if (std::string(line.name) != "p2p") continue;
    auto dialog = std::make_unique<zel::CCMD_Main>(context, line.record, 11, line.comment);
    dialog->resize(1366, 768);
    dialog->move(0, 0);
    dialog->show();
    zel::test::WaitWithEvents(400);
    link.Settle();
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
      if (field->text() == QStringLiteral("80.000")) {
        field->selectAll();
        field->insert(QStringLiteral("9999999999"));  // as typed: the editor follows the user's edits
      }
    bool saved = false;
    QTimer::singleShot(600, [&] {
      saved = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1366, 768).save(path, "PNG");
      if (QWidget* notice = QApplication::activeModalWidget()) notice->close();
    });
    dialog->ConfirmButton()->click();
    zel::test::WaitWithEvents(200);
    std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    dialog->CancelButton()->click();
    link.Settle();
    return saved;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialogs_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  zel::Workspace workspace(inst.Folder());
  FillWorkspace(workspace, inst);
  zel::test::SimulatorLink sim;
  if (!sim.Start()) {
    std::fprintf(stderr, "no connection to zelsim\n");
    return 1;
  }
  zel::LinkClient& link = sim.Client();
  // The machine stands somewhere other than zero.
  sim.Control("set coordinate 1");
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.link = &link;
  context.messages = &messages;

  bool ok = true;
  for (const zel::test::SampleLine& line : zel::test::SampleLines()) {
    auto dialog = std::make_unique<zel::CCMD_Main>(context, line.record, 11, line.comment);
    dialog->resize(1366, 768);
    dialog->show();
    if (line.record.Type() == zel::code::kLine) {
      // Turn the hand-wheel on X so the position list shows the simulator moving.
      sim.Control("handwheel 45250");
    }
    zel::test::WaitWithEvents(400);
    link.Settle();
    zel::test::WaitWithEvents(100);
    const QString path = QStringLiteral("%1/dialog_%2.png").arg(out, QLatin1String(line.name));
    const bool saved = dialog->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    ok &= saved;
    dialog->CancelButton()->click();
    link.Settle();
  }
  ok &= RefusedFieldScreenshot(context, link, out + QStringLiteral("/dialog_refused_field.png"));
  return ok ? 0 : 1;
}
