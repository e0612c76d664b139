// Screenshots of the program editor page with a sample program of a demo installation open, and of the
// program management page, each at the page area of a 1366x768 and a 1920x1080 editor window:
//   editor_screenshots OUTDIR
// writes editor_<page>_<width>x<height>.png. Run under Xvfb for the real fonts; needs zelc built.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/program_file.h"
#include "platform/paths.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "ui/editor/ced_edit.h"
#include "ui/editor/ced_filemg.h"
#include "tests/ui/screenshot_support.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

namespace {

bool Save(QWidget* page, const QString& out, const char* name, const QSize& window) {
  const QString path = QStringLiteral("%1/editor_%2_%3x%4.png").arg(out, QLatin1String(name)).arg(window.width()).arg(window.height());
  return zel::test::SaveShot(page->grab(), path);
}

// Answers the message boxes `act` opens, in turn: each answer names the button pressed and, when
// `shot` is set, the page is first saved with the box drawn over it where it stands.
struct BoxAnswer {
  const char* shot;
  const char* button;
};
bool AnswerBoxes(QWidget* page, const QString& out, const QSize& window, std::vector<BoxAnswer> answers,
                 const std::function<void()>& act) {
  bool ok = true;
  QTimer answering;
  QObject::connect(&answering, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || answers.empty()) return;
    const BoxAnswer answer = answers.front();
    answers.erase(answers.begin());
    if (answer.shot) {
      QPixmap picture = page->grab();
      QPainter painter(&picture);
      const QPoint at((picture.width() - box->width()) / 2, (picture.height() - box->height()) / 2);
      box->render(&painter, at);
      painter.end();
      const QString path = QStringLiteral("%1/editor_%2_%3x%4.png")
                               .arg(out, QLatin1String(answer.shot)).arg(window.width()).arg(window.height());
      ok &= zel::test::SaveShot(picture, path);
    }
    if (auto* button = box->findChild<QPushButton*>(QString::fromUtf8(answer.button))) button->click();
  });
  answering.start(100);
  act();
  return ok && answers.empty();
}

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: editor_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir dir;
  const QString home = dir.path() + QStringLiteral("/demo");
  qputenv("ZEL_REGISTRY", (dir.path() + QStringLiteral("/registry.ini")).toLocal8Bit());
  if (QProcess::execute(QStringLiteral(ZEL_INSTALL_DIR "/zelc"), {QStringLiteral("demo-install"), home}) != 0) {
    std::fprintf(stderr, "zelc demo-install failed\n");
    return 1;
  }
  zel::Workspace workspace(home.toStdString());
  if (zel::RunStartupLoad(workspace) != zel::StartupResult::kOk) {
    std::fprintf(stderr, "start-up load failed\n");
    return 1;
  }
  zel::ProgramData demo;
  if (zel::ReadProgram(workspace.Folder(), "DEMO1", true, demo) != zel::ProgramReadResult::kOk) return 1;
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;

  // A removable drive with a folder of programs beside the home folder.
  const std::string drive = (dir.path() + QStringLiteral("/media/U盘")).toStdString();
  zel::MakeFolder(dir.path().toStdString() + "/media");
  zel::MakeFolder(drive);
  zel::MakeFolder(drive + "/备份");
  zel::MakeFolder(drive + "/程序");
  zel::WriteProgram(workspace.Folder(), "CUT_A", demo.model, demo.records, &demo.chunks);
  zel::WriteProgramFile(drive + "/程序/LINE2.ilc", demo.model, demo.records, nullptr);
  zel::WriteProgramFile(drive + "/程序/PALLET.ilc", 0x0806, demo.records, nullptr);
  zel::WriteProgram(workspace.Folder(), "LINE2", demo.model, demo.records, &demo.chunks);
  zel::WriteProgram(workspace.Folder(), "PALLET", demo.model, demo.records, &demo.chunks);

  const QSize windows[] = {{1366, 768}, {1920, 1080}};
  bool ok = true;
  for (const QSize& window : windows) {
    const QRect area = zel::test::PageAreaOf(window);
    workspace.Program().name = "DEMO1";
    workspace.Program().model = demo.model;
    workspace.Program().lines.Load(demo);
    {
      zel::CED_Edit page(context, QStringLiteral("编程"), nullptr);
      page.PlaceInPageArea(area);
      page.InitPage();
      page.show();
      page.Presenter().SelectRow(2);
      page.Refresh();
      zel::test::WaitWithEvents(150);
      ok &= Save(&page, out, "CED_Edit", window);
    }
    {
      zel::CED_FileMg page(context, QStringLiteral("程序管理"), nullptr, [&] {
        return std::vector<std::string>{home.toStdString(), drive};
      });
      page.PlaceInPageArea(area);
      page.show();
      zel::test::WaitWithEvents(50);
      QTreeWidgetItem* usb = page.ItemOf(page.Presenter().Root().children[1].get());
      emit page.Tree()->itemClicked(usb, 0);
      QTreeWidgetItem* programs = usb->child(1);
      page.Tree()->setCurrentItem(programs);
      emit page.Tree()->itemClicked(programs, 0);
      zel::test::WaitWithEvents(150);
      ok &= Save(&page, out, "CED_FileMg", window);
      if (window.width() != 1366) continue;
      // The delete question names the programs it deletes (DEMO1, open in the editor, is not ticked).
      auto& system = page.Presenter().SystemRows();
      for (zel::ProgramFileRow& row : system) row.ticked = row.name != "DEMO1";
      ok &= AnswerBoxes(&page, out, window, {{"CED_FileMg_delete_question", "否"}},
                        [&] { page.Button(zel::file_manager_texts::kDelete)->click(); });
      // Copying in a program the system holds already asks about it with 全部/是/否.
      ok &= AnswerBoxes(&page, out, window, {{nullptr, "是"}, {"CED_FileMg_import_question", "否"}, {nullptr, "否"}},
                        [&] { page.Button(zel::file_manager_texts::kCopyIntoSystem)->click(); });
    }
  }
  return ok ? 0 : 1;
}
