// The path preview pane beside the program editor, on a temporary installation: it draws the program
// as edited, selecting a line highlights its move, clicking a move selects its line.
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QThreadPool>
#include <QtTest>

#include <memory>

#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/editor/ced_edit.h"
#include "ui/page_context.h"
#include "ui/preview/path_preview_view.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

InstructionRecord LineTo(int axis, double target) {
  InstructionRecord r(code::kLine);
  r.SetInt(Field::kLineAxisMask, 1 << axis);
  r.SetReal(Field::kLineTarget, target, size_t(axis));
  r.SetInt(Field::kLineAbsolute, 1);
  r.SetInt(Field::kLineStopAtEnd, 1);
  r.SetInt(Field::kLineSpeedMode, 1);
  r.SetReal(Field::kLineSpeed, 20);
  return r;
}

}  // namespace

class PathPreviewTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempInstallation> install_;
  std::unique_ptr<Workspace> workspace_;
  test::RecordingMessages messages_;
  PageContext context_;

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
    const QImage image = view.grab().toImage();
    return image.pixelColor(view.ToWidget((x0 + x1) / 2, (y0 + y1) / 2).toPoint());
  }

 private slots:
  void init() {
    install_ = std::make_unique<test::TempInstallation>();
    workspace_ = std::make_unique<Workspace>(install_->Folder());
    workspace_->System().devType = 0x0804;
    workspace_->Program().model = 0x0804;
    context_ = PageContext{};
    context_.workspace = workspace_.get();
    context_.messages = &messages_;
  }

  void cleanup() {
    workspace_.reset();
    install_.reset();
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
    QTRY_COMPARE(view->Pane().Bounds().min_y, -5.0);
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
    QTest::mouseClick(&view, Qt::LeftButton, {}, (view.ToWidget(10, 14) + QPointF(3, 0)).toPoint());
    QCOMPARE(lines.SelectedLine(), 1L);
    QVERIFY(page->List()->item(1, 0)->isSelected());
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.ToWidget(3, 0).toPoint());
    QCOMPARE(lines.SelectedLine(), 0L);
    // Away from the path the selection stays.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.ToWidget(3, 15).toPoint());
    QCOMPARE(lines.SelectedLine(), 0L);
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
