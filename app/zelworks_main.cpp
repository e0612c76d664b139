// zelworks: the editor. `zelworks [FILE.ilc | FILE.zelExe]` opens the program (or the package on the
// build page). One editor runs per installation: a second start hands its file to it and ends.
#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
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
#include "ui/instance_channel.h"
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
  // The file to open: the first argument that is not an option.
  QString file;
  for (const QString& argument : app.arguments().mid(1)) {
    if (!argument.startsWith(QLatin1Char('-'))) {
      file = QFileInfo(argument).absoluteFilePath();
      break;
    }
  }
  const QString channel_name = zel::InstanceChannelName(QString::fromStdString(zel::InstallFolder()));
  if (zel::InstanceChannel::HandOver(channel_name, file)) return 0;
  zel::InstanceChannel channel;
  channel.Listen(channel_name);
  // Made before the workers, ended after them: a lock another program holds is waited for aloud.
  zel::LockWaitNotice lock_waits(zel::kDefaultLockWaitSeconds);
  zel::Workspace workspace(zel::InstallFolder());
  zel::PopupMessageBox messages;
  // The editor's one link: its session, the worker every exchange goes through, the simulator's entry.
  zel::EditorLink link(workspace.Folder(), zel::JoinPath(zel::ProgramFolder(), "zelsim"), workspace.Path("\\tmp\\zelsim.tty"));
  zel::CQorCtrDlg* shown_window = nullptr;
  QObject::connect(&link, &zel::EditorLink::PortError, &app, [&shown_window](const QString& text) {
    zel::ShowNotice(shown_window, text, zel::MessageTitle::Error);
  });
  zel::BuildService builds;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;
  context.link = &link.Client();
  context.connection = &link;
  context.builds = &builds;
  zel::CQorCtrDlg window(context);
  shown_window = &window;
  QObject::connect(&window, &zel::CQorCtrDlg::ExitFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  if (const char* clicks = std::getenv("ZEL_UI_CLICKS")) {
    const QString script = QString::fromUtf8(clicks);
    QObject::connect(&window, &zel::CQorCtrDlg::Revealed, &window, [&window, script] {
      StartScriptedClicks(&window, script);
    });
  }
  if (!window.Initialise([&workspace] { return zel::RunStartupLoad(workspace) == zel::StartupResult::kOk; })) return 1;
  // Settings files the start-up load could not take as they were, all in one message, then the file
  // named on the command line; both once the window shows.
  QStringList problems;
  for (const zel::SettingsProblem& problem : workspace.LoadProblems())
    problems << QString::fromStdString(zel::SettingsProblemText(problem));
  QObject::connect(&window, &zel::CQorCtrDlg::Revealed, &window, [&window, problems, file] {
    if (!problems.isEmpty()) zel::ShowNotice(&window, problems.join(QLatin1Char('\n')));
    if (!file.isEmpty()) window.OpenFile(file);
  }, Qt::QueuedConnection);
  QObject::connect(&channel, &zel::InstanceChannel::Handed, &window, [&window](const QString& handed) {
    window.showNormal();
    window.raise();
    window.activateWindow();
    if (!handed.isEmpty()) window.OpenFile(handed);
  }, Qt::QueuedConnection);
  return app.exec();
}
