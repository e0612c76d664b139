/*
 * Builds the main monitor page and keeps it in step with the controller: each poll result goes to
 * the presenter, whose Apply returns the changed cells that ShowCell redraws, and the polled
 * positions also feed the scope against a clock started at the end of the constructor. Button
 * clicks copy their arguments and queue a command on the link through Command; start and stop
 * first call the presenter's Forget methods. Three paths share the presenter's ramp to change the
 * feed rate: held up and down buttons driven by a single-shot timer, typed text, and polled values
 * written into the field.
 */
#include "ui/monitor/cmonitor_main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "link/commands.h"
#include "link/connection.h"
#include "pages/monitor/monitor_texts.h"
#include "ui/choosers/model_in_use.h"
#include "ui/factory/fact_common.h"
#include "ui/link_client.h"
#include "ui/monitor/monitor_common.h"
#include "ui/monitor/monitor_scope.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

namespace mt = monitor_text;

// Column order of the axis table; kColumns is the count, 5, used below to size the span of the
// coordinate row.
enum Column { kNameColumn, kPositionColumn, kPositiveColumn, kNegativeColumn, kAlarmColumn, kColumns };
// Lamp pictures for the three columns after the position, indexed by column minus kPositiveColumn,
// so this order must match Column.
constexpr AxisPicture kPictureOfColumn[] = {AxisPicture::kPositiveLimit, AxisPicture::kNegativeLimit, AxisPicture::kServoAlarm};

// Makes a button 32 pixels high and, by default, 96 wide; an empty tip leaves it without a
// tooltip.
CMyButton* Button(const char* text, const QString& tip, QWidget* parent, int width = 96) {
  auto* button = new CMyButton(MonTr(text), parent);
  button->setFixedSize(width, 32);
  if (!tip.isEmpty()) button->setToolTip(tip);
  return button;
}

// Framed, centred read-out for one of a thread's counters, at least 90 pixels wide.
QLabel* ValueLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setMinimumWidth(90);
  label->setFrameShape(QFrame::StyledPanel);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

