/*
 * The debug page's window-thread code builds the program list, the message list and the state
 * table. It turns clicks into DebugPage presenter calls and link jobs, and shows what polls bring
 * back. Enter and leave jobs are owned by worker_owner_ and report through the shared WorkerLines
 * queue. drain_ empties that queue into the message list every 50 ms while such a job runs, and
 * once more when it ends. Pause, stop, run and feed-rate jobs are owned by the page, and their
 * failure text comes back through a shared string to the completion callback. Each poll redraws
 * the state table and then only the parts the presenter's change flags name.
 */
#include "ui/debug/ced_debug.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <ctime>

#include "core/analog_display.h"
#include "core/controller_rules.h"
#include "core/name_tables.h"
#include "link/commands.h"
#include "pages/debug/debug_texts.h"
#include "pages/monitor/analog_monitor.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "ui/choosers/choosers.h"
#include "ui/choosers/model_in_use.h"
#include "ui/debug/debug_popups.h"
#include "ui/debug/debug_view_common.h"
#include "ui/factory/fact_common.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// Program list columns: the number cell also carries the breakpoint dot and the executing arrow
// (see ShowBreakpoint).
constexpr int kProgramNumberColumn = 0;
constexpr int kProgramTextColumn = 1;
// ShowState reads entry b into column kPositiveLimit + b, so bit 3 of the axis status is never
// shown.
constexpr int kAxisStatusBits[] = {0, 1, 2, 4, 5};  // positive limit, negative limit, home, alarm, in position
// State table dots are green for an input, output or axis bit that is on, and grey when it is off.
const QColor kOnColour(0, 230, 0);
const QColor kOffColour(150, 150, 150);
// The executing line: green under white text with an arrow, apart from the yellow selection.
const QColor kExecutingColour(0, 150, 70);
// Red marks a breakpoint's number cell; white is used for every other number cell and for the
// executing line.
const QColor kBreakpointColour(230, 40, 40);
const QColor kLineNumberColour(250, 250, 250);
const QString kDot = QStringLiteral("●");
const QString kArrow = QStringLiteral("▶");

// What one poll asks for besides the page's own reads: a group of watched variables and the analog
// channels, each only while its popup is shown.
struct PollJob {
  // Filled on the link worker and read on the window thread.
  DebugPoll poll;
  // Copied into the job so ShowValues gets the very ids the values were read for.
  std::vector<int> variable_ids;
  std::vector<std::optional<double>> variables;
  // Stays false when analog was not asked for or the read failed; the popup then keeps its last
  // reading.
  bool analog_ok = false;
  AnalogReading analog;
};

// The foreground is set only when the colour differs, so a poll every few milliseconds leaves
// unchanged cells alone.
void SetState(QTableWidget* table, int row, int column, bool on) {
  SetCellText(table, row, column, kDot);
  QTableWidgetItem* item = table->item(row, column);
  const QColor colour = on ? kOnColour : kOffColour;
  if (item->foreground().color() != colour) item->setForeground(colour);
}

}  // namespace

// Called from a worker's sink; the mutex guards lines_ against Take on the window thread.
void WorkerLines::Add(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(line);
}

// Swaps the whole queue out under the lock, so AddLine runs unlocked. Returns the lines in the
// order they were added and leaves the queue empty.
std::vector<std::string> WorkerLines::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> taken;
  taken.swap(lines_);
  return taken;
}

CED_Debug::CED_Debug(PageContext& context, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kFirstPollMs, kNextPollMs}, parent), presenter_(*context.workspace) {
  BuildControls();
  gvar_popup_ = new CPopup_DGvar(context_, this);
  analog_popup_ = new CPopup_DAnalog(context_, this);
  // Single-shot: RampTick restarts it itself with kRepeatMs while the button is held, after
  // RampPressed's first kFirstTickMs.
  ramp_.setSingleShot(true);
  connect(&ramp_, &QTimer::timeout, this, &CED_Debug::RampTick);
  // drain_ runs only from PressStart's start of an enter or leave job until that job's done
  // callback stops it.
  drain_.setInterval(50);
  connect(&drain_, &QTimer::timeout, this, &CED_Debug::DrainWorkerLines);
  // Filled before any poll, so an unconnected page still shows port and axis names and the
  // presenter's button texts.
  FillStateTable();
  ShowFields();
  ShowButtons();
  ShowsPolledValues({state_, current_field_});
}

