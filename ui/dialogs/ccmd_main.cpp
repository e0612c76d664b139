/*
 * Runs the instruction edit dialog. The constructor builds an InstructionHost from the workspace
 * and the controller counts, then lays out the axis position table, the hand-wheel lists, the jog
 * button, the coordinate list, the comment and the editor view for the record's type, and starts a
 * poll timer. Each controller exchange is queued with context_.link->Run under this dialog. Its
 * completion lambda checks finished_ before it touches any widget. Finish ends the session: it
 * stops the poll, drops the dialog's queued jobs and queues a hand-wheel release owned by the
 * link. EditInstruction runs the dialog modally and copies the confirmed record and comment back.
 */
#include "ui/dialogs/ccmd_main.h"

#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/program_file.h"
#include "link/commands.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/model_counts.h"
#include "ui/choosers/choosers.h"
#include "ui/choosers/model_in_use.h"
#include "ui/choosers/popup_jog.h"
#include "ui/dialogs/editor_views.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"
#include "ui/qt_text.h"

namespace zel {

namespace {

// What the editors read, from the page context.
EditorEnvironment EnvironmentOf(PageContext& context) {
  // The pointers refer into the workspace, so the environment stays usable only while that
  // workspace lives.
  EditorEnvironment env;
  Workspace& ws = *context.workspace;
  env.factory = &ws.Factory();
  env.system = &ws.System();
  env.follow = &ws.Follow();
  env.registers = &ws.Registers();
  env.names = &ws.Names();
  env.install_folder = ws.Folder();
  const ControllerCounts counts = CountsInUse(context);
  env.axis_count = counts.axes;
  env.analog_inputs = counts.analogInputs;
  env.analog_outputs = counts.analogOutputs;
  env.pwm_outputs = counts.pwmOutputs;
  // The folder is captured by value, so read_program keeps its own copy of the path.
  const std::string folder = ws.Folder();
  env.read_program = [folder](const std::string& name, std::vector<InstructionRecord>& records) {
    ProgramData program;
    // Any result other than kOk returns false and leaves the caller's records untouched.
    if (ReadProgram(folder, name, false, program) != ProgramReadResult::kOk) return false;
    records = std::move(program.records);
    return true;
  };
  return env;
}

}  // namespace

CCMD_Main::CCMD_Main(PageContext& context, const InstructionRecord& record, int line, const std::string& comment,
                     QWidget* parent)
    : QDialog(parent), context_(context) {
  // The positions shown last stay until the next read: the session remembers them.
  if (context_.link != nullptr) memory_.shown_pulses = context_.link->Session().LastAxisPulsePositions();
  // memory_ is filled before the host is built from it, so the host starts from the positions the
  // session last reported.
  host_ = std::make_unique<InstructionHost>(EnvironmentOf(context_), memory_, record, line, comment);
  setWindowTitle(DlgTr("指令编辑"));
  // The look and the font of the pages.
  ApplyPageColours(this);
  {
    // Lists and plain buttons the platform draws get a blue face under their yellow text, as the
    // pages' fields are blue under white; the platform's light face would leave yellow on white.
    QPalette pal = palette();
    // darker(125) divides the brightness by 1.25, which gives a face at 80% of the page
    // background.
    const QColor face = PaletteColour(Colour::PageBackground).darker(125);
    // All three groups are set, so unfocused and disabled controls get the same face.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      pal.setColor(group, QPalette::Button, face);
    setPalette(pal);
  }
  setFont(SongFont(16));

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  instruction_ = new QLabel(DlgTr("当前指令：") + DlgTr(host_->InstructionLabel()), this);
  line_ = new QLabel(DlgTr("指令所在行：") + Utf8(host_->LineLabel()), this);
  top->addWidget(instruction_);
  top->addSpacing(40);
  top->addWidget(line_);
  top->addStretch(1);
  outer->addLayout(top);

  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  auto* left = new QVBoxLayout;
  body->addLayout(left);
  // The position rows and the hand-wheel axis list both use this count, so index k means axis k in
  // both.
  const int axes = host_->AxisCount();
  positions_ = new QTableWidget(axes, 2, this);
  positions_->setObjectName("positions");
  positions_->setHorizontalHeaderLabels({DlgTr("轴名称"), DlgTr("位置")});
  positions_->verticalHeader()->hide();
  positions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  positions_->setFocusPolicy(Qt::NoFocus);  // shown only: Tab goes to the fields
  positions_->setColumnWidth(0, 90);
  positions_->setColumnWidth(1, 120);
  // The fixed width is the two column widths plus 4 px for the frame.
  positions_->setFixedWidth(90 + 120 + 4);
  for (int k = 0; k < axes; ++k) {
    positions_->setItem(k, 0, new QTableWidgetItem(Utf8(AxisName(host_->Env(), k))));
    positions_->setItem(k, 1, new QTableWidgetItem(Utf8(host_->PositionText(k))));
  }
  left->addWidget(positions_, 1);

  auto* wheel = new QGroupBox(DlgTr("使用手轮"), this);
  auto* wheel_grid = new QGridLayout(wheel);
  wheel_axis_ = new QComboBox(wheel);
  for (int k = 0; k < axes; ++k) wheel_axis_->addItem(Utf8(AxisName(host_->Env(), k)));
  wheel_ratio_ = new QComboBox(wheel);
  wheel_ratio_->addItems(ListItems(InstructionHost::RatioEntries()));
  wheel_grid->addWidget(new QLabel(DlgTr("选择轴："), wheel), 0, 0);
  wheel_grid->addWidget(wheel_axis_, 0, 1);
  wheel_grid->addWidget(new QLabel(DlgTr("选择倍率："), wheel), 1, 0);
  wheel_grid->addWidget(wheel_ratio_, 1, 1);
  left->addWidget(wheel);
  // activated fires only for user picks, so the programmatic setCurrentIndex calls in
  // ShowHandwheel never send a selection back.
  connect(wheel_axis_, QOverload<int>::of(&QComboBox::activated), this, [this] { ChooseHandwheel(); });
  connect(wheel_ratio_, QOverload<int>::of(&QComboBox::activated), this, [this] { ChooseHandwheel(); });

  auto* jog = new CMyButton(DlgTr("使用点动控制轴运动"), this);
  jog->setAutoDefault(false);
  connect(jog, &QPushButton::clicked, this, [this] {
    CPopup_Jog popup(context_, this);
    popup.exec();
  });
  left->addWidget(jog);

  left->addWidget(new QLabel(DlgTr("当前坐标系："), this));
  coordinate_ = new QComboBox(this);
  coordinate_->addItems(ListItems(host_->CoordinateEntries()));
  // The entry index is passed as it stands; ChooseCoordinate treats entry 0 as no system and entry
  // k as system k-1.
  connect(coordinate_, QOverload<int>::of(&QComboBox::activated), this, [this](int entry) { ChooseCoordinate(entry); });
  left->addWidget(coordinate_);

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  right->addWidget(new QLabel(DlgTr("备注："), this));
  comment_ = new QPlainTextEdit(this);
  comment_->setObjectName("comment");
  comment_->setFixedHeight(60);
  right->addWidget(comment_);
  // With no editor for this type, the right side holds only the comment and a stretch.
  if (InstructionEditor* editor = host_->Editor()) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    view_ = MakeEditorView(context_, *editor, host_->Record().Type(), scroll);
    scroll->setWidget(view_);
    right->addWidget(scroll, 1);
  } else {
    right->addStretch(1);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  confirm_ = new CMyButton(DlgTr("确定"), this);
  cancel_ = new CMyButton(DlgTr("取消"), this);
  confirm_->setObjectName(QStringLiteral("确定"));
  cancel_->setObjectName(QStringLiteral("取消"));
  for (QPushButton* b : {confirm_, cancel_}) b->setFixedSize(110, 34);
  // Enter confirms (but makes a new line in the comment); Esc cancels.
  confirm_->setDefault(true);
  // Cancel is not an auto-default button, so Enter always goes to confirm.
  cancel_->setAutoDefault(false);
  for (QPushButton* b : {confirm_, cancel_}) buttons->addWidget(b);
  outer->addLayout(buttons);
  connect(confirm_, &QPushButton::clicked, this, &CCMD_Main::ConfirmClicked);
  connect(cancel_, &QPushButton::clicked, this, &CCMD_Main::CancelClicked);

  poll_ = new QTimer(this);
  poll_->setInterval(kHostPollMilliseconds);
  connect(poll_, &QTimer::timeout, this, &CCMD_Main::Poll);
  poll_->start();

  // Axis 0 and ratio 0 are set in the lists, in the host and on the controller, so all three agree
  // before the first poll.
  wheel_axis_->setCurrentIndex(0);
  wheel_ratio_->setCurrentIndex(0);
  host_->ChooseHandwheel(0, 0);
  if (context_.link != nullptr) context_.link->Run(this, [](LinkSession& s) { SelectHandwheel(s, 0, 0); });
  // Entry 0 shows until ReadCoordinate's reply arrives, and it stays if there is no link.
  ShowCoordinate(-1);
  ReadCoordinate();
  comment_->setPlainText(Utf8(host_->Comment()));
  // As large as designed, but never past the screen's free area (1366×768 included).
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  // On a 1366×768 free area the size is min(1100, 1326) by min(680, 708), which is 1100×680. A
  // free height of 700 gives 640 instead.
  resize(std::min(1100, screen.width() - 40), std::min(680, screen.height() - 60));
}

CCMD_Main::~CCMD_Main() {
  // Confirm and reject already call Finish. This call covers a dialog that is destroyed some other
  // way.
  if (!finished_) Finish();
}

void CCMD_Main::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The instruction's own first field, else the comment; never the read-only position table.
  if (!FocusFirstField(view_)) comment_->setFocus(Qt::OtherFocusReason);
}

