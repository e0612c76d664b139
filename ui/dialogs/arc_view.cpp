// The arc editor's view: the shared fields and the page's own on each of four pages, switched by the
// buttons under "方式：".
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "ui/dialogs/editor_views.h"

namespace zel {

namespace {

// Captions indexed by page number: entry p labels the button that calls ShowPage(p).
constexpr const char* kPageButtons[kArcPages] = {"3点圆弧", "半径圆弧", "角度圆弧", "圆心圆弧"};

void ArcPage(Form& form, ArcEditor& arc, int page, const QStringList& axes) {
  // Each page binds its own ArcPageFields, so values typed on one page do not appear on another.
  ArcPageFields& f = arc.pages[size_t(page)];
  form.Caption("选择2个轴做平面圆弧。与这2个轴的对应的电机参数设置必须相同。");
  form.Choice("参与圆弧的轴：", f.first_axis, axes);
  form.Choice("", f.second_axis, axes);
  form.Text("起点位置：", f.start_x);
  form.Text("", f.start_y);
  // The lambdas capture arc by reference, so the editor must outlive the page's widgets.
  form.Action("获取起点位置", [&arc] { arc.TakeStartPoint(); });
  form.Text("终点位置：", f.end_x);
  form.Text("", f.end_y);
  form.Action("获取终点位置", [&arc] { arc.TakeEndPoint(); });
  // Only the rows that define the arc differ between pages; the axes, start, end, stop, speed and
  // sync rows are built the same on each.
  switch (page) {
    case kArcThreePoints:
      form.Text("弧点位置：", f.third_x);
      form.Text("", f.third_y);
      form.Action("获取弧点位置", [&arc] { arc.TakeArcPoint(); });
      break;
    case kArcRadius:
      form.Choice("方向：", f.direction, {DlgTr("顺时针"), DlgTr("逆时针")});
      form.Text("半径：", f.radius);
      form.Choice("圆心角：", f.choice, {DlgTr("大于180度"), DlgTr("小于等于180度")});
      break;
    case kArcAngle:
      form.Choice("方向：", f.direction, {DlgTr("顺时针"), DlgTr("逆时针")});
      form.Text("角度：", f.angle);
      break;
    case kArcCentre:
      form.Choice("方向：", f.direction, {DlgTr("顺时针"), DlgTr("逆时针")});
      form.Text("圆心位置：", f.centre_x);
      form.Text("", f.centre_y);
      break;
  }
  form.Check("运动到终点后停止", f.stop);
  form.Flag("速度：", f.speed.custom, "系统预设:", "自定义速度:");
  // f.speed.custom chooses between the preset list and the custom field. Picking a Flag radio
  // calls Changed, whose Refresh re-evaluates both conditions and swaps them.
  form.ShowWhen(form.Choice("", f.speed.index, {DlgTr("速度1"), DlgTr("速度2")}), [&f] { return !f.speed.custom; });
  form.ShowWhen(form.Text("", f.speed.value), [&f] { return f.speed.custom; });
  // ticks is null, so each row's tick and position are written into f.sync.
  form.AxisRows("可选择其他轴与圆弧同步运动：", &f.sync, nullptr, "位置");
  form.Action("获取各轴位置", [&arc] { arc.TakeSyncPositions(); });
  form.Stretch();
}

}  // namespace

CCMD_Arc::CCMD_Arc(PageContext& context, ArcEditor& editor, QWidget* parent)
    : CMyCmdDlg(context, editor, parent), arc_(editor), pages_(new QStackedWidget(this)) {
  auto* buttons = new QWidget(this);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  // Each button's object name carries its page number, so the refresher finds it again with
  // findChild instead of storing the pointer.
  for (int p = 0; p < kArcPages; ++p) {
    auto* button = new QPushButton(DlgTr(kPageButtons[p]), buttons);
    button->setAutoDefault(false);
    button->setCheckable(true);
    button->setObjectName(QString("arc_page_%1").arg(p));
    // p is captured by value, so each button selects its own page.
    QObject::connect(button, &QPushButton::clicked, this, [this, p] { ShowPage(p); });
    row->addWidget(button);
  }
  row->addStretch(1);
  form_.Add("方式：", buttons);
  form_.Add("", pages_);
  for (int p = 0; p < kArcPages; ++p) {
    auto* page = new QWidget(pages_);
    pages_->addWidget(page);
    // The Forms are kept in page_forms_ because their refreshers and signal lambdas capture the
    // Form through this.
    page_forms_.push_back(std::make_unique<Form>(*this, page));
    ArcPage(*page_forms_.back(), arc_, p, AxisNames());
  }
  // Registered after the pages' refreshers, so it runs last in each Refresh. Exactly the button of
  // arc_.page is left checked, which also undoes the toggle of a click on the page already shown.
  AddRefresher([this, buttons] {
    pages_->setCurrentIndex(arc_.page);
    for (int p = 0; p < kArcPages; ++p)
      buttons->findChild<QPushButton*>(QString("arc_page_%1").arg(p))->setChecked(p == arc_.page);
  });
  Refresh();
}

// Switching pages only changes arc_.page; Refresh then redraws the stack, the buttons and every
// field.
void CCMD_Arc::ShowPage(int page) {
  arc_.page = page;
  Refresh();
}

}  // namespace zel
