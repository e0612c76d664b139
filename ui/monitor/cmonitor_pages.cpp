/*
 * Four poll pages built on one pattern: the constructor lays out fixed widgets from its presenter,
 * Shown refreshes the presenter, and Poll runs a read on the link worker whose callback hands the
 * result to the presenter's Apply and redraws only what it reports changed. On the homing and
 * variable pages, a button press goes through the presenter first, which returns either what to
 * send or a refusal text shown as a notice. The homing page brackets each showing with an entry
 * and a way back run on the link, sharing one HomingEntry; the analog page reads only when the
 * connected controller's model has analog inputs.
 */
#include "ui/monitor/cmonitor_pages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

#include "core/controller_rules.h"
#include "link/commands.h"
#include "link/connection.h"
#include "pages/monitor/analog_monitor.h"
#include "pages/monitor/monitor_texts.h"
#include "services/workspace.h"
#include "ui/choosers/model_in_use.h"
#include "ui/choosers/popup_jog.h"
#include "ui/factory/fact_common.h"
#include "ui/link_client.h"
#include "ui/monitor/monitor_common.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

namespace mt = monitor_text;

// Fixed 170 by 34 button for the homing page's row.
CMyButton* PageButton(const char* text, QWidget* parent) {
  auto* button = new CMyButton(MonTr(text), parent);
  button->setFixedSize(170, 34);
  return button;
}

}  // namespace

// ---- Ports ---------------------------------------------------------------------------------------

CMonitor_IO::CMonitor_IO(PageContext& context, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kPollMs}, parent),
      presenter_(context.workspace->Names(), CountsInUse(context).inputs, CountsInUse(context).outputs) {
  QVBoxLayout* layout = PageLayout(this, QSize(1000, 690));
  auto* legend = new QHBoxLayout();
  // Legend: one lamp picture and caption for a connected port and one for an open port.
  for (auto [lamp, text] : {std::pair{Lamp::kGreen, mt::kPortConnected}, std::pair{Lamp::kOff, mt::kPortOpen}}) {
    auto* picture = new QLabel(Content());
    picture->setPixmap(LampIcon(lamp).pixmap(16, 16));
    legend->addWidget(picture);
    legend->addWidget(new QLabel(MonTr(text), Content()));
    legend->addSpacing(24);
  }
  legend->addStretch(1);
  layout->addLayout(legend);
  list_ = new QListWidget(Content());
  list_->setViewMode(QListView::ListMode);
  list_->setFlow(QListView::TopToBottom);
  // Items flow top to bottom and wrap into further columns of 190 by 24 pixel cells, re-laid out
  // when the list is resized.
  list_->setWrapping(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setGridSize(QSize(190, 24));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  for (int row = 0; row < presenter_.Rows(); ++row) {
    auto* item = new QListWidgetItem(QString::fromStdString(presenter_.Label(row)), list_);
    // Spacer rows keep their label but get no lamp; the others start off until a poll says
    // otherwise.
    if (!presenter_.IsSpacer(row)) item->setIcon(LampIcon(Lamp::kOff));
  }
  layout->addWidget(list_, 1);
  ShowsPolledValues({list_});
}

void CMonitor_IO::Shown() {
  CheckLinkOnShow(context_, this);
  presenter_.Shown();
}

void CMonitor_IO::Poll() {
  PollRead<PortPollResult>(ReadPortPoll, [this](const PortPollResult& result) {
    // Only rows returned by Apply are redrawn; a row whose connection state is an empty optional
    // shows the off lamp.
    for (int row : presenter_.Apply(result))
      list_->item(row)->setIcon(LampIcon(presenter_.Connected(row).value_or(false) ? Lamp::kGreen : Lamp::kOff));
  });
}

// ---- Homing ----------------------------------------------------------------------------------------

CMonitor_Home::CMonitor_Home(PageContext& context, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kPollMs}, parent), presenter_(*context.workspace, CountsInUse(context).axes) {
  QVBoxLayout* layout = PageLayout(this, QSize(1000, 690));
  // Columns: axis name, position filled by polls, and whether the axis can home, written once
  // below.
  table_ = MakeList(Content(), {MonTr(mt::kAxisName), MonTr(mt::kPosition), MonTr(mt::kCanHome)}, presenter_.Axes());
  for (int axis = 0; axis < presenter_.Axes(); ++axis) {
    SetCellText(table_, axis, 0, QString::fromStdString(presenter_.AxisName(axis)));
    SetCellText(table_, axis, 2, MonTr(presenter_.CanHomeText(axis)));
  }
  layout->addWidget(table_, 1);
  auto* row = new QHBoxLayout();
  axis_ = new QLabel(Content());
  axis_->setMinimumWidth(90);
  row->addWidget(axis_);
  start_ = PageButton(mt::kStartHoming, Content());
  stop_ = PageButton(mt::kStopHoming, Content());
  zero_ = PageButton(mt::kSetZero, Content());
  jog_ = PageButton(mt::kJog, Content());
  for (CMyButton* b : {start_, stop_, zero_, jog_}) row->addWidget(b);
  row->addStretch(1);
  layout->addLayout(row);
  axis_->setText(QString::fromStdString(presenter_.AxisName(presenter_.Axis())));

  // Clicking any cell selects its row's axis; the label shows the axis the presenter then reports,
  // not the clicked row directly.
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
    presenter_.SelectAxis(row);
    axis_->setText(QString::fromStdString(presenter_.AxisName(presenter_.Axis())));
  });
  connect(start_, &QPushButton::clicked, this, [this] { Press(HomingAction::kStartHoming); });
  connect(stop_, &QPushButton::clicked, this, [this] { Press(HomingAction::kStopHoming); });
  connect(zero_, &QPushButton::clicked, this, [this] { Press(HomingAction::kSetZero); });
  connect(jog_, &QPushButton::clicked, this, [this] { Press(HomingAction::kJog); });
  ShowsPolledValues({table_});
}