void CCMD_Main::reject() {
  // Esc and the close box cancel, like "取消".
  if (!finished_) Finish();
  // Finish runs before the base reject closes the dialog.
  QDialog::reject();
}

void CCMD_Main::Poll() {
  LinkClient* link = context_.link;
  // A tick is skipped when there is no link, when it is not connected, or when one of this
  // dialog's jobs is still queued, so reads never pile up.
  if (link == nullptr || !link->Connected() || link->Pending(this) > 0) return;
  struct Reads {
    bool have_pulses = false;
    std::vector<int32_t> pulses;
    bool have_wheel = false;
    std::vector<int32_t> wheel;
  };
  // Shared ownership keeps the results alive across the worker job and the completion, which run
  // separately.
  auto reads = std::make_shared<Reads>();
  link->Run(
      this,
      [reads](LinkSession& s) {
        reads->have_pulses = ReadAxisPulsePositions(s, reads->pulses);
        reads->have_wheel = ReadHandwheel(s, reads->wheel);
      },
      [this, reads] {
        // A completion can still arrive after Finish. Its results are then ignored.
        if (finished_) return;
        // A failed read leaves the display as it was.
        if (reads->have_pulses) ShowPulses(reads->pulses);
        if (reads->have_wheel) ShowHandwheel(reads->wheel);
      });
}

