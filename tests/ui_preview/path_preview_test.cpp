// The path preview pane beside the program editor, on a temporary installation: it draws the program
// as edited, selecting a line highlights its move, clicking a move selects its line.
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QThreadPool>
#include <QtTest>

#include <memory>

#include "compile/build_selection.h"
#include "core/program_file.h"
#include "core/working_folders.h"
#include "link/commands.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/support/sample_programs.h"
#include "tests/support/page_fixture.h"
#include "tests/pages_monitor/demo_program.h"
#include "tests/ui/simulator_link.h"
#include "ui/editor/ced_edit.h"
#include "ui/page_context.h"
#include "ui/preview/path_preview_view.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

InstructionRecord LineTo(int axis, double target) { return test::LinearTo({{axis, target}}, 20); }

}  // namespace

class PathPreviewTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // The editor with X to 10, then Y to 20, and its preview shown.
  std::unique_ptr<CED_Edit> OpenWithPreview() {
    workspace_->Program().name = "L";
    workspace_->Program().lines.Load({LineTo(0, 10), LineTo(1, 20), InstructionRecord(code::kProgramEnd)}, {});
    auto page = std::make_unique<CED_Edit>(context_, QStringLiteral("编程"), nullptr);
    page->resize(1216, 712);
    page->InitPage();
    page->show();
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    // The engine runs on a worker thread; its result comes back to the window.
    // Each test checks the count, so a timeout shows there.
    (void)QTest::qWaitFor([&] { return page->Preview()->Pane().Result().segments.size() == 2; });
    return page;
  }

  // The colour drawn in the middle of the move from (x0, y0) to (x1, y1).
  static QColor MiddleOf(PathPreviewView& view, double x0, double y0, double x1, double y1) {
    view.SetMomentMs(view.Pane().EndMs() + 1);  // the tool marker at the end, away from the middles
    const QImage image = view.grab().toImage();
    return image.pixelColor(view.ToWidget((x0 + x1) / 2, (y0 + y1) / 2).toPoint());
  }

 private slots:
  void init() {
    OpenInstallation();
    workspace_->System().devType = 0x0804;
    workspace_->Program().model = 0x0804;
  }

  void cleanup() {
    CloseInstallation();
  }

  void theButtonShowsThePathOfTheLinesAsEdited() {
    auto page = OpenWithPreview();
    PathPreviewView* view = page->Preview();
    QVERIFY(view->isVisible());
    QCOMPARE(int(view->Pane().Result().segments.size()), 2);
    QVERIFY2(view->StatusLabel()->text().startsWith(QStringLiteral("预览结束")), qPrintable(view->StatusLabel()->text()));
    // An edit is drawn after a short pause, without saving.
    workspace_->Program().lines.ReplaceLine(1, ProgramLine{LineTo(1, -5), {}});
    page->Refresh();
    QTRY_COMPARE(view->Pane().Bounds().min_v, -5.0);
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    QVERIFY(!view->isVisible());
  }

  void selectingALineHighlightsItsMove() {
    auto page = OpenWithPreview();
    PathPreviewView& view = *page->Preview();
    QCOMPARE(int(view.Pane().Result().segments.size()), 2);
    const QColor highlight = view.HighlightColour();
    QTest::mouseClick(page->List()->viewport(), Qt::LeftButton, {},
                      page->List()->visualItemRect(page->List()->item(1, 1)).center());
    QCOMPARE(page->Presenter().Lines().SelectedLine(), 1L);
    QCOMPARE(MiddleOf(view, 10, 0, 10, 20), highlight);
    QVERIFY(MiddleOf(view, 0, 0, 10, 0) != highlight);
    QTest::mouseClick(page->List()->viewport(), Qt::LeftButton, {},
                      page->List()->visualItemRect(page->List()->item(0, 1)).center());
    QCOMPARE(MiddleOf(view, 0, 0, 10, 0), highlight);
    QVERIFY(MiddleOf(view, 10, 0, 10, 20) != highlight);
    // The end line makes no move: nothing is highlighted.
    QTest::mouseClick(page->List()->viewport(), Qt::LeftButton, {},
                      page->List()->visualItemRect(page->List()->item(2, 1)).center());
    QVERIFY(MiddleOf(view, 0, 0, 10, 0) != highlight);
    QVERIFY(MiddleOf(view, 10, 0, 10, 20) != highlight);
  }

  void clickingAMoveSelectsItsLine() {
    auto page = OpenWithPreview();
    PathPreviewView& view = *page->Preview();
    QCOMPARE(int(view.Pane().Result().segments.size()), 2);
    const ProgramLines& lines = page->Presenter().Lines();
    auto click = [&](QPointF at) {
      QTest::mouseClick(view.Canvas(), Qt::LeftButton, {}, view.Canvas()->mapFrom(&view, at).toPoint());
    };
    click(view.ToWidget(10, 14) + QPointF(3, 0));
    QCOMPARE(lines.SelectedLine(), 1L);
    QVERIFY(page->List()->item(1, 0)->isSelected());
    click(view.ToWidget(3, 0));
    QCOMPARE(lines.SelectedLine(), 0L);
    // Away from the path the selection stays.
    click(view.ToWidget(3, 15));
    QCOMPARE(lines.SelectedLine(), 0L);
  }

  // The end line makes no move: no move is highlighted.
  static void SelectEndLine(CED_Edit& page) {
    page.Presenter().MoveTo(2, false);
    page.Refresh();
  }

  // The pixel a point of the view falls in; a two-pixel line always covers the one below its centre.
  static QColor PixelAt(const QImage& image, QPointF at) {
    return image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
  }
  static bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
  }

  // The centre of the pixels near `colour` along a row (vertical false) or column of the image.
  static double CentreOf(const QImage& image, const QColor& colour, int at, bool vertical, int* first = nullptr) {
    double sum = 0;
    int count = 0;
    const int length = vertical ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
      const QColor c = vertical ? image.pixelColor(at, i) : image.pixelColor(i, at);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) > 60)
        continue;
      if (count == 0 && first) *first = i;
      sum += i;
      ++count;
    }
    return count ? sum / count : -1;
  }

  void xThenYIsDrawnAtOneScaleOnTheImage() {
    auto page = OpenWithPreview();
    PathPreviewView& view = *page->Preview();
    SelectEndLine(*page);
    QCOMPARE(int(view.Pane().Result().segments.size()), 2);
    view.SetMomentMs(0);  // the tool marker on the start dot, its cross centred on it
    const QImage image = view.Canvas()->grab().toImage();
    // The start is a black dot: its centre.
    double sx = 0, sy = 0;
    int dots = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() + c.green() + c.blue() < 60) sx += x, sy += y, ++dots;
      }
    QVERIFY(dots > 10);
    sx /= dots;
    sy /= dots;
    const QColor ink = PathPreviewView::ThreadColour(0);
    // By hand: the drawing area is the canvas less 52 pixels of labels and 14 of margin on the left,
    // 14 on the right and top, 22 of labels and 14 below; 10 units across and 20 up fit it at
    // min(width / 10, height / 20) pixels a unit.
    const double scale = std::min((image.width() - 80) / 10.0, (image.height() - 50) / 20.0);
    const double cx = CentreOf(image, ink, int(sy - 5 * scale), false);  // the Y move, half way up
    const double ry = CentreOf(image, ink, int(sx + 5 * scale), true);    // the X move, half way across
    int top = -1;
    CentreOf(image, ink, int(std::lround(cx)), true, &top);
    QVERIFY2(std::abs(ry - sy) < 1, qPrintable(QStringLiteral("X move on row %1, start at %2").arg(ry).arg(sy)));
    const double across = cx - sx, up = sy - top - 1;  // the square cap reaches a pixel past the end
    QVERIFY2(std::abs(across - 10 * scale) < 1.5, qPrintable(QStringLiteral("%1 for %2").arg(across).arg(10 * scale)));
    QVERIFY2(std::abs(up - 20 * scale) < 1.5, qPrintable(QStringLiteral("%1 for %2").arg(up).arg(20 * scale)));
  }

  void theWheelZoomsAboutThePointerAndDraggingPans() {
    auto page = OpenWithPreview();
    PathPreviewView& view = *page->Preview();
    SelectEndLine(*page);
    const QPointF corner = view.ToWidget(10, 0);
    const double scale = view.View().scale;
    const QPointF local = view.Canvas()->mapFrom(&view, corner);
    QWheelEvent wheel(local, view.Canvas()->mapToGlobal(local), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.Canvas(), &wheel);
    QCOMPARE(view.View().scale, scale * 1.25 * 1.25);
    QVERIFY((view.ToWidget(10, 0) - corner).manhattanLength() < 1e-6);
    // The corner's pixels are still the path's after the zoom.
    view.SetMomentMs(view.Pane().EndMs());
    const QImage image = view.grab().toImage();
    QVERIFY(Near(PixelAt(image, corner + QPointF(-12, 0)), PathPreviewView::ThreadColour(0)));

    QTest::mousePress(view.Canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view.Canvas(), QPoint(130, 90));
    QTest::mouseRelease(view.Canvas(), Qt::LeftButton, {}, QPoint(130, 90));
    QVERIFY((view.ToWidget(10, 0) - corner - QPointF(30, -10)).manhattanLength() < 1e-6);
    QCOMPARE(page->Presenter().Lines().SelectedLine(), 2L);  // a drag selects no line
    // A double-click fits the path again.
    QTest::mouseDClick(view.Canvas(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(view.View().scale, scale);
    QVERIFY((view.ToWidget(10, 0) - corner).manhattanLength() < 1e-6);
  }

  void planesThreadsAndTheTimelineFollowTheirControls() {
    auto page = OpenWithPreview();
    PathPreviewView& view = *page->Preview();
    QCOMPARE(int(view.Pane().Result().segments.size()), 2);
    // The timeline at half the first move: the marker half way along X, line 1 selected in the editor.
    const PathSegment& first = view.Pane().Result().segments[0];
    const double half = (first.points.front().time_ms + first.points.back().time_ms) / 2;
    SelectEndLine(*page);
    view.Timeline()->setValue(int(std::lround(half)));
    QCOMPARE(page->Presenter().Lines().SelectedLine(), 0L);
    QVERIFY(std::abs(view.Pane().Moment().point.position[0] - 5) < 0.05);
    QVERIFY2(view.MomentLabel()->text().contains(QStringLiteral("第1行")), qPrintable(view.MomentLabel()->text()));
    const QImage marked = view.grab().toImage();
    const QPointF tool = view.ToWidget(view.Pane().Moment().point.position[0], 0);
    QVERIFY(Near(PixelAt(marked, tool + QPointF(0, -9)), view.MarkerColour()));

    // Playing at 20x reaches the end and stops there.
    view.SpeedChoice()->setCurrentIndex(2);
    QTest::mouseClick(view.PlayButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!view.Pane().Playing(), 5000);
    QCOMPARE(view.Pane().TimeMs(), view.Pane().EndMs());
    QVERIFY(view.Pane().MomentLine() >= 1);
    QCOMPARE(page->Presenter().Lines().SelectedLine(), long(view.Pane().MomentLine()));

    // Main thread 1 hidden: its moves are no longer drawn nor clicked.
    view.ThreadSwitch(0)->setChecked(false);
    QVERIFY(MiddleOf(view, 0, 0, 10, 0) != PathPreviewView::ThreadColour(0));
    QTest::mouseClick(view.Canvas(), Qt::LeftButton, {}, view.Canvas()->mapFrom(&view, view.ToWidget(3, 0)).toPoint());
    QCOMPARE(page->Presenter().Lines().SelectedLine(), long(view.Pane().MomentLine()));
    view.ThreadSwitch(0)->setChecked(true);

    // The XZ plane: both moves lie on Z = 0, the path is a line along X.
    view.PlaneChoice()->setCurrentIndex(1);
    QCOMPARE(view.Pane().Plane(), PreviewPlane::kXZ);
    QCOMPARE(view.Pane().Bounds().max_v, 0.0);
    QCOMPARE(view.Pane().Bounds().max_u, 10.0);
    QVERIFY(!view.IsometricAxisChoice(0)->isVisibleTo(&view));
    view.PlaneChoice()->setCurrentIndex(3);
    QCOMPARE(view.Pane().Plane(), PreviewPlane::kIsometric);

    // The isometric view's axes: X, Y, Z at first, then A chosen upward and X in Y's place; each
    // choice offers the machine's four axes.
    for (int position = 0; position < 3; ++position) {
      QComboBox* choice = view.IsometricAxisChoice(position);
      QVERIFY(choice->isVisibleTo(&view));
      QCOMPARE(choice->count(), 4);
      QCOMPARE(choice->currentIndex(), position);
    }
    QTest::keyClick(view.IsometricAxisChoice(2), Qt::Key_Down);  // Z to A
    QTRY_COMPARE(view.Pane().Path().projection().axes, (std::array<int, 3>{{0, 1, 3}}));
    QTest::keyClick(view.IsometricAxisChoice(1), Qt::Key_Up);  // Y to X: X moves to Y's place
    QTRY_COMPARE(view.Pane().Path().projection().axes, (std::array<int, 3>{{1, 0, 3}}));
    QCOMPARE(view.IsometricAxisChoice(0)->currentText(), QStringLiteral("Y"));
    QCOMPARE(view.IsometricAxisChoice(2)->currentText(), QStringLiteral("A"));
    // Y and X swapped: the path's end (10, 20) at u = (20 - 10) cos 30, A and Z standing at 0.
    QVERIFY(std::abs(view.Pane().Bounds().max_u - 10 * std::sqrt(3.0) / 2) < 1e-9);
  }

  void mainThread2RunsTheProgramTheBuildSelectionGivesIt() {
    // Main thread 2's slot 1 holds T2, saved: Z to 30 while the edited L moves X to 10.
    const std::vector<InstructionRecord> t2 = {LineTo(2, 30), InstructionRecord(code::kProgramEnd)};
    CreateWorkingFolders(install_->Folder());
    QCOMPARE(WriteProgramFile(ProgramPath(install_->Folder(), "T2"), 0x0804, t2, nullptr), ProgramWriteResult::kOk);
    workspace_->Selection().slot_programs[8] = "T2";
    workspace_->Program().name = "L";
    workspace_->Program().lines.Load({LineTo(0, 10), InstructionRecord(code::kProgramEnd)}, {});
    auto page = std::make_unique<CED_Edit>(context_, QStringLiteral("编程"), nullptr);
    page->resize(1216, 712);
    page->InitPage();
    page->show();
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    PathPreviewView& view = *page->Preview();
    QTRY_VERIFY(view.Pane().HasThread2());
    QVERIFY(view.ThreadSwitch(1)->isEnabled());
    // In XZ: L's move along Z = 0 in thread 1's colour, T2's up X = 0 in thread 2's (the end line
    // selected, so no move is highlighted).
    page->Presenter().MoveTo(1, false);
    page->Refresh();
    view.PlaneChoice()->setCurrentIndex(1);
    auto drawn = [&](double u, double v) {
      view.SetMomentMs(0);  // the tool marker on the start, away from the middles
      return PixelAt(view.grab().toImage(), view.ToWidget(u, v));
    };
    QVERIFY(Near(drawn(0, 15), PathPreviewView::ThreadColour(1)));
    QVERIFY(Near(drawn(5, 0), PathPreviewView::ThreadColour(0)));
    view.ThreadSwitch(1)->setChecked(false);
    QVERIFY(!Near(drawn(0, 15), PathPreviewView::ThreadColour(1)));

    // T2 moving X too cannot run beside L: L alone, and the status says why.
    const std::vector<InstructionRecord> t2x = {LineTo(0, 5), InstructionRecord(code::kProgramEnd)};
    QCOMPARE(WriteProgramFile(ProgramPath(install_->Folder(), "T2"), 0x0804, t2x, nullptr), ProgramWriteResult::kOk);
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    QTRY_VERIFY(view.StatusLabel()->text().contains(QStringLiteral("主线程2的程序没有一起预览")));
    QVERIFY(!view.Pane().HasThread2());
    QVERIFY(!view.ThreadSwitch(1)->isEnabled());
  }

  void theControllersPositionShowsWhileAProgramRuns() {
    // zelsim runs the demo package: DEMO1 moves X by 100, then X and Y to (0, 50), again and again.
    test::SimulatorLink sim;
    QVERIFY(sim.Start());
    QTRY_VERIFY(sim.Client().Connected());
    QTemporaryDir demo;
    const std::string home = demo.filePath("inst").toStdString();
    QVERIFY(test::MakeDemoPackage(home));
    context_.link = &sim.Client();
    auto page = OpenWithPreview();
    PathPreviewView& view = *page->Preview();
    QTest::qWait(500);  // polls come and go while nothing runs
    QVERIFY(!view.HasLivePosition());

    bool started = false;
    QObject owner;
    sim.Client().Run(&owner, [&](LinkSession& s) {
      started = test::DownloadDemoPackage(s, home) && SelectStartProgram(s, 0, 0) && StartThread(s, 0);
    });
    QTRY_VERIFY_WITH_TIMEOUT(started, 20000);
    QTRY_VERIFY(view.HasLivePosition());
    QTRY_VERIFY(view.LivePosition()[0] > 1);  // X under way
    // Hidden, the pane stops polling and drops its marker.
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    QVERIFY(!view.HasLivePosition());
    QTRY_COMPARE(sim.Client().Pending(&view), 0);
    QTest::qWait(400);
    QCOMPARE(sim.Client().Pending(&view), 0);
    // Shown again while the program runs, and stopped: the marker comes and goes.
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    QTRY_VERIFY(view.HasLivePosition());
    sim.Client().Run(&owner, [](LinkSession& s) { EmergencyStop(s, true); });
    QTRY_VERIFY_WITH_TIMEOUT(!view.HasLivePosition(), 10000);
    sim.Client().Run(&owner, [](LinkSession& s) { EmergencyStop(s, false); });
    sim.Client().Settle();
    page.reset();
    context_.link = nullptr;
  }

  void aPageClosedWhileTheEngineRunsIsLeftAlone() {
    // A program that loops runs to the preview's time limit on the worker, a good part of a second.
    InstructionRecord back(code::kJump);
    back.SetInt(Field::kJumpLine, 0);
    workspace_->Program().name = "LOOP";
    workspace_->Program().lines.Load({LineTo(0, 10), LineTo(0, 0), back}, {});
    auto page = std::make_unique<CED_Edit>(context_, QStringLiteral("编程"), nullptr);
    page->InitPage();
    page->show();
    QTest::mouseClick(page->Button(preview_pane_texts::kTitle), Qt::LeftButton);
    QCOMPARE(page->Preview()->StatusLabel()->text(), QString::fromUtf8(preview_pane_texts::kRunning));
    page.reset();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);  // the result, posted or not, reaches no deleted page
  }
};

}  // namespace zel

QTEST_MAIN(zel::PathPreviewTest)
#include "path_preview_test.moc"