void CMonitor_Home::Shown() {
  // The entry checks the link itself.
  presenter_.Shown();
  table_->selectRow(presenter_.Axis());
  // Every show makes a fresh entry; the worker job holds its own shared copy, so the entry stays
  // alive for Hidden's job, which holds another.
  entry_ = std::make_shared<HomingEntry>();
  if (context_.link) {
    auto entry = entry_;
    context_.link->Run(this, [entry](LinkSession& s) { EnterHoming(s, *entry); });
  }
}

void CMonitor_Home::Hidden() {
  // The way back runs after the entry, whichever thread finishes first; it belongs to no page, so
  // a page deleted right after hiding still restores the system.
  if (context_.link && entry_) {
    auto entry = entry_;
    context_.link->Run(context_.link, [entry](LinkSession& s) { LeaveHoming(s, *entry); });
  }
  // Dropping the page's copy means a second Hidden without a Shown in between queues no second way
  // back.
  entry_.reset();
}

void CMonitor_Home::Poll() {
  PollRead<HomingPollResult>(ReadHomingPoll, [this](const HomingPollResult& result) {
    for (int axis : presenter_.Apply(result))
      SetCellText(table_, axis, 1, QString::fromStdString(presenter_.PositionText(axis)));
  });
}

void CMonitor_Home::Press(HomingAction button) {
  std::string refusal;
  // The presenter maps the pressed button to an action; kNone means refused, and its refusal text
  // is shown as a notice with nothing sent.
  const HomingAction action = presenter_.Press(button, refusal);
  if (action == HomingAction::kNone) {
    context_.messages->Show(this, MonTr(refusal), MessageTitle::Notice);
    return;
  }
  // The axis is copied now, so each command uses the selection at press time.
  const int axis = presenter_.Axis();
  switch (action) {
    case HomingAction::kStartHoming:
      Command([axis](LinkSession& s) { return StartHoming(s, axis); });
      break;
    case HomingAction::kStopHoming:
      // Stopping is a register write carrying the axis number.
      Command([axis](LinkSession& s) { return WriteRegister(s, 0x98, 1, uint8_t(axis), 0); });
      break;
    case HomingAction::kSetZero:
      Command([axis](LinkSession& s) { return SetAxisPosition(s, 0, uint16_t(axis), 0); });
      break;
    // Jog opens the popup and sends nothing from here.
    case HomingAction::kJog: OpenJogPopup(context_, this); break;
    case HomingAction::kNone: break;
  }
}