void CCMD_Main::ShowPulses(const std::vector<int32_t>& pulses) {
  // Only the row indices that ApplyPulses returns are rewritten; each must be below the table's
  // AxisCount rows.
  for (int k : host_->ApplyPulses(pulses)) positions_->item(k, 1)->setText(Utf8(host_->PositionText(k)));
}

void CCMD_Main::ShowHandwheel(const std::vector<int32_t>& values) {
  switch (host_->ApplyHandwheel(values)) {
    case HandwheelChange::kNone: return;
    case HandwheelChange::kShowAxis: {
      // A host index past the list clears the selection (-1). The blocker keeps that change from
      // emitting signals.
      QSignalBlocker block(wheel_axis_);
      wheel_axis_->setCurrentIndex(host_->HandwheelAxis() < wheel_axis_->count() ? host_->HandwheelAxis() : -1);
      return;
    }
    case HandwheelChange::kShowRatio: {
      QSignalBlocker block(wheel_ratio_);
      wheel_ratio_->setCurrentIndex(host_->HandwheelRatio() < wheel_ratio_->count() ? host_->HandwheelRatio() : -1);
      return;
    }
    case HandwheelChange::kTeach:
      // The teach key's confirm step takes the same path as the button. Other steps have changed
      // the editor's fields, so the view is redrawn.
      if (host_->TeachStep() == TeachAction::kConfirm) {
        ConfirmClicked();
      } else if (view_ != nullptr) {
        view_->Refresh();
      }
      return;
  }
}

