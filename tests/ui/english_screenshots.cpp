// Takes the English screenshots under a real X server (Xvfb) with the editor connected to zelsim:
//   english_screenshots OUTDIR [--chinese]
// writes one PNG per window of the English tour: the editor window at 1366x768 (start screen and each
// group), every page of the catalogue in the page area of that window, every instruction dialog at
// 1366x768, every popup, the downloader with its fleet window and the updater. Each file is to be
// looked at for clipped text; the texts found cut are listed ("CUT ..."). --chinese takes the same
// windows in Chinese, to compare a layout change against the Chinese look before it.
#include <cstdio>
#include <cstring>

#include "tests/ui/english_tour.h"
#include "ui/qor_app.h"

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  const bool chinese = argc == 3 && std::strcmp(argv[2], "--chinese") == 0;
  if (argc != 2 && !chinese) {
    std::fprintf(stderr, "usage: english_screenshots OUTDIR [--chinese]\n");
    return 2;
  }
  if (!chinese && !zel::test::UseEnglish(app)) {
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
    for (const zel::test::CutText& cut : zel::test::CutTexts(window))
      std::printf("CUT %s: %s: %s (%d > %d)\n", qPrintable(name), qPrintable(cut.where), qPrintable(cut.text), cut.needed, cut.available);
  };
  tour.EditorWindow(shoot);
  tour.Pages(shoot);
  tour.Dialogs(shoot);
  tour.Popups(shoot);
  tour.OtherPrograms(shoot);
  return ok ? 0 : 1;
}