// ---- Global variables -----------------------------------------------------------------------------

CMonitor_Gvar::CMonitor_Gvar(PageContext& context, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kPollMs}, parent), presenter_(context.workspace->System()) {
  QVBoxLayout* layout = PageLayout(this, QSize(1000, 690));
  QStringList headers;
  // Headers repeat id and value once per pair, so column 2k holds pair k's ids and 2k + 1 its
  // values.
  for (int k = 0; k < kVariablePairs; ++k) headers << MonTr(mt::kVariableId) << MonTr(mt::kValue);
  table_ = MakeList(Content(), headers, kVariableRows);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (int row = 0; row < kVariableRows; ++row)
    for (int k = 0; k < kVariablePairs; ++k) {
      // Id cells come from IdOfCell; value cells stay empty until a poll fills them.
      SetCellText(table_, row, 2 * k, QString::fromStdString(presenter_.IdText(VariableMonitor::IdOfCell(row, 2 * k))));
      SetCellText(table_, row, 2 * k + 1, QString());
    }
  layout->addWidget(table_, 1);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(MonTr(mt::kVariableId), Content()));
  id_ = new CMyEdit(Content());
  id_->setFixedWidth(90);
  row->addWidget(id_);
  row->addWidget(new QLabel(MonTr(mt::kValue), Content()));
  value_ = new CMyEdit(Content());
  value_->setFixedWidth(140);
  row->addWidget(value_);
  set_ = new CMyButton(MonTr(mt::kSet), Content());
  set_->setFixedSize(100, 34);
  row->addWidget(set_);
  row->addSpacing(20);
  row->addWidget(MakeNote(MonTr(mt::kVariableCaution), Content()), 1);
  layout->addLayout(row);

  connect(table_, &QTableWidget::cellClicked, this,
          [this](int r, int c) { id_->setText(QString::fromStdString(presenter_.IdField(r, c))); });
  connect(set_, &QPushButton::clicked, this, &CMonitor_Gvar::PressSet);
  ShowsPolledValues({table_});
}

void CMonitor_Gvar::Shown() {
  CheckLinkOnShow(context_, this);
  presenter_.Shown();
  // Id texts are rewritten from the presenter on every show, after its Shown.
  for (int row = 0; row < kVariableRows; ++row)
    for (int k = 0; k < kVariablePairs; ++k)
      SetCellText(table_, row, 2 * k, QString::fromStdString(presenter_.IdText(VariableMonitor::IdOfCell(row, 2 * k))));
  QTimer::singleShot(0, this, [this] { FitColumns(table_); });
}

void CMonitor_Gvar::Poll() {
  // Each poll reads only the phase the presenter names next, so the whole table is refreshed over
  // several polls.
  const int phase = presenter_.NextPhase();
  PollRead<VariablePhaseResult>(
      [phase](LinkSession& s, VariablePhaseResult& result) { ReadVariablePhase(s, phase, result); },
      [this](const VariablePhaseResult& result) {
        std::array<bool, kVariablePairs> touched{};
        for (int id : presenter_.Apply(result)) {
          // Ids map to cells by pair and row: with R rows, id R + 2 is pair 1, row 2, value column
          // 3.
          const int pair = id / kVariableRows;
          touched[size_t(pair)] = true;
          SetCellText(table_, id % kVariableRows, 2 * pair + 1, QString::fromStdString(presenter_.ValueText(id)));
        }
        // A value column widens when a longer value came in, so no value is cut short.
        bool widened = false;
        for (int pair = 0; pair < kVariablePairs; ++pair) {
          const int column = 2 * pair + 1;
          // Untouched pairs keep their width; for touched ones the content-fitted width is kept
          // only when wider, otherwise the old width is restored, so value columns never shrink.
          if (!touched[size_t(pair)]) continue;
          const int width = table_->columnWidth(column);
          table_->resizeColumnToContents(column);
          if (table_->columnWidth(column) > width) widened = true;
          else table_->setColumnWidth(column, width);
        }
        // The whole table is refitted only when some column grew.
        if (widened) FitColumns(table_);
      });
}

