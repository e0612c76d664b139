// Takes the English screenshots under a real X server (Xvfb) with the editor connected to zelsim:
//   english_screenshots OUTDIR
// writes one PNG per window of the English tour: the editor window at 1366x768 (start screen and each
// group), every page of the catalogue in the page area of that window, every instruction dialog at
// 1366x768, every popup, the downloader and the updater. Each file is to be looked at for clipped text.
#include <cstdio>

#include "tests/ui/english_tour.h"
#include "ui/qor_app.h"

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: english_screenshots OUTDIR\n");
    return 2;
  }
  if (!zel::test::UseEnglish(app)) {
    std::fprintf(stderr, "no English texts in %s/translations\n", ZEL_INSTALL_DIR);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::EnglishTour tour(600);
  if (!tour.Start()) {
    std::fprintf(stderr, "no connection to zelsim\n");
    return 1;
  }
  bool ok = true;
  const zel::test::EnglishTour::Visit shoot = [&ok, &out](const QString& name, QWidget* window) {
    ok &= zel::test::SaveShot(window->grab(), out + QLatin1Char('/') + name + QStringLiteral(".png"));
  };
  tour.EditorWindow(shoot);
  tour.Pages(shoot);
  tour.Dialogs(shoot);
  tour.Popups(shoot);
  tour.OtherPrograms(shoot);
  return ok ? 0 : 1;
}
