// Screenshots of the factory setting pages with the delivered defaults, each at the page area of a
// 1366x768 and a 1920x1080 editor window (the window less its item menu and top bar):
//   fact_screenshots OUTDIR
// writes fact_<class>_<width>x<height>.png for every page, and fact_refused_field_1366x768.png: the
// motor page refusing a pulse width of -5 with its range. Run under Xvfb for the real fonts.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "services/workspace.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/factory/fact_axis_page.h"
#include "ui/factory/fact_choice_pages.h"
#include "ui/factory/fact_pages.h"
#include "ui/factory/fact_places.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: fact_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  zel::Workspace workspace(inst.Folder());
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;

  const zel::test::PageShot shots[] = {
      {"CFact_Usually", &zel::test::MakePage<zel::CFact_Usually>}, {"CFact_Motor", &zel::test::MakePage<zel::CFact_Motor>},
      {"CFact_Vel", &zel::test::MakePage<zel::CFact_Vel>},         {"CFact_Home", &zel::test::MakePage<zel::CFact_Home>},
      {"CFact_Aio", &zel::test::MakePage<zel::CFact_Aio>},         {"CFact_Keymap", &zel::test::MakePage<zel::CFact_Keymap>},
      {"CFact_Term", &zel::test::MakePage<zel::CFact_Term>},       {"CFact_Recoup", &zel::test::MakePage<zel::CFact_Recoup>},
      {"CFact_Compen", &zel::test::MakePage<zel::CFact_Compen>},   {"CFact_Coord", &zel::test::MakePage<zel::CFact_Coord>},
      {"CFact_Pos", &zel::test::MakePage<zel::CFact_Pos>},         {"CFact_Other", &zel::test::MakePage<zel::CFact_Other>},
      {"CFact_Factor", &zel::test::MakePage<zel::CFact_Factor>},
  };
  const QSize windows[] = {{1366, 768}, {1920, 1080}};
  bool ok = true;
  for (const zel::test::PageShot& shot : shots) {
    for (const QSize& window : windows) {
      std::unique_ptr<zel::CMyDlg> page(shot.make(context));
      page->PlaceInPageArea(zel::test::PageAreaOf(window));
      page->show();
      zel::test::WaitWithEvents(150);
      const QString path =
          QStringLiteral("%1/fact_%2_%3x%4.png").arg(out, QLatin1String(shot.name)).arg(window.width()).arg(window.height());
      ok &= zel::test::SaveShot(page->grab(), path);
    }
  }

  // A refused field: the message names the field, its range and its unit, and the stored 2.00 stays.
  const QRect area = zel::test::PageAreaOf(QSize(1366, 768));
  zel::CFact_Motor motor(context, QString(), nullptr);
  motor.PlaceInPageArea(area);
  motor.show();
  motor.List()->setCurrentCell(0, 0);
  zel::test::TypeInto(qobject_cast<QLineEdit*>(motor.Editor(0)), QStringLiteral("-5"));
  zel::test::WaitWithEvents(150);
  // The message box may be modal (its own loop) or not: the shot is taken from a timer either way.
  bool shot = false;
  QTimer::singleShot(600, [&] {
    ok &= zel::test::SaveShot(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                              QStringLiteral("%1/fact_refused_field_1366x768.png").arg(out));
    shot = true;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != &motor && window->isVisible()) window->close();
  });
  motor.ModifyButton()->click();
  while (!shot) zel::test::WaitWithEvents(50);
  return ok ? 0 : 1;
}