void CMonitor_Gvar::PressSet() {
  uint16_t id = 0;
  double value = 0;
  std::string refusal;
  // The presenter parses both fields into id and value; on failure its refusal is shown and
  // nothing is written.
  if (!presenter_.PressSet(id_->text().toStdString(), value_->text().toStdString(), id, value, refusal)) {
    context_.messages->Show(this, MonTr(refusal), MessageTitle::Notice);
    return;
  }
  Command([id, value](LinkSession& s) { return WriteVariable(s, id, value); });
}

// ---- Analog ------------------------------------------------------------------------------------------

CMonitor_Analog::CMonitor_Analog(PageContext& context, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kPollMs}, parent) {
  QVBoxLayout* layout = PageLayout(this, QSize(1000, 690));
  QStringList headers;
  for (int c = 0; c < kAnalogColumns; ++c) headers << MonTr(AnalogColumnTitle(AnalogColumn(c)));
  table_ = MakeList(Content(), headers, kAnalogInputRows);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  for (int row = 0; row < kAnalogInputRows; ++row)
    for (int c = 0; c < kAnalogColumns; ++c)
      SetCellText(table_, row, c, MonTr(table_model_.Text(row, AnalogColumn(c))));
  // Height is the header plus kAnalogInputRows rows of 30 pixels and 4 more, matching the row
  // heights set next.
  table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + kAnalogInputRows * 30 + 4);
  for (int row = 0; row < kAnalogInputRows; ++row) table_->setRowHeight(row, 30);
  layout->addWidget(table_);
  note_ = new QLabel(MonTr(mt::kNoAnalogNote), Content());
  // Hidden by default; Shown makes it visible only for a connected controller without analog
  // inputs.
  note_->setVisible(false);
  layout->addWidget(note_);
  layout->addStretch(1);
  ShowsPolledValues({table_});
}

bool CMonitor_Analog::AnalogModel() const {
  // Connected() is tested first, so the session identity is read only while connected.
  return Connected() && ModelHasAnalog(context_.link->Session().Identity().model_id);
}

void CMonitor_Analog::Shown() {
  CheckLinkOnShow(context_, this);
  // The model check is cached at show time; MayPoll returns it, so a controller without analog
  // inputs is never polled.
  analog_model_ = AnalogModel();
  note_->setVisible(Connected() && !analog_model_);
  if (!analog_model_) return;  // nothing to read
  // The reading and the success flag are shared by the worker job and the UI callback; the initial
  // fill is shown only when ReadAnalogFill succeeded.
  auto reading = std::make_shared<AnalogReading>();
  auto ok = std::make_shared<bool>(false);
  context_.link->Run(
      this, [reading, ok](LinkSession& s) { *ok = ReadAnalogFill(s, *reading); },
      [this, reading, ok] {
        if (*ok) ShowReading(*reading);
      });
}

void CMonitor_Analog::Poll() {
  PollRead<AnalogReading>(ReadAnalogPoll, [this](const AnalogReading& reading) { ShowReading(reading); });
}

void CMonitor_Analog::ShowReading(const AnalogReading& reading) {
  // Apply returns the cells whose text changed; only those are rewritten.
  for (const AnalogTable::Cell& cell : table_model_.Apply(reading))
    SetCellText(table_, cell.row, int(cell.column), MonTr(table_model_.Text(cell.row, cell.column)));
}

}  // namespace zel