CED_Debug::~CED_Debug() {
  // A worker still queued for this page has nothing to report to any more.
  if (context_.link) context_.link->Drop(&worker_owner_);
}

// Lays out a designed 1200×700 page: list, details and controls on top (stretch 4), messages and
// the state table below (stretch 6). Then it wires every control.
void CED_Debug::BuildControls() {
  SetDesignedSize(QSize(1200, 700));
  auto* page = new QVBoxLayout(Content());
  page->setContentsMargins(12, 10, 12, 10);
  page->setSpacing(8);

  // Top: the program list, its details, the fields and buttons.
  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  // Two columns: kProgramNumberColumn sized to its text, and kProgramTextColumn taking the rest of
  // the fixed width.
  program_list_ = new QTableWidget(0, 2, Content());
  StyleFactoryList(program_list_);
  program_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  program_list_->setHorizontalHeaderLabels({DebugTr("行号"), DebugTr("指令")});
  program_list_->horizontalHeader()->setSectionResizeMode(kProgramNumberColumn, QHeaderView::ResizeToContents);
  program_list_->horizontalHeader()->setSectionResizeMode(kProgramTextColumn, QHeaderView::Stretch);
  program_list_->setFixedWidth(330);
  top->addWidget(program_list_);

  auto* middle = new QVBoxLayout;
  details_ = new QTextEdit(Content());
  details_->setReadOnly(true);
  details_->setFixedWidth(280);
  ApplyPageColours(details_);
  middle->addWidget(details_, 1);
  breakpoint_ = new CMyButton(DebugTr("断点"), Content());
  breakpoint_->setFixedSize(280, 34);
  breakpoint_->setToolTip(DebugTr("选中行设置或取消断点：执行到结束时停在下一个断点行之前"));
  middle->addWidget(breakpoint_);
  top->addLayout(middle);

  auto* controls = new QGridLayout;
  controls->setHorizontalSpacing(8);
  controls->setVerticalSpacing(6);
  auto label = [this](const char* text) {
    auto* l = new QLabel(DebugTr(text), Content());
    ApplyPageColours(l);
    return l;
  };
  auto field = [this](int width) {
    auto* f = new CMyEdit(Content());
    f->setFixedWidth(width);
    return f;
  };
  auto button = [this](const char* text, int width = 110) {
    auto* b = new CMyButton(DebugTr(text), Content());
    b->setFixedSize(width, 34);
    return b;
  };
  program_name_ = new QLabel(Content());
  ApplyPageColours(program_name_);
  controls->addWidget(label("当前程序"), 0, 0);
  controls->addWidget(program_name_, 0, 1, 1, 2);
  choose_ = button("选择");
  controls->addWidget(choose_, 0, 3);
  start_field_ = field(80);
  end_field_ = field(80);
  current_field_ = field(80);
  // Only ShowFields writes the current line, from the presenter's poll state.
  current_field_->setReadOnly(true);
  controls->addWidget(label("开始行"), 1, 0);
  controls->addWidget(start_field_, 1, 1);
  controls->addWidget(label("结束行"), 1, 2);
  controls->addWidget(end_field_, 1, 3);
  controls->addWidget(label("当前执行的行:"), 2, 0);
  controls->addWidget(current_field_, 2, 1);
  password_ = field(120);
  password_->setEchoMode(QLineEdit::Password);
  // PressStart hands this text to the presenter, which fills the DownloadPassword or refuses.
  password_->setMaxLength(8);
  controls->addWidget(label("下载密码"), 2, 2);
  controls->addWidget(password_, 2, 3);
  feed_rate_ = field(80);
  feed_up_ = button("↑", 40);
  feed_down_ = button("↓", 40);
  auto* feed = new QHBoxLayout;
  feed->addWidget(feed_rate_);
  feed->addWidget(feed_up_);
  feed->addWidget(feed_down_);
  feed->addStretch(1);
  controls->addWidget(label("进给倍率"), 3, 0);
  controls->addLayout(feed, 3, 1, 1, 3);
  start_ = button("启动调试");
  pause_ = button("暂停");
  stop_ = button("急停");
  run_[int(RunButton::kOneLine)] = button("执行一行");
  run_[int(RunButton::kRange)] = button("执行一段");
  run_[int(RunButton::kToEnd)] = button("执行到结束");
  clear_ = button("清空信息");
  variables_ = button("全局变量");
  analog_ = button("模拟量");
  // Checkable so their checked state can mirror the presenter. Each click handler first calls
  // ShowButtons, which undoes the toggle a click alone would make.
  for (CMyButton* b : {start_, pause_, stop_, run_[0], run_[1], run_[2]}) b->setCheckable(true);
  // Rows 4 to 6 of the grid, three per row: start/pause/stop, the three run modes, then
  // clear/variables/analog.
  CMyButton* grid[3][3] = {{start_, pause_, stop_}, {run_[0], run_[1], run_[2]}, {clear_, variables_, analog_}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) controls->addWidget(grid[r][c], 4 + r, c);
  auto* controls_box = new QVBoxLayout;
  controls_box->addLayout(controls);
  controls_box->addStretch(1);
  top->addLayout(controls_box, 1);
  page->addLayout(top, 4);

  // Bottom: the message list and the state table.
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(10);
  messages_ = new QListWidget(Content());
  messages_->setFixedWidth(300);
  ApplyPageColours(messages_);
  messages_->setWordWrap(true);
  bottom->addWidget(messages_);
  // 17 headers in StateColumn order: two input pairs, axis name, position and five status bits,
  // then three output pairs.
  const QStringList headers{DebugTr("端口号"), DebugTr("状态"),   DebugTr("端口号"), DebugTr("状态"), DebugTr("轴名称"),
                            DebugTr("当前位置"), DebugTr("正限位"), DebugTr("负限位"), DebugTr("零点"), DebugTr("报警"),
                            DebugTr("到位"),   DebugTr("端口号"), DebugTr("状态"),   DebugTr("端口号"), DebugTr("状态"),
                            DebugTr("端口号"), DebugTr("状态")};
  // kStateRows rows: 16 rows for ports and axes, and the last row for the coordinate system.
  state_ = new QTableWidget(kStateRows, kStateColumns, Content());
  StyleFactoryList(state_);
  state_->setSelectionMode(QAbstractItemView::NoSelection);
  state_->setHorizontalHeaderLabels(headers);
  state_->setFont(SongFont(13));
  state_->horizontalHeader()->setFont(SongFont(13));
  state_->horizontalHeader()->setMinimumSectionSize(24);
  state_->verticalHeader()->setDefaultSectionSize(19);
  bottom->addWidget(state_, 1);
  page->addLayout(bottom, 6);

  // Only the new row is used; the details follow the current row, also when FillProgram moves it.
  connect(program_list_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowDetails(row); });
  // A double-click and the breakpoint button both toggle in the presenter, then redraw only that
  // row's number cell.
  connect(program_list_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    presenter_.ToggleBreakpoint(size_t(row));
    ShowBreakpoint(row);
  });
  connect(breakpoint_, &QPushButton::clicked, this, [this] {
    const int row = program_list_->currentRow();
    // With no current row (for example, an empty list) nothing is toggled.
    if (row < 0) return;
    presenter_.ToggleBreakpoint(size_t(row));
    ShowBreakpoint(row);
  });
  connect(choose_, &QPushButton::clicked, this, &CED_Debug::Choose);
  connect(start_, &QPushButton::clicked, this, &CED_Debug::PressStart);
  // Pause and emergency stop share PressPause; the flag picks the presenter check and the link
  // command.
  connect(pause_, &QPushButton::clicked, this, [this] { PressPause(false); });
  connect(stop_, &QPushButton::clicked, this, [this] { PressPause(true); });
  for (RunButton b : {RunButton::kOneLine, RunButton::kRange, RunButton::kToEnd})
    connect(run_[int(b)], &QPushButton::clicked, this, [this, b] { PressRun(b); });
  connect(clear_, &QPushButton::clicked, messages_, &QListWidget::clear);
  connect(variables_, &QPushButton::clicked, this, &CED_Debug::OpenVariables);
  connect(analog_, &QPushButton::clicked, this, &CED_Debug::OpenAnalog);
  // A press starts the ramp and a release ends it in the presenter. RampTick stops rescheduling
  // once Held() is false.
  connect(feed_up_, &QPushButton::pressed, this, [this] { RampPressed(true); });
  connect(feed_down_, &QPushButton::pressed, this, [this] { RampPressed(false); });
  for (CMyButton* b : {feed_up_, feed_down_}) connect(b, &QPushButton::released, this, [this] { presenter_.Ramp().Release(); });
  // Every keystroke tells the presenter the field was edited; only Enter or leaving the field
  // sends the rate.
  connect(feed_rate_, &QLineEdit::textChanged, this, [this] { presenter_.FeedRateEdited(); });
  connect(feed_rate_, &QLineEdit::editingFinished, this, &CED_Debug::FeedRateEntered);
}

