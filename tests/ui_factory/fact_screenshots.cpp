// Screenshots of the factory setting pages with the delivered defaults, each at the page area of a
// 1366x768 and a 1920x1080 editor window (the window less its item menu and top bar):
//   fact_screenshots OUTDIR
// writes fact_<class>_<width>x<height>.png for every page. Run under Xvfb for the real fonts.
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "services/workspace.h"
#include "tests/ui/ui_fixture.h"
#include "ui/factory/fact_axis_page.h"
#include "ui/factory/fact_choice_pages.h"
#include "ui/factory/fact_pages.h"
#include "ui/factory/fact_places.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"

namespace {

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

template <class Page>
zel::CMyDlg* Make(zel::PageContext& context) {
  return new Page(context, QString(), nullptr);
}

struct Shot {
  const char* name;
  zel::CMyDlg* (*make)(zel::PageContext&);
};

}  // namespace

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

  const Shot shots[] = {
      {"CFact_Usually", &Make<zel::CFact_Usually>}, {"CFact_Motor", &Make<zel::CFact_Motor>},
      {"CFact_Vel", &Make<zel::CFact_Vel>},         {"CFact_Home", &Make<zel::CFact_Home>},
      {"CFact_Aio", &Make<zel::CFact_Aio>},         {"CFact_Keymap", &Make<zel::CFact_Keymap>},
      {"CFact_Term", &Make<zel::CFact_Term>},       {"CFact_Recoup", &Make<zel::CFact_Recoup>},
      {"CFact_Compen", &Make<zel::CFact_Compen>},   {"CFact_Coord", &Make<zel::CFact_Coord>},
      {"CFact_Pos", &Make<zel::CFact_Pos>},         {"CFact_Other", &Make<zel::CFact_Other>},
      {"CFact_Factor", &Make<zel::CFact_Factor>},
  };
  const QSize windows[] = {{1366, 768}, {1920, 1080}};
  bool ok = true;
  for (const Shot& shot : shots) {
    for (const QSize& window : windows) {
      std::unique_ptr<zel::CMyDlg> page(shot.make(context));
      page->PlaceInPageArea(QRect(0, 0, window.width() - zel::CItemMenuDlg::kWidth,
                                  window.height() - zel::CMainMenuDlg::kHeight));
      page->show();
      Wait(150);
      const QString path =
          QStringLiteral("%1/fact_%2_%3x%4.png").arg(out, QLatin1String(shot.name)).arg(window.width()).arg(window.height());
      const bool saved = page->grab().save(path, "PNG");
      std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
      ok &= saved;
    }
  }
  return ok ? 0 : 1;
}
