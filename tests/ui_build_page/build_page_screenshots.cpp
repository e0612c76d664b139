// Screenshots of the build page on zelsim, after a build and after the package's download, each at
// the page area of a 1366x768 and a 1920x1080 editor window (the window less its item menu and top
// bar):   build_page_screenshots OUTDIR
// writes ced_build1_built_<w>x<h>.png and ced_build1_downloaded_<w>x<h>.png. Run under Xvfb.

#include <cstdio>

#include "tests/ui/screenshot_support.h"
#include "tests/ui_build_page/build_page_setup.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"

namespace {

bool Save(QWidget& page, const QString& out, const char* moment, const QSize& window) {
  zel::test::WaitWithEvents(150);
  const QString path =
      QStringLiteral("%1/ced_build1_%2_%3x%4.png").arg(out, QLatin1String(moment)).arg(window.width()).arg(window.height());
  return zel::test::SaveShot(page.grab(), path);
}

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: build_page_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (const QSize window : {QSize(1366, 768), QSize(1920, 1080)}) {
    const QSize area = zel::test::PageAreaOf(window).size();
    auto setup = zel::test::StartBuildPage({"--model", "0x804A"}, area);
    if (!setup) {
      std::fprintf(stderr, "cannot start the installation, zelsim or the page\n");
      return 1;
    }
    zel::CED_Build1& page = *setup->page;
    page.PlaceInPageArea(QRect(QPoint(0, 0), area));
    ok &= zel::test::BuildDemo(page) && Save(page, out, "built", window);
    page.PasswordField()->setText(QStringLiteral("12345678"));
    ok &= zel::test::WaitUntilIdle(page, page.DownloadButton()) && Save(page, out, "downloaded", window);
  }
  return ok ? 0 : 1;
}