// ---- The program ----------------------------------------------------------------------------------

QString CED_Debug::LoadedProgramName() const { return QString::fromStdString(presenter_.ProgramName()); }

// The axis count of the model in use goes to the presenter. On failure its line is shown and the
// list on screen is not refilled.
void CED_Debug::LoadProgram(const QString& name) {
  std::string line;
  if (!presenter_.LoadProgram(name.toStdString(), CountsInUse(context_).axes, line)) {
    AddLine(line);
    return;
  }
  FillProgram();
}

// highlighted_ is reset first, so no arrow from the previous program is drawn and Highlight
// repaints from scratch.
void CED_Debug::FillProgram() {
  highlighted_ = -1;
  program_list_->setRowCount(int(presenter_.LineCount()));
  for (int row = 0; row < int(presenter_.LineCount()); ++row) {
    SetCellText(program_list_, row, kProgramTextColumn, Utf8(presenter_.LineText(size_t(row))));
    ShowBreakpoint(row);
  }
  program_name_->setText(Utf8(presenter_.ProgramName()));
  if (presenter_.LineCount() > 0) program_list_->setCurrentCell(0, kProgramTextColumn);
  // Called directly because choosing the cell that is already current emits no currentCellChanged.
  ShowDetails(program_list_->currentRow());
}

