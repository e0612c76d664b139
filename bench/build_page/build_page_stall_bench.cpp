// The window thread's longest stall while the build page builds a package and downloads it into zelsim
// emulating 115200 baud, measured by a 1 ms probe timer on the window thread (tests/ui/stall_probe.h).
// The same probe over an idle page first gives the machine's own noise to read the figures against;
// the longest single event the window thread handled is the page's own part of a stall.
//   build_page_stall_bench [DOWNLOADS]
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/ui/stall_probe.h"
#include "tests/ui_build_page/build_page_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  zel::test::TimedApplication app(argc, argv);
  const int downloads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  auto setup = zel::test::StartBuildPage({"--model", "0x804A", "--baud-emulate", "115200"});
  if (!setup) {
    std::fprintf(stderr, "cannot start the installation, zelsim or the page\n");
    return 1;
  }
  zel::CED_Build1& page = *setup->page;
  zel::test::StallProbe probe;
  QElapsedTimer took;

  // The machine's own noise: the same probe while the page stands idle.
  probe.Start();
  QTest::qWait(3000);
  std::printf("idle page, 3 s: longest window-thread stall %.2f ms\n", probe.StopMs());
  app.TakeLongestEventMs();

  probe.Start();
  took.start();
  if (!zel::test::BuildDemo(page) || !page.MessageLines().contains(QStringLiteral("生成成功！"))) {
    std::fprintf(stderr, "the build failed\n");
    return 1;
  }
  std::printf("build: %lld ms, longest window-thread stall %.2f ms, longest event %.2f ms\n", took.elapsed(),
              probe.StopMs(), app.TakeLongestEventMs());

  double worst = 0, worst_event = 0;
  for (int run = 1; run <= downloads; ++run) {
    const int before = int(page.MessageLines().size());
    probe.Start();
    took.start();
    if (!zel::test::WaitUntilIdle(page, page.DownloadButton()) ||
        page.MessageLines().last() != QStringLiteral("下载完成！ 可进入监控界面启动程序。")) {
      std::fprintf(stderr, "download %d failed: %s\n", run, qPrintable(page.MessageLines().mid(before).join(" | ")));
      return 1;
    }
    std::string what;
    const double stall = probe.StopMs(), event = app.TakeLongestEventMs(&what);
    worst = std::max(worst, stall);
    worst_event = std::max(worst_event, event);
    std::printf("download %d: %lld ms, %d blocks, longest window-thread stall %.2f ms, longest event %.2f ms (%s)\n",
                run, took.elapsed(), page.Progress()->maximum(), stall, event, what.c_str());
  }
  std::printf("over %d downloads: longest window-thread stall %.2f ms, longest event %.2f ms (target: at most 16 ms)\n",
              downloads, worst, worst_event);
  return 0;
}
