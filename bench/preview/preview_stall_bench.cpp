// The window thread's longest stall in the program editor with its path preview, on programs of
// 5,000 and 20,000 lines (a zigzag of short linear moves with a rapid move or an output every tenth line
// on a quick machine),
// measured by a 1 ms probe timer on the window thread (tests/ui/stall_probe.h): turning the preview
// on until its path is drawn, clicking rows of the list, inserting a line, zooming with the wheel and
// moving the timeline. The same probe over the idle page first gives the machine's own noise; the
// longest single event is the page's own part of a stall, and the processor time the window thread
// spent in it is what remains of that event once the machine's other work is taken out.
// Targets: 100 ms turning on, 16 ms otherwise.
//   preview_stall_bench [LINES...]   (5000 20000 by default)
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/instruction_record.h"
#include "services/workspace.h"
#include "tests/support/sample_programs.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/stall_probe.h"
#include "tests/ui/ui_fixture.h"
#include "ui/editor/ced_edit.h"
#include "ui/page_context.h"
#include "ui/preview/path_preview_view.h"
#include "ui/styled_controls.h"

namespace {

using namespace zel;

std::vector<InstructionRecord> Zigzag(int lines) {
  std::vector<InstructionRecord> records;
  for (int i = 0; records.size() + 1 < size_t(lines); ++i) {
    const double row = i / 50, column = i % 50;
    if (i % 10 == 9) {
      records.push_back(i % 20 == 9 ? test::RapidTo(0, column, 400) : test::OutputTo(i % 8, (i / 10) % 2));
      continue;
    }
    records.push_back(test::LinearTo({{0, column + (i % 2) * 0.5}, {1, row + (i % 3) * 0.3}}, 400));
  }
  records.emplace_back(code::kProgramEnd);
  return records;
}

struct Figures {
  double stall = 0, event = 0, event_cpu = 0;
  std::string what;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  test::TimedApplication app(argc, argv);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {5000, 20000};

  test::StallProbe probe;
  auto measure = [&](auto&& action) {
    probe.Start();
    app.TakeLongestEventMs();
    action();
    Figures f;
    f.stall = probe.StopMs();
    f.event = app.TakeLongestEventMs(&f.what, &f.event_cpu);
    return f;
  };
  auto print = [](const char* what, const Figures& f, double target) {
    std::printf("  %-34s longest stall %7.2f ms, longest event %7.2f ms (%s, %.2f ms of processor)%s\n", what,
                f.stall, f.event, f.what.c_str(), f.event_cpu, f.event > target ? "  OVER TARGET" : "");
  };

  for (int lines : sizes) {
    test::TempInstallation install;
    Workspace workspace(install.Folder());
    workspace.System().devType = 0x0804;
    workspace.Program().model = 0x0804;
    workspace.Program().name = "BIG";
    // A quick machine, so that the whole program runs within the preview's time limit.
    for (VelAxis& axis : workspace.Factory().vel.axis) axis.accel = axis.decel = 10000;
    workspace.Factory().vel.interAccel = 10000;
    workspace.Program().lines.Load(Zigzag(lines), {});
    test::RecordingMessages messages;
    PageContext context;
    context.workspace = &workspace;
    context.messages = &messages;
    CED_Edit page(context, QStringLiteral("编程"), nullptr);
    page.resize(1366, 712);
    page.InitPage();
    page.show();
    QTest::qWait(300);
    PathPreviewView& view = *page.Preview();
    std::printf("%d lines:\n", lines);
    print("idle page, 2 s", measure([] { QTest::qWait(2000); }), 16);

    QElapsedTimer took;
    took.start();
    const Figures on = measure([&] {
      QTest::mouseClick(page.Button(preview_pane_texts::kTitle), Qt::LeftButton);
      QTest::qWaitFor([&] { return view.Pane().EndMs() > 0 && view.DrawingCurrent(); }, 120000);
      QTest::qWait(100);
    });
    std::printf("  path ready after %lld ms: %zu segments, %.3f s of run; %s\n", took.elapsed(),
                view.Pane().Result().segments.size(), view.Pane().EndMs() / 1000,
                view.StatusLabel()->text().toStdString().c_str());
    print("turning the preview on", on, 100);

    Figures clicks;
    for (int click = 0; click < 8; ++click) {
      const Figures f = measure([&] {
        QTest::mouseClick(page.List()->viewport(), Qt::LeftButton, {},
                          page.List()->visualItemRect(page.List()->item(click % 6, 1)).center());
        QTest::qWait(450);  // past the preview's pause after a change
      });
      if (f.event > clicks.event) clicks = f;
    }
    print("8 row clicks (worst)", clicks, 16);

    const Figures insert = measure([&] {
      workspace.Program().lines.ReplaceLine(3, ProgramLine{test::LinearTo({{0, 7}, {1, 9}}, 400), {}});
      page.Refresh();
      QTest::qWaitFor([&] { return view.Pane().Status() != preview_pane_texts::kRunning && view.DrawingCurrent(); },
                      120000);
      QTest::qWait(450);
    });
    print("changing a line (recompiled)", insert, 16);

    const Figures zoom = measure([&] {
      for (int step = 0; step < 5; ++step) {
        const QPointF at(view.Canvas()->width() / 2.0, view.Canvas()->height() / 2.0);
        QWheelEvent wheel(at, view.Canvas()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.Canvas(), &wheel);
        QTest::qWait(100);
      }
      QTest::qWaitFor([&] { return view.DrawingCurrent(); }, 10000);
    });
    print("5 wheel zooms", zoom, 16);

    const Figures timeline = measure([&] {
      for (int step = 1; step <= 20; ++step) {
        view.Timeline()->setValue(view.Timeline()->maximum() * step / 20);
        QTest::qWait(30);
      }
    });
    print("20 timeline moves", timeline, 16);
  }
  return 0;
}