void CED_Debug::ShowBreakpoint(int row) {
  if (row < 0 || row >= program_list_->rowCount()) return;
  const bool marked = presenter_.IsBreakpoint(size_t(row));
  const bool executing = row == highlighted_;
  QString number = Utf8(presenter_.LineNumberText(size_t(row)));
  if (marked) number = kDot + QLatin1Char(' ') + number;
  if (executing) number = kArrow + QLatin1Char(' ') + number;
  SetCellText(program_list_, row, kProgramNumberColumn, number);
  // On the green of the executing line the dot is white like the text; its red would not read there.
  program_list_->item(row, kProgramNumberColumn)
      ->setForeground(marked && !executing ? kBreakpointColour : kLineNumberColour);
}

void CED_Debug::ShowDetails(int row) {
  // Row -1 clears the box; the presenter's CRLF line ends become LF for the text edit.
  details_->setPlainText(row < 0 ? QString() : Utf8(presenter_.Details(size_t(row))).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CED_Debug::Choose() {
  // A non-empty refusal from the presenter is shown instead of opening the file chooser.
  const std::string refusal = presenter_.ChooseRefusal();
  if (!refusal.empty()) {
    AddLine(refusal);
    return;
  }
  std::string name;
  if (ChooseFile(context_, this, ChooserFileType::kProgram, FilePurpose::kOpen, name)) LoadProgram(Utf8(name));
}

// ---- Start, leave and the commands ---------------------------------------------------------------

uint32_t CED_Debug::ConnectedModel() const {
  // Returns 0 with no link or no connection; the presenter and ModelHasAnalog take this id.
  return context_.link && context_.link->Connected() ? context_.link->Session().Identity().model_id : 0;
}

void CED_Debug::PressStart() {
  ShowButtons();  // a click toggles the checkable button; its look follows the controller
  if (!context_.link) return;
  DownloadPassword password{};
  std::string line;
  const uint32_t model = ConnectedModel();
  // From the model and the password text the presenter decides to refuse, to leave a running
  // debug, or to enter one.
  const DebugPage::StartAction action = presenter_.PressStart(model, password_->text().toStdString(), password, line);
  if (action == DebugPage::StartAction::kRefused) {
    AddLine(line);
    return;
  }
  // The worker writes through its own copy of the shared_ptr, so lines it reports after the page
  // is gone land in a queue, not in the page.
  auto lines = worker_lines_;
  auto sink = [lines](const std::string& l) { lines->Add(l); };
  // Polling stops for the whole job and is restarted in the done callback only if the page is
  // still visible.
  StopPolling();
  drain_.start();
  if (action == DebugPage::StartAction::kLeave) {
    presenter_.LeaveStarted();
    context_.link->Run(
        &worker_owner_, [sink](LinkSession& s) { LeaveDebug(s, sink); },
        [this] {
          presenter_.LeaveEnded();
          // A last drain picks up lines written after the final timer tick, before drain_ stops.
          DrainWorkerLines();
          drain_.stop();
          if (isVisible()) StartPolling();
        });
    return;
  }
  // Entering clears the old messages; leaving keeps them.
  messages_->clear();
  auto request = std::make_shared<DebugEnterRequest>();
  // The build input is taken now on the window thread, stamped with the current time in seconds
  // cut to 32 bits.
  request->build = DebugBuildInput(*context_.workspace, presenter_.ProgramName(), model, uint32_t(std::time(nullptr)));
  request->password = password;
  request->lines = sink;
  context_.link->Run(
      &worker_owner_, [request](LinkSession& s) { EnterDebug(s, *request); },
      [this] {
        presenter_.EnterEnded();
        DrainWorkerLines();
        drain_.stop();
        if (isVisible()) StartPolling();
      });
}

void CED_Debug::PressPause(bool emergency) {
  ShowButtons();
  bool value = false;
  std::string line;
  // The presenter checks the state and fills in the value to send, or gives the line explaining
  // why not.
  if (!(emergency ? presenter_.PressEmergencyStop(value, line) : presenter_.PressPause(value, line))) {
    AddLine(line);
    return;
  }
  if (!context_.link) return;
  // Owned by the page, not worker_owner_; the failure text travels from the worker to the done
  // callback through this shared string.
  auto failure = std::make_shared<std::string>();
  context_.link->Run(
      this,
      [emergency, value, failure](LinkSession& s) {
        if (!(emergency ? EmergencyStop(s, value) : Pause(s, value))) *failure = FailureText(s);
      },
      [this, failure] {
        if (!failure->empty()) AddLine(*failure);
      });
}

void CED_Debug::PressRun(RunButton button) {
  ShowButtons();
  DebugRunRequest request;
  std::string line;
  // The presenter turns the start and end fields into the request's first, last and mode, or
  // returns the reason it cannot.
  if (!presenter_.PressRun(button, start_field_->text().toStdString(), end_field_->text().toStdString(), request, line)) {
    AddLine(line);
    return;
  }
  if (!context_.link) return;
  auto failure = std::make_shared<std::string>();
  auto ok = std::make_shared<bool>(false);
  context_.link->Run(
      this,
      [request, failure, ok](LinkSession& s) {
        *ok = DebugRun(s, request.first, request.last, request.mode);
        if (!*ok) *failure = FailureText(s);
      },
      [this, button, request, failure, ok] {
        // The presenter gets the outcome even on failure; its own lines follow the failure text.
        const DebugPollChanges changes = presenter_.RunAnswered(button, request, *ok);
        if (!*ok) AddLine(*failure);
        for (const std::string& l : changes.lines) AddLine(l);
        ShowFields();
        ShowButtons();
      });
}

// ---- Feed rate ------------------------------------------------------------------------------------

void CED_Debug::RampPressed(bool up) {
  // The first tick comes after kFirstTickMs; RampTick chains the rest.
  presenter_.Ramp().Press(up);
  ramp_.start(FeedRateRamp::kFirstTickMs);
}

void CED_Debug::RampTick() {
  float value = 0;
  // A value is sent only when the presenter's ramp yields one on this tick.
  if (presenter_.RampTick(value) && context_.link)
    context_.link->Run(this, [value](LinkSession& s) { SetFeedRate(s, value); });
  // Rescheduled only while held, so a release ends the chain at the next tick.
  if (presenter_.Ramp().Held()) ramp_.start(FeedRateRamp::kRepeatMs);
}

void CED_Debug::FeedRateEntered() {
  float value = 0;
  std::string line;
  // A valid entry is sent as the new rate. A refused entry shows the presenter's line, or nothing
  // when that line is empty.
  if (presenter_.FeedRateEntered(feed_rate_->text().toStdString(), value, line)) {
    if (context_.link) context_.link->Run(this, [value](LinkSession& s) { SetFeedRate(s, value); });
  } else if (!line.empty()) {
    AddLine(line);
  }
}

// ---- Popups ---------------------------------------------------------------------------------------

void CED_Debug::OpenVariables() {
  // The same popup is reused; while it is visible, Poll reads its next watched variable group on
  // each round.
  gvar_popup_->show();
  gvar_popup_->raise();
}

void CED_Debug::OpenAnalog() {
  const bool connected = context_.link && context_.link->Connected();
  // When connected, the controller's own model decides whether analog exists. Unconnected, the
  // popup opens and is told whether the model in use has analog.
  if (connected && !ModelHasAnalog(ConnectedModel())) {
    context_.messages->Show(this, DebugTr(debug_text::kNoAnalog), MessageTitle::Notice);
    return;
  }
  analog_popup_->SetAnalogModel(ModelHasAnalog(CountsInUse(context_).model));
  analog_popup_->show();
  analog_popup_->raise();
}

// ---- Polls ----------------------------------------------------------------------------------------

void CED_Debug::Shown() {
  // Refilled on every showing from the model in use and the name tables.
  FillStateTable();
  ShowCoordinate();
  presenter_.ForgetFeedRate();
}

// Releases a held ramp and hides both popups, which also stops their reads, since Poll checks
// isVisible.
void CED_Debug::Hidden() {
  ramp_.stop();
  presenter_.Ramp().Release();
  gvar_popup_->hide();
  analog_popup_->hide();
}

// No polls while entering (Starting) or while the presenter has polling switched off.
bool CED_Debug::MayPoll() const { return !presenter_.Starting() && presenter_.PollingEnabled(); }

void CED_Debug::Poll() {
  // The group and the analog flag are decided here on the window thread and captured by value for
  // the worker lambda.
  std::vector<int> variable_ids;
  if (gvar_popup_->isVisible()) variable_ids = gvar_popup_->Watch().NextGroup();
  const bool read_analog = analog_popup_->isVisible() && ModelHasAnalog(ConnectedModel());
  PollRead<PollJob>(
      [variable_ids, read_analog](LinkSession& s, PollJob& read) {
        PollDebug(s, read.poll);
        read.variable_ids = variable_ids;
        if (!variable_ids.empty()) read.variables = ReadVariableGroup(s, variable_ids);
        if (read_analog) read.analog_ok = ReadAnalogPoll(s, read.analog);
      },
      [this](const PollJob& read) {
        // ApplyPoll reports which parts changed and only those are redrawn. The state table is
        // redrawn on every poll, though SetState only recolours cells that change.
        const DebugPollChanges changes = presenter_.ApplyPoll(read.poll);
        for (const std::string& l : changes.lines) AddLine(l);
        ShowState();
        if (changes.fields) ShowFields();
        if (changes.buttons) ShowButtons();
        if (changes.coordinate) ShowCoordinate();
        if (changes.feed_rate) ShowFeedRate();
        if (!read.variable_ids.empty()) gvar_popup_->ShowValues(read.variable_ids, read.variables);
        if (read.analog_ok) analog_popup_->ShowReading(read.analog);
      });
}

// ---- Showing --------------------------------------------------------------------------------------

void CED_Debug::FillStateTable() {
  // Row r lists inputs r and 16+r, outputs r, 16+r and 32+r, and axis r. With 24 inputs, row 10
  // shows input 10 and leaves the second input pair blank, since 26 is not below 24.
  const ControllerCounts counts = CountsInUse(context_);
  const Workspace& ws = *context_.workspace;
  const NameTables& names = ws.Names();
  const FactorySettings& fs = ws.Factory();
  for (int row = 0; row < kStateRows - 1; ++row) {
    const int in[2] = {row, 16 + row};
    for (int k = 0; k < 2; ++k) {
      const bool shown = in[k] < counts.inputs;
      SetCellText(state_, row, kInPort0 + 2 * k, shown ? Utf8(names.InputName(in[k])) : QString());
      if (!shown) SetCellText(state_, row, kInState0 + 2 * k, QString());
    }
    for (int k = 0; k < 3; ++k) {
      const int out = 16 * k + row;
      const bool shown = out < counts.outputs;
      SetCellText(state_, row, kOutPort0 + 2 * k, shown ? Utf8(names.OutputName(out)) : QString());
      if (!shown) SetCellText(state_, row, kOutState0 + 2 * k, QString());
    }
    const bool axis = row < counts.axes;
    SetCellText(state_, row, kAxisName, axis ? Utf8(fs.usua.axis[size_t(row)].axisName) : QString());
    if (!axis)
      for (int c = kPosition; c <= kInPosition; ++c) SetCellText(state_, row, c, QString());
  }
  SetCellText(state_, kStateRows - 1, kAxisName, DebugTr("坐标系"));
  ShowState();
  // Column fitting is deferred until control returns to the event loop, after the new texts.
  QTimer::singleShot(0, this, [this] { FitColumns(state_); });
}

void CED_Debug::ShowState() {
  const ControllerCounts counts = CountsInUse(context_);
  // Ports past the counts and rows past the axis count keep the blanks FillStateTable wrote.
  for (int row = 0; row < kStateRows - 1; ++row) {
    for (int k = 0; k < 2; ++k)
      if (16 * k + row < counts.inputs) SetState(state_, row, kInState0 + 2 * k, presenter_.InputOn(16 * k + row));
    for (int k = 0; k < 3; ++k)
      if (16 * k + row < counts.outputs) SetState(state_, row, kOutState0 + 2 * k, presenter_.OutputOn(16 * k + row));
    if (row >= counts.axes) continue;
    SetCellText(state_, row, kPosition, Utf8(presenter_.PositionText(row)));
    for (int b = 0; b < 5; ++b) SetState(state_, row, kPositiveLimit + b, presenter_.AxisStatusBit(row, kAxisStatusBits[b]));
  }
}

// The coordinate system text lives in the position cell of the last row.
void CED_Debug::ShowCoordinate() { SetCellText(state_, kStateRows - 1, kPosition, DebugTr(presenter_.CoordinateText())); }

void CED_Debug::ShowFeedRate() {
  const QString text = Utf8(presenter_.FeedRateText());
  // The user's typing is not overwritten; the poll writes the field again once it is left.
  if (text == feed_rate_->text() || feed_rate_->hasFocus()) return;
  // Called before setText, whose textChanged reaches FeedRateEdited.
  presenter_.Ramp().PollWritesField();
  feed_rate_->setText(text);
}

void CED_Debug::ShowFields() {
  // The start line the user typed stays until the controller moves it on.
  if (presenter_.StartLineField() != shown_start_) {
    shown_start_ = presenter_.StartLineField();
    start_field_->setText(Utf8(shown_start_));
  }
  // The current line is rewritten on every call, and the executing row follows the presenter.
  current_field_->setText(Utf8(presenter_.CurrentLineField()));
  Highlight(presenter_.ExecutingLine());
}

void CED_Debug::ShowButtons() {
  // Texts and checked states come only from the presenter. Only the run button whose index equals
  // ActiveRunButton() is checked.
  start_->setText(DebugTr(presenter_.StartButtonText()));
  start_->setChecked(presenter_.DebugActive());
  pause_->setText(DebugTr(presenter_.PauseButtonText()));
  pause_->setChecked(presenter_.Paused());
  stop_->setText(DebugTr(presenter_.EmergencyStopButtonText()));
  stop_->setChecked(presenter_.EmergencyStopped());
  for (int b = 0; b < 3; ++b) run_[b]->setChecked(presenter_.ActiveRunButton() == b);
}

void CED_Debug::Highlight(int row) {
  if (row >= program_list_->rowCount()) row = -1;
  if (row == highlighted_) return;
  auto paint = [this](int r, const QBrush& brush) {
    for (int c = 0; c < program_list_->columnCount(); ++c)
      if (QTableWidgetItem* item = program_list_->item(r, c)) item->setBackground(brush);
  };
  const int before = highlighted_;
  highlighted_ = row;
  // The old row loses its background and is redrawn without the arrow before the new row is
  // painted.
  if (before >= 0) {
    paint(before, QBrush());
    ShowBreakpoint(before);
  }
  if (row < 0) return;
  paint(row, QBrush(kExecutingColour));
  ShowBreakpoint(row);
  // The list follows the controller; the selection stays where the user put it.
  program_list_->scrollToItem(program_list_->item(row, kProgramTextColumn), QAbstractItemView::EnsureVisible);
}

void CED_Debug::AddLine(const std::string& line) {
  // Each line is translated and its trailing CR/LF dropped, then the list scrolls to the newest
  // line.
  QString text = DebugTr(line);
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  messages_->addItem(text);
  messages_->scrollToBottom();
}

void CED_Debug::DrainWorkerLines() {
  // Runs on the window thread, from drain_ and from the enter and leave done callbacks.
  for (const std::string& line : worker_lines_->Take()) AddLine(line);
}

}  // namespace zel