CMonitor_Main::CMonitor_Main(PageContext& context, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kFirstPollMs, 0}, parent), presenter_(*context.workspace, CountsInUse(context).axes) {
  QVBoxLayout* layout = PageLayout(this, QSize(1000, 690));

  // Axis table and the coordinate-system row.
  auto* top = new QHBoxLayout();
  // One row per axis plus a last row, at index Axes(), for the current coordinate system.
  table_ = MakeList(Content(), {MonTr(mt::kAxisName), MonTr(mt::kPosition), MonTr(mt::kPositiveLimit),
                                MonTr(mt::kNegativeLimit), MonTr(mt::kServoAlarm)},
                    presenter_.Axes() + 1);
  table_->setIconSize(QSize(16, 16));
  for (int axis = 0; axis < presenter_.Axes(); ++axis)
    SetCellText(table_, axis, kNameColumn, QString::fromStdString(presenter_.AxisName(axis)));
  SetCellText(table_, presenter_.Axes(), kNameColumn, MonTr(mt::kCurrentCoordinates));
  // The coordinate text spans from the position column to the last one: kColumns - kPositionColumn
  // = 5 - 1 = 4 cells.
  table_->setSpan(presenter_.Axes(), kPositionColumn, 1, kColumns - kPositionColumn);
  table_->setMinimumWidth(470);
  table_->setFocusPolicy(Qt::NoFocus);
  top->addWidget(table_, 1);

  // Both main threads.
  auto* threads = new QVBoxLayout();
  for (int t = 0; t < kMainThreads; ++t) {
    // Thread 0 takes the first group title and every other index the second.
    auto* group = new QGroupBox(MonTr(t == 0 ? "主线程1" : "主线程2"), Content());
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    start_[size_t(t)] = Button(mt::kStart, MonTr(MainMonitor::StartTip(t)), group);
    stop_[size_t(t)] = Button(mt::kStop, MonTr(MainMonitor::StopTip(t)), group);
    grid->addWidget(start_[size_t(t)], 0, 0);
    grid->addWidget(stop_[size_t(t)], 0, 1);
    for (int p = 0; p < kStartPrograms; ++p) {
      CMyButton* b = Button(MainMonitor::ProgramButtonText(p).c_str(), MonTr(MainMonitor::ProgramTip(t, p)), group);
      programs_[size_t(t)][size_t(p)] = b;
      // Four program buttons per grid row below start and stop: program 5 lands at row 1 + 5 / 4 =
      // 2, column 5 % 4 = 1.
      grid->addWidget(b, 1 + p / 4, p % 4);
      connect(b, &QPushButton::clicked, this, [this, t, p] {
        // The selection is sent first; the presenter records it and the program buttons are
        // redrawn only when the command's second callback runs.
        Command([t, p](LinkSession& s) { return SelectStartProgram(s, t, p); },
                [this, t, p] {
                  presenter_.ProgramSelected(t, p);
                  ShowCell({MainCell::kProgram, t});
                });
      });
    }
    pieces_[size_t(t)] = ValueLabel(group);
    piece_time_[size_t(t)] = ValueLabel(group);
    run_time_[size_t(t)] = ValueLabel(group);
    auto* counters = new QHBoxLayout();
    // Each caption is followed by its value label in one row, in the order piece count, piece
    // time, run time.
    for (auto [text, value] : {std::pair{mt::kPieceCount, pieces_[size_t(t)]}, std::pair{mt::kPieceTime, piece_time_[size_t(t)]},
                               std::pair{mt::kRunTime, run_time_[size_t(t)]}}) {
      counters->addWidget(new QLabel(MonTr(text), group));
      counters->addWidget(value);
    }
    counters->addStretch(1);
    // The counters take grid row 3 across five columns; column 4 absorbs spare width.
    grid->addLayout(counters, 3, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    threads->addWidget(group);
    connect(start_[size_t(t)], &QPushButton::clicked, this, [this, t] {
      presenter_.ForgetStart(t);
      Command([t](LinkSession& s) { return StartThread(s, t); });
    });
    connect(stop_[size_t(t)], &QPushButton::clicked, this, [this, t] {
      presenter_.ForgetStop(t);
      Command([t](LinkSession& s) { return StopThread(s, t); });
    });
  }
  top->addLayout(threads);
  layout->addLayout(top);

  // Whole-controller buttons and the feed rate.
  auto* row = new QHBoxLayout();
  pause_ = Button(mt::kPause, MonTr(mt::kPauseTip), Content());
  estop_ = Button(mt::kEmergencyStop, MonTr(mt::kEmergencyStopTip), Content());
  reload_ = Button(mt::kReload, MonTr(mt::kReloadTip), Content());
  reset_ = Button(mt::kReset, MonTr(mt::kResetTip), Content());
  clear_ = Button(mt::kClearCounters, MonTr(mt::kClearTip), Content());
  for (CMyButton* b : {pause_, estop_, reload_, reset_, clear_}) row->addWidget(b);
  row->addSpacing(24);
  row->addWidget(new QLabel(MonTr(mt::kFeedRate), Content()));
  feed_ = new CMyEdit(Content());
  feed_->setFixedWidth(90);
  row->addWidget(feed_);
  up_ = Button(mt::kUp, QString(), Content(), 40);
  down_ = Button(mt::kDown, QString(), Content(), 40);
  row->addWidget(up_);
  row->addWidget(down_);
  row->addStretch(1);
  layout->addLayout(row);

  // The value to send is read from the presenter at click time and copied into the command, so
  // later polls do not change what this click sends.
  connect(pause_, &QPushButton::clicked, this, [this] {
    const bool pause = presenter_.PauseValue();
    Command([pause](LinkSession& s) { return Pause(s, pause); });
  });
  connect(estop_, &QPushButton::clicked, this, [this] {
    const bool stop = presenter_.EmergencyStopValue();
    Command([stop](LinkSession& s) { return EmergencyStop(s, stop); });
  });
  connect(reload_, &QPushButton::clicked, this, &CMonitor_Main::PressReload);
  connect(reset_, &QPushButton::clicked, this, [this] { Command([](LinkSession& s) { return Reset(s); }); });
  connect(clear_, &QPushButton::clicked, this,
          [this] { Command([](LinkSession& s) { return ClearCounters(s); }); });
  // Up and down share the same handlers and differ only in the direction flag.
  for (auto [button, up] : {std::pair{up_, true}, std::pair{down_, false}}) {
    // The binding is copied by an init-capture because structured bindings cannot be captured by
    // name before C++20.
    connect(button, &QPushButton::pressed, this, [this, up = up] {
      presenter_.Ramp().Press(up);
      // A press arms the first tick after kFirstTickMs; RampTick re-arms the single-shot timer
      // while the ramp is held, and release stops it.
      ramp_.start(FeedRateRamp::kFirstTickMs);
    });
    connect(button, &QPushButton::released, this, [this] {
      presenter_.Ramp().Release();
      ramp_.stop();
    });
  }
  ramp_.setSingleShot(true);
  connect(&ramp_, &QTimer::timeout, this, &CMonitor_Main::RampTick);
  connect(feed_, &QLineEdit::textChanged, this, &CMonitor_Main::FeedRateTyped);
  // Polling leaves the field alone while it has the focus; afterwards it shows the polled rate again.
  connect(feed_, &QLineEdit::editingFinished, this, [this] { ShowCell({MainCell::kFeedRate, 0}); });

  // The scope.
  std::vector<std::string> names;
  for (int axis = 0; axis < presenter_.Axes(); ++axis) names.push_back(presenter_.AxisName(axis));
  // The scope gets every axis name and the labels of axes 0 and 1.
  scope_ = new MonitorScope(names, {presenter_.AxisLabel(0), presenter_.AxisLabel(1)}, *context.messages, Content());
  layout->addWidget(scope_, 1);

  // Scope sample times are measured from this start.
  clock_.start();
  ShowsPolledValues({table_, pieces_[0], piece_time_[0], run_time_[0], pieces_[1], piece_time_[1], run_time_[1]});
}

void CMonitor_Main::Shown() {
  presenter_.Shown();
  CheckLinkOnShow(context_, this);
  // The column fit waits on a zero-delay timer, so it runs only after the events already queued
  // when the page is shown.
  QTimer::singleShot(0, this, [this] { FitColumns(table_); });
}

// Stopping the timer and releasing the ramp here ends any hold, so a button still down when the
// page hides does not keep ramping.
void CMonitor_Main::Hidden() {
  scope_->MarkGap();  // no samples while the page is hidden
  ramp_.stop();
  presenter_.Ramp().Release();
}

void CMonitor_Main::Poll() {
  // The read runs on the link worker; the callback applies the result to the presenter and redraws
  // only the cells it reports as changed.
  PollRead<MainPollResult>(ReadMainPoll, [this](const MainPollResult& result) {
    Show(presenter_.Apply(result));
    // A poll that could not read the positions (a lost link among them) breaks the scope's lines.
    if (result.positions_ok) {
      // Sample time is in seconds since the constructor: 2500 ms elapsed gives 2.5.
      scope_->Add(clock_.elapsed() / 1000.0, result.positions, presenter_.PolledFeedRate());
    } else {
      scope_->MarkGap();
    }
  });
}

void CMonitor_Main::Show(const std::vector<MainChange>& changes) {
  for (const MainChange& change : changes) ShowCell(change);
}

// Redraws one cell from the presenter's current state; index is an axis for table cells, a thread
// for per-thread cells, and unused for the pause and emergency-stop buttons.
void CMonitor_Main::ShowCell(const MainChange& change) {
  const int i = change.index;
  switch (change.cell) {
    case MainCell::kPosition:
      SetCellText(table_, i, kPositionColumn, QString::fromStdString(presenter_.PositionText(i)));
      break;
    case MainCell::kAxisBits:
      // Each of the three lamp columns has its text cleared and its icon set red when the
      // presenter's bit for that column's picture is on, off otherwise.
      for (int c = 0; c < 3; ++c) {
        SetCellText(table_, i, kPositiveColumn + c, QString());
        const bool on = presenter_.AxisBit(i, kPictureOfColumn[c]);
        table_->item(i, kPositiveColumn + c)->setIcon(LampIcon(on ? Lamp::kRed : Lamp::kOff));
      }
      break;
    case MainCell::kCoordinate:
      // The coordinate text goes in the extra last row, at index Axes().
      SetCellText(table_, presenter_.Axes(), kPositionColumn, MonTr(presenter_.CoordinateText()));
      break;
    case MainCell::kStart: start_[size_t(i)]->SetSelected(presenter_.StartPressed(i)); break;
    case MainCell::kStop: stop_[size_t(i)]->SetSelected(presenter_.StopPressed(i)); break;
    case MainCell::kPause: pause_->setText(MonTr(presenter_.PauseText())); break;
    case MainCell::kEmergencyStop: estop_->setText(MonTr(presenter_.EmergencyStopText())); break;
    case MainCell::kProgram:
      // Highlights the button whose index equals the presenter's selected program for this thread
      // and clears the rest.
      for (int p = 0; p < kStartPrograms; ++p) programs_[size_t(i)][size_t(p)]->SetSelected(p == presenter_.SelectedProgram(i));
      break;
    case MainCell::kPieces: pieces_[size_t(i)]->setText(QString::fromStdString(presenter_.PiecesText(i))); break;
    case MainCell::kPieceTime: piece_time_[size_t(i)]->setText(QString::fromStdString(presenter_.PieceTimeText(i))); break;
    case MainCell::kRunTime: run_time_[size_t(i)]->setText(QString::fromStdString(presenter_.RunTimeText(i))); break;
    case MainCell::kFeedRate:
    {
      if (feed_->hasFocus()) break;  // the user is typing: polling does not overwrite the field
      const QString text = QString::fromStdString(presenter_.FeedRateText());
      if (feed_->text() == text) break;  // no change signal would clear the poll's mark
      // The mark must come before setText: the textChanged it emits reaches FeedRateTyped, which
      // asks the ramp whether a typed change is sent.
      presenter_.Ramp().PollWritesField();
      feed_->setText(text);
      break;
    }
  }
}

// Polling stops, the reload is queued, then an empty job is queued behind it; when that empty job
// ends, polling restarts after kReloadPauseMs (1000 ms), only if the page is still visible.
// Without a link, polling stays stopped.
void CMonitor_Main::PressReload() {
  StopPolling();
  Command([](LinkSession& s) { return Reload(s); });
  // The reload's own exchange finishes before the poll restarts: the restart is queued behind it.
  LinkClient* link = context_.link;
  if (!link) return;
  link->Run(this, [](LinkSession&) {}, [this] {
    QTimer::singleShot(kReloadPauseMs, this, [this] {
      if (isVisible()) StartPolling();
    });
  });
}

// The ramp computes the next rate from the polled one; a true result sends it, narrowed to float.
void CMonitor_Main::RampTick() {
  double next = 0;
  if (presenter_.Ramp().Tick(presenter_.PolledFeedRate(), next)) {
    const float rate = float(next);
    Command([rate](LinkSession& s) { return SetFeedRate(s, rate); });
  }
  // While the button stays held the single-shot timer is re-armed, so ticks repeat every kRepeatMs
  // until release.
  if (presenter_.Ramp().Held()) ramp_.start(FeedRateRamp::kRepeatMs);
}

// Runs on every text change, including those ShowCell makes; the ramp decides whether this one is
// sent, and text TypedRate cannot parse sends nothing.
void CMonitor_Main::FeedRateTyped() {
  if (!presenter_.Ramp().TypedChangeSends()) return;
  double value = 0;
  if (!FeedRateRamp::TypedRate(feed_->text().toStdString(), value)) return;
  const float rate = float(value);
  Command([rate](LinkSession& s) { return SetFeedRate(s, rate); });
}

}  // namespace zel
