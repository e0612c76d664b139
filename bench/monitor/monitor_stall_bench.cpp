// The main monitor page against zelsim emulating 115200 baud, with main thread 1 running the demo
// program so the axes move:
//  - the window thread's longest stall while the page polls (and its scope draws): a 1 ms probe
//    timer notes the longest time between two of its ticks; the stall is that gap less the interval;
//  - the cost of one poll cycle over the protocol floor of its nine exchanges (the bytes of request
//    and reply on the line, 10 bits a byte, plus one silent gap each), once read straight on the
//    session and once as the page runs it (link worker, window thread, 1 ms re-arm).
//   monitor_stall_bench [SECONDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "link/commands.h"
#include "link/link_session.h"
#include "pages/monitor/main_monitor.h"
#include "services/workspace.h"
#include "tests/pages_monitor/demo_program.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui/stall_probe.h"
#include "tests/ui/ui_fixture.h"
#include "ui/link_client.h"
#include "ui/monitor/cmonitor_main.h"

namespace {

constexpr double kBaud = 115200;

// Milliseconds of the protocol floor of one cycle whose replies carried `result`'s items.
double FloorMs(const zel::MainPollResult& r, int gap_ms) {
  const double items = double(r.positions.size() * 8 + r.status.size() + 4 + 8 + r.axis_status.size() * 2 + 8 + 8 + 8 + 4);
  const double bytes = 9 * (11 + 15) + items;  // 11-byte requests; replies of 4 + 11 bytes around their items
  return bytes * 10.0 * 1000.0 / kBaud + 9.0 * gap_ms;
}

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

  zel::test::SimulatorLink sim;
  if (!sim.Start({"--model", "0x804A", "--baud-emulate", "115200"})) {
    std::fprintf(stderr, "cannot start zelsim\n");
    return 1;
  }
  QTemporaryDir demo;
  const std::string home = demo.filePath("inst").toStdString();
  bool running = false;
  QObject owner;
  if (zel::test::MakeDemoPackage(home)) {
    sim.Client().Run(&owner, [&](zel::LinkSession& s) {
      running = zel::test::DownloadDemoPackage(s, home) && zel::StartThread(s, 0);
    });
    sim.Client().Settle();
  }
  std::printf("main thread 1 %s\n", running ? "runs the demo program" : "could not be started (axes stand still)");

  // The cycle read straight on the session, on the link worker.
  double direct_ms = 0, floor_ms = 0;
  int gap_ms = 0;
  const int direct_cycles = 20;
  sim.Client().Run(&owner, [&](zel::LinkSession& s) {
    gap_ms = s.GapMs();
    zel::MainPollResult r;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < direct_cycles; ++i) {
      r = zel::MainPollResult();
      zel::ReadMainPoll(s, r);
    }
    direct_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / direct_cycles;
    floor_ms = FloorMs(r, gap_ms);
  });
  sim.Client().Settle();
  std::printf("poll cycle on the session: %.2f ms, protocol floor %.2f ms (gap %d ms), ratio %.3f\n", direct_ms, floor_ms,
              gap_ms, direct_ms / floor_ms);

  zel::test::TempInstallation install;
  zel::Workspace workspace(install.Folder());
  zel::test::RecordingMessages messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.link = &sim.Client();
  context.messages = &messages;
  zel::CMonitor_Main page(context, QStringLiteral("轴状态"), nullptr);
  page.resize(1366, 768);
  page.show();
  Wait(500);  // the first cycles and the first drawing of the scope

  zel::test::StallProbe probe;
  const int before = page.Polls();
  QElapsedTimer took;
  probe.Start();
  took.start();
  // The cycle period from the first to the last cycle that ended within the run.
  qint64 first_end = -1, last_end = -1;
  int first_cycle = before, last_cycle = before;
  while (took.elapsed() < seconds * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int now = page.Polls();
    if (now == last_cycle) continue;
    last_end = took.nsecsElapsed();
    last_cycle = now;
    if (first_end < 0) first_end = last_end, first_cycle = now;
  }
  const double stall = probe.StopMs();
  const int cycles = last_cycle - first_cycle;
  const double page_ms = cycles > 0 ? double(last_end - first_end) / 1e6 / cycles : 0;
  std::printf("page: %d cycles in %d s, %.2f ms a cycle, ratio %.3f to the floor\n", cycles, seconds, page_ms,
              page_ms / floor_ms);
  std::printf("longest window-thread stall while the page polls: %.2f ms (target: at most 16 ms)\n", stall);
  page.hide();
  sim.Client().Run(&owner, [](zel::LinkSession& s) { zel::StopThread(s, 0); });
  sim.Client().Settle();
  return 0;
}