void CCMD_Main::ChooseHandwheel() {
  // Either index can be -1 after ShowHandwheel cleared the list; it is passed on as it stands.
  const int axis = wheel_axis_->currentIndex(), ratio = wheel_ratio_->currentIndex();
  host_->ChooseHandwheel(axis, ratio);
  if (context_.link != nullptr)
    context_.link->Run(this, [axis, ratio](LinkSession& s) { SelectHandwheel(s, axis, ratio); });
}

void CCMD_Main::ChooseCoordinate(int entry) {
  // Entry 0, or no link, puts the list back on current_coordinate_. Entry 2, for example, selects
  // system 1.
  if (entry <= 0 || context_.link == nullptr) return ShowCoordinate(current_coordinate_);
  auto current = std::make_shared<int32_t>(-1);
  context_.link->Run(
      this,
      [entry, current](LinkSession& s) {
        SelectCoordinateSystem(s, entry - 1);
        // The system is read back after it is selected, so the list shows what the controller
        // reports; a failed read shows entry 0.
        if (!ReadCoordinateSystem(s, *current)) *current = -1;
      },
      [this, current] { ShowCoordinate(*current); });
}

void CCMD_Main::ReadCoordinate() {
  if (context_.link == nullptr) return;
  auto current = std::make_shared<int32_t>(-1);
  context_.link->Run(
      this, [current](LinkSession& s) {
        if (!ReadCoordinateSystem(s, *current)) *current = -1;
      },
      [this, current] { ShowCoordinate(*current); });
}

void CCMD_Main::ShowCoordinate(int32_t current) {
  current_coordinate_ = current;
  // -1 maps to entry 0. System 3 maps to entry 4 when the list has more than four entries, and to
  // entry 0 otherwise.
  const int entry = current + 1;
  QSignalBlocker block(coordinate_);
  coordinate_->setCurrentIndex(entry >= 0 && entry < coordinate_->count() ? entry : 0);
}

void CCMD_Main::ConfirmClicked() {
  if (finished_) return;
  const StoreResult stored = host_->Confirm(comment_->toPlainText().toStdString());
  // On refusal the dialog stays open with the message. It appears in the view's box when there is
  // a view, and in the common box otherwise.
  if (!stored.ok) {
    if (view_ != nullptr) {
      view_->ShowMessage(stored.message, stored.title);
    } else {
      context_.messages->Show(this, DlgTr(stored.message));
    }
    return;
  }
  Finish();
  accept();
}

void CCMD_Main::CancelClicked() { reject(); }

void CCMD_Main::Finish() {
  // The flag is set first, so completions still in flight ignore their results.
  finished_ = true;
  poll_->stop();
  LinkClient* link = context_.link;
  if (link == nullptr) return;
  // Drop discards the jobs owned by this dialog. The release job is owned by the link, so it
  // survives the drop and the dialog's destruction; axis -1 releases the wheel and keeps the
  // ratio.
  link->Drop(this);
  // Released after the dialog is gone too: the job belongs to the link, not to the dialog.
  const int ratio = host_->HandwheelRatio();
  link->Run(link, [ratio](LinkSession& s) { SelectHandwheel(s, -1, ratio); });
}

bool EditInstruction(PageContext& context, InstructionRecord& record, std::string& comment, int line,
                     QWidget* parent) {
  // The dialog lives on the stack, and its destructor finishes it if confirm or cancel has not.
  CCMD_Main dialog(context, record, line, comment, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  InstructionRecord result = dialog.Record();
  // The header's attachment reference stays the caller's.
  std::copy_n(record.Bytes().begin() + kRecordReservedOffset, 4, result.Bytes().begin() + kRecordReservedOffset);
  record = result;
  comment = dialog.Comment();
  return true;
}

}  // namespace zel
