// zelworks: the editor. The application object swallows Escape everywhere, runs the main window and
// ends the process when the exit sequence is over.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/lock_wait.h"
#include "platform/paths.h"
#include "platform/program_version.h"
#include "platform/user_folder.h"
#include "services/build_service.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "ui/editor_link.h"
#include "ui/lock_wait_notice.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/ui_language.h"
#include "update/update_journal.h"

namespace {

// End-to-end tests drive the real program: ZEL_UI_CLICKS="退出,是" clicks, once the window has shown
// itself, the visible buttons with these texts one after the other, whichever window holds them, and
// says "clicked" on standard output after the last one.
void StartScriptedClicks(QObject* context, const QString& script) {
  auto labels = std::make_shared<QStringList>(script.split(QLatin1Char(','), Qt::SkipEmptyParts));
  auto* timer = new QTimer(context);
  QObject::connect(timer, &QTimer::timeout, timer, [labels, timer] {
    if (labels->isEmpty()) {
      timer->stop();
      return;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || button->text() != labels->front()) continue;
        labels->removeFirst();
        const bool last = labels->isEmpty();
        // A click may open a modal popup: it runs from the event loop, not inside this tick.
        QTimer::singleShot(0, button, [button, last] {
          if (last) std::fputs("clicked\n", stdout), std::fflush(stdout);
          button->click();
        });
        return;
      }
    }
  });
  timer->start(100);
}

}  // namespace

int main(int argc, char** argv) {
  if (zel::PrintVersionIfAsked(argc, argv, "zelworks")) return 0;
  zel::EnsureRuntimeFolder();
  // An update killed while replacing files is finished or rolled back before anything else reads them.
  zel::FinishInterruptedUpdate(zel::ProgramFolder());
  zel::UiLanguage language;
  if (!zel::TakeLanguageOption(argc, argv, zel::InstallFolder(), language)) return 2;
  zel::CQorCtrApp app(argc, argv);
  zel::InstallUiLanguage(app, language, zel::ProgramFolder());
  // Made before the workers, ended after them: a lock another program holds is waited for aloud.
  zel::LockWaitNotice lock_waits(zel::kDefaultLockWaitSeconds);
  zel::Workspace workspace(zel::InstallFolder());
  zel::PopupMessageBox messages;
  // The editor's one link: its session, the worker every exchange goes through, the simulator's entry.
  zel::EditorLink link(workspace.Folder(), zel::JoinPath(zel::ProgramFolder(), "zelsim"), workspace.Path("\\tmp\\zelsim.tty"));
  QObject::connect(&link, &zel::EditorLink::PortError, &app,
                   [](const QString& text) { QMessageBox::critical(nullptr, QString::fromUtf8(zel::kPortErrorCaption), text); });
  zel::BuildService builds;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;
  context.link = &link.Client();
  context.connection = &link;
  context.builds = &builds;
  zel::CQorCtrDlg window(context);
  QObject::connect(&window, &zel::CQorCtrDlg::ExitFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  if (const char* clicks = std::getenv("ZEL_UI_CLICKS")) {
    const QString script = QString::fromUtf8(clicks);
    QObject::connect(&window, &zel::CQorCtrDlg::Revealed, &window, [&window, script] {
      StartScriptedClicks(&window, script);
    });
  }
  if (!window.Initialise([&workspace] { return zel::RunStartupLoad(workspace) == zel::StartupResult::kOk; })) return 1;
  // Settings files the start-up load could not take as they were, all in one message.
  if (!workspace.LoadProblems().empty()) {
    QStringList lines;
    for (const zel::SettingsProblem& problem : workspace.LoadProblems())
      lines << QString::fromStdString(zel::SettingsProblemText(problem));
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("zelworks", "提示"),
                                lines.join(QLatin1Char('\n')), QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  }
  return app.exec();
}
