/*
 * Builds the program editor page's widgets and keeps them in step with an EditPage presenter,
 * which holds the line list, paging, selection, clipboard, history and palette state. User input
 * from buttons, keyboard shortcuts, list clicks, the wheel, arrow keys and the preview becomes
 * presenter calls. Most of these paths end in Refresh, which redraws rows, selection, status, page
 * field, information box, button states and palette from the presenter. The page is also the
 * presenter's host: it answers with message boxes, the instruction and extension dialogs, deferred
 * repeat entry and the workspace's modified flag. EnvironmentOf lets the presenter read the
 * workspace and link through lambdas that hold references to them.
 */
#include "ui/editor/ced_edit.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelection>
#include <QWheelEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/instruction_text.h"
#include "ext/ext_edit.h"
#include "link/connection.h"
#include "services/program_check.h"
#include "services/program_preview.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/instruction_text_names.h"
#include "settings/system_settings.h"
#include "ui/editor/instruction_dialog.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/preview/path_preview_view.h"
#include "ui/styled_controls.h"

namespace zel {

namespace texts = edit_page_texts;

namespace {

constexpr int kListFontPixels = 24;
// Fixed width of the line number column; RefreshRows also subtracts it from the viewport width to
// see whether the text column still fits.
constexpr int kNumberColumnWidth = 80;
// Padding added to each text's measured width when deciding how wide the text column must be.
constexpr int kTextMargin = 16;
constexpr int kPaletteRows = 4;
constexpr int kPaletteColumns = 5;
// Each whole wheel notch of 120 angle units moves the selection by this many lines.
constexpr long kWheelLines = 3;  // lines per wheel notch

// Both overloads translate in the same context, so labels, messages and presenter texts share one
// translation table.
QString Tr(const std::string& text) { return QCoreApplication::translate("zel::editor", text.c_str()); }
QString Tr(const char* text) { return QCoreApplication::translate("zel::editor", text); }

// The name the open program is compiled under for its path; a program not yet saved has none and
// takes a stand-in.
std::string CompiledName(const Workspace& ws) {
  return ws.Program().name.empty() ? std::string("_preview_") : ws.Program().name;
}

// Every lambda holds a reference to ws, so the workspace must outlive the EditPage. The link may
// be null, in which case the defaults carry no axis pulse positions.
EditPageEnvironment EnvironmentOf(Workspace& ws, LinkClient* link) {
  EditPageEnvironment env;
  // Builds a new vector from the system's shown ids on each call, so a settings change appears at
  // the next palette refresh.
  env.palette = [&ws] {
    const auto& shown = ws.System().showID;
    return std::vector<uint16_t>(shown.begin(), shown.end());
  };
  env.chosen_model = [&ws] { return ws.System().devType; };
  env.instruction_name = [&ws](int type) { return ws.Names().InstructionName(type); };
  env.model_name = [](int32_t model) { return ModelName(uint32_t(model)); };
  // Text names follow the model passed in, not the open program's model, so a line can be shown
  // for another model.
  env.short_text = [&ws](const InstructionRecord& r, int32_t model) { return ShortText(r, TextNamesOf(ws, model)); };
  env.describe = [&ws](const InstructionRecord& r, int32_t model) {
    return DescribeInstruction(r, TextNamesOf(ws, model));
  };
  env.defaults = [&ws, link] {
    RecordDefaultsContext context;
    context.inter_vel1 = ws.Factory().vel.interVel1;
    // Only the distance factors of the first two axes are passed.
    context.arc_distance_factors = {{ws.Factory().usua.axis[0].distF, ws.Factory().usua.axis[1].distF}};
    if (link != nullptr) context.last_axis_pulses = link->Session().LastAxisPulsePositions();
    return context;
  };
  // Compiles the given lines under the open program's model to find where the path stands just
  // before line. On failure it returns false and leaves at untouched; otherwise the engine axis
  // positions are copied to the front of at.
  env.path_end_before = [&ws](const std::vector<InstructionRecord>& lines, int line, std::array<double, 16>& at) {
    ProgramData program;
    program.model = ws.Program().model;
    program.records = lines;
    std::array<double, kEngineAxes> position{};
    if (!PathEndBefore(SnapshotPreviewInput(ws), CompiledName(ws), program, line, position)) return false;
    std::copy(position.begin(), position.end(), at.begin());
    return true;
  };
  return env;
}

}  // namespace

CED_Edit::CED_Edit(PageContext& context, const QString& label, QWidget* parent, DialogRunner dialogs)
    : CMyDlg(parent), context_(context), dialogs_(std::move(dialogs)) {
  // With no runner passed in, editing a line opens the instruction dialogs with this page as
  // parent.
  if (!dialogs_) {
    dialogs_ = [this](InstructionRecord& record, std::string& comment, int line) {
      return RunInstructionDialog(context_, this, record, comment, line);
    };
  }
  setObjectName(QStringLiteral("CED_Edit"));
  setAccessibleName(label);
  EditPageHost& host = *this;
  // The presenter is made before any widget, so it exists by the time any connected signal can
  // fire. It works on the workspace's program directly and calls back through EditPageHost.
  presenter_ = std::make_unique<EditPage>(context.workspace->Program(), host, EnvironmentOf(*context.workspace, context.link));
  SetDesignedSize(QSize(960, 600));

  auto* page = new QVBoxLayout(Content());
  page->setContentsMargins(12, 8, 12, 8);
  page->setSpacing(6);
  status_ = new QLabel(Content());
  status_->setFont(SongFont(18, QFont::Bold));
  page->addWidget(status_);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(10);
  // Two columns, line number and instruction text. Rows are created by UpdateLinesPerPage, one per
  // line that fits, and are reused page after page.
  list_ = new QTableWidget(0, 2, Content());
  list_->setFont(SongFont(kListFontPixels));
  list_->setHorizontalHeaderLabels({Tr(texts::kLineColumn), Tr(texts::kInstructionColumn)});
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The page's selection (one line, or a range from the anchor) is drawn by the page, never by clicks.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  // The list never scrolls itself: paging and the wheel go through the presenter, so the rows
  // always show exactly one page.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setColumnWidth(0, kNumberColumnWidth);
  // Row height is the font height plus 8 pixels; UpdateLinesPerPage divides the viewport height by
  // this value.
  list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(list_->font()).height() + 8);
  list_->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgb(250,250,250); color: rgb(3,78,141); gridline-color: rgb(180,200,220);"
      " selection-background-color: rgb(3,78,141); selection-color: rgb(250,240,0); }"
      "QHeaderView::section { background: rgb(3,113,181); color: rgb(250,240,0); border: 1px solid rgb(250,250,250);"
      " padding: 2px; font-size: 18px; }"));
  // The viewport filter sees resizes and wheel turns, and the list filter sees key presses;
  // eventFilter handles both.
  list_->viewport()->installEventFilter(this);
  list_->installEventFilter(this);
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    // A double click on a row that maps to no line (past the last line) does nothing; otherwise
    // the line is selected and opened for editing.
    if (presenter_->Lines().RowLine(row) == ProgramLines::kNone) return;
    presenter_->SelectRow(row);
    presenter_->Edit();
    Refresh();
  });
  middle->addWidget(list_, 1);
  Workspace& ws = *context.workspace;
  // The preview compiles on demand. Each job snapshots the build input when it is made and holds
  // it in a shared pointer so the job stays copyable; the settings lambda reads the axes of the
  // open program's model on each call.
  preview_ = new PathPreviewView(
      ws.Program(),
      [&ws](ProgramData program) -> PreviewPane::CompileJob {
        const std::string name = CompiledName(ws);
        return [input = std::make_shared<BuildInput>(SnapshotPreviewInput(ws)), name,
                program = std::move(program)](BuildMessageSink& sink, PreviewImage& image) {
          return CompileProgramPreview(*input, name, program, sink, image);
        };
      },
      [&ws] { return PreviewSettingsOf(ws.Factory(), ws.Models().Axes(uint32_t(ws.Program().model))); }, context.link, Content());
  preview_->hide();
  // Clicks in the preview and timeline moves jump to that line without extending the selection.
  auto go_to_line = [this](int line) {
    presenter_->MoveTo(size_t(line), false);
    Refresh();
  };
  connect(preview_, &PathPreviewView::LineClicked, this, go_to_line);
  connect(preview_, &PathPreviewView::MomentLineChanged, this, go_to_line);
  middle->addWidget(preview_, 1);

  auto* side = new QVBoxLayout();
  side->setSpacing(6);
  info_ = new QPlainTextEdit(Content());
  info_->setReadOnly(true);
  info_->setFont(SongFont(15));
  info_->setMinimumWidth(260);
  side->addWidget(info_, 1);
  auto* buttons = new QGridLayout();
  buttons->setSpacing(6);
  const char* line_buttons[] = {texts::kEdit, texts::kAppend, texts::kInsert, texts::kDelete,
                                texts::kPreviousPage, texts::kNextPage};
  // Six line buttons in three rows of two: i / 2 gives the row and i % 2 the column.
  for (size_t i = 0; i < std::size(line_buttons); ++i)
    buttons->addWidget(AddButton(line_buttons[i], Content()), int(i / 2), int(i % 2));
  auto* go = new QHBoxLayout();
  page_field_ = new QLineEdit(Content());
  // A page number, or a line number: "120行", "行120", ":120".
  page_field_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("(:|%1)?-?[0-9]{0,6}%1?").arg(QString::fromUtf8(texts::kLineMark))), page_field_));
  page_field_->setFixedWidth(90);
  page_count_ = new QLabel(Content());
  go->addWidget(AddButton(texts::kGoToPage, Content()));
  go->addWidget(page_field_);
  go->addWidget(page_count_);
  go->addStretch();
  const char* history_buttons[] = {texts::kUndo, texts::kRedo, texts::kCut, texts::kCopy, texts::kPaste};
  auto* history = new QGridLayout();
  history->setSpacing(6);
  for (size_t i = 0; i < std::size(history_buttons); ++i)
    history->addWidget(AddButton(history_buttons[i], Content()), 0, int(i));
  auto* find = new QHBoxLayout();
  find_field_ = new QLineEdit(Content());
  find_field_->setPlaceholderText(Tr("指令名称或备注"));
  find->addWidget(find_field_, 1);
  find->addWidget(AddButton(texts::kFind, Content()));
  find->addWidget(AddButton(preview_pane_texts::kTitle, Content()));
  side->addLayout(buttons);
  side->addLayout(go);
  side->addLayout(history);
  side->addLayout(find);
  middle->addLayout(side);
  page->addLayout(middle, 1);

  auto* palette_row = new QHBoxLayout();
  palette_row->setSpacing(6);
  palette_row->addWidget(AddButton(texts::kPaletteForward, Content()));
  auto* grid = new QGridLayout();
  grid->setSpacing(4);
  for (int i = 0; i < kPaletteButtons; ++i) {
    // Palette buttons are not made by AddButton, so Button never finds them; each reaches the
    // presenter by its index through PaletteClick.
    auto* b = new CMyButton(QString(), Content());
    b->setFixedHeight(34);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A palette page with fewer buttons keeps the palette's height, so the list keeps its rows.
    policy.setRetainSizeWhenHidden(true);
    b->setSizePolicy(policy);
    connect(b, &CMyButton::clicked, this, [this, i] {
      presenter_->PaletteClick(i);
      Refresh();
    });
    // Index i fills rows left to right: i = 7 lands in row 1, column 2.
    grid->addWidget(b, i / kPaletteColumns, i % kPaletteColumns);
    palette_.push_back(b);
  }
  static_assert(kPaletteRows * kPaletteColumns == kPaletteButtons, "the palette is four rows of five");
  palette_row->addLayout(grid, 1);
  palette_row->addWidget(AddButton(texts::kPaletteBack, Content()));
  page->addLayout(palette_row);

  // Buttons are looked up by their untranslated label, so every AddButton call must come before
  // these connections.
  auto connect_button = [this](const char* text, auto action) {
    connect(Button(text), &CMyButton::clicked, this, action);
  };
  connect_button(texts::kEdit, [this] { Run(&EditPage::Edit); });
  connect_button(texts::kAppend, [this] { Run(&EditPage::Append); });
  connect_button(texts::kInsert, [this] { Run(&EditPage::Insert); });
  connect_button(texts::kDelete, [this] { Run(&EditPage::Delete); });
  connect_button(texts::kPreviousPage, [this] { Run(&EditPage::PreviousPage); });
  connect_button(texts::kNextPage, [this] { Run(&EditPage::NextPage); });
  connect_button(texts::kUndo, [this] { Run(&EditPage::Undo); });
  connect_button(texts::kRedo, [this] { Run(&EditPage::Redo); });
  connect_button(texts::kCut, [this] { Run(&EditPage::Cut); });
  connect_button(texts::kCopy, [this] { Run(&EditPage::Copy); });
  connect_button(texts::kPaste, [this] { Run(&EditPage::Paste); });
  connect_button(texts::kGoToPage, [this] {
    // GoToPage returns the text the field should show. It is set after Refresh because Refresh
    // writes the current page number into the same field.
    const QString field = QString::fromStdString(presenter_->GoToPage(page_field_->text().toStdString()));
    Refresh();
    page_field_->setText(field);
  });
  connect_button(texts::kFind, [this] {
    presenter_->Find(find_field_->text().toStdString());
    Refresh();
  });
  connect_button(preview_pane_texts::kTitle, [this] {
    // Showing or hiding the preview changes the list's width; Refresh then pushes the program and
    // the selected line to the preview.
    preview_->setVisible(!preview_->isVisible());
    Refresh();
  });
  // Return in either field clicks that field's button, so both paths run the same handler.
  connect(find_field_, &QLineEdit::returnPressed, Button(texts::kFind), &CMyButton::click);
  connect(page_field_, &QLineEdit::returnPressed, Button(texts::kGoToPage), &CMyButton::click);
  page_field_->setToolTip(Tr("输入页码跳到该页；输入行号（如 120行 或 :120）跳到该行"));
  page_field_->setAccessibleName(Tr("页码或行号"));
  find_field_->setAccessibleName(Tr("查找"));
  // AddShortcuts writes tooltips onto existing buttons, so it runs only after the line, history
  // and find buttons have been made.
  AddShortcuts();
  // Palette paging changes only the palette, so only the palette is redrawn.
  connect_button(texts::kPaletteForward, [this] {
    presenter_->PaletteForward();
    RefreshPalette();
  });
  connect_button(texts::kPaletteBack, [this] {
    presenter_->PaletteBack();
    RefreshPalette();
  });
}

CED_Edit::~CED_Edit() = default;

CMyButton* CED_Edit::AddButton(const char* text, QWidget* parent) {
  // Registered under its untranslated label for Button. The width is the translated text's width
  // plus 24 pixels, and at least 64.
  auto* b = new CMyButton(Tr(text), parent);
  b->setFixedHeight(34);
  b->setMinimumWidth(std::max(64, QFontMetrics(b->font()).horizontalAdvance(b->text()) + 24));
  buttons_.emplace_back(text, b);
  return b;
}

CMyButton* CED_Edit::Button(const char* text) const {
  // Compares label contents, not pointers, so any string with the same text matches. An unknown
  // label gives null.
  for (const auto& [label, button] : buttons_)
    if (std::string(label) == text) return button;
  return nullptr;
}

QString CED_Edit::OpenProgramName() const { return QString::fromStdString(context_.workspace->Program().name); }

void CED_Edit::InitPage() {
  // FirstInit runs before the row count is set, and Refresh runs last, so the rows show the
  // presenter's state at the current page size.
  presenter_->FirstInit();
  UpdateLinesPerPage();
  Refresh();
}

void CED_Edit::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // The presenter is told first, then the row count is checked against the now-laid-out viewport
  // before redrawing.
  presenter_->Shown();
  UpdateLinesPerPage();
  Refresh();
}

void CED_Edit::resizeEvent(QResizeEvent* event) {
  CMyDlg::resizeEvent(event);
  // Redraws only when the number of rows that fit has changed.
  if (UpdateLinesPerPage()) Refresh();
}

// As many rows as fit the list with room for two more, at least one. True when the count changed.
bool CED_Edit::UpdateLinesPerPage() {
  const int row_height = list_->verticalHeader()->defaultSectionSize();
  const int client = list_->viewport()->height();
  // With 36-pixel rows and a 500-pixel viewport: (500 - 72) / 36 = 11, plus 1 gives 12 rows, or
  // 432 pixels. The table's row count is also compared, so it is reset if it falls out of step
  // with the presenter.
  const int rows = std::max(1, (client - 2 * row_height) / row_height + 1);
  if (rows == presenter_->Lines().LinesPerPage() && list_->rowCount() == rows) return false;
  presenter_->Lines().SetLinesPerPage(rows);
  list_->setRowCount(rows);
  return true;
}

void CED_Edit::Refresh() {
  RefreshRows();
  const bool modified = context_.workspace->Dirty().IsSet(Dirty::kProgramModified);
  // A star after the status text marks an unsaved program.
  status_->setText(Tr(presenter_->StatusText()) + (modified ? QStringLiteral("*") : QString()));
  page_count_->setText(Tr(presenter_->PageCountText()));
  const ProgramLines& lines = presenter_->Lines();
  // With no lines the page field keeps its text; otherwise it shows the 1-based page number.
  if (lines.Count() > 0) page_field_->setText(QString::number(lines.CurrentPage() + 1));
  // The text is laid out anew only when it changed: the timeline moves the selection many times a second.
  const QString info = QString::fromStdString(presenter_->InfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (info != shown_info_) {
    shown_info_ = info;
    info_->setPlainText(info);
  }
  // Undo, redo and paste are disabled when the presenter has nothing for them to act on.
  Button(texts::kUndo)->setEnabled(lines.CanUndo());
  Button(texts::kRedo)->setEnabled(lines.CanRedo());
  Button(texts::kPaste)->setEnabled(presenter_->HasClipboard());
  RefreshPalette();
  // On every refresh the preview is told the program may have changed, and it follows the selected
  // line.
  preview_->ProgramTouched();
  preview_->SetSelectedLine(int(lines.SelectedLine()));
}

void CED_Edit::RefreshRows() {
  // Fills each row's two cells from the presenter. Items are created only when missing and text is
  // set only when it differs; the highlighted selection is then rebuilt.
  const int rows = list_->rowCount();
  const QFontMetrics metrics(list_->font());
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 2; ++column) {
      if (!list_->item(row, column)) {
        auto* item = new QTableWidgetItem();
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        list_->setItem(row, column, item);
      }
    }
    const QString number = QString::fromStdString(presenter_->RowNumberText(row));
    const QString text = QString::fromStdString(presenter_->RowText(row));
    if (list_->item(row, 0)->text() != number) list_->item(row, 0)->setText(number);
    if (list_->item(row, 1)->text() != text) list_->item(row, 1)->setText(text);
    // widest_text_ keeps the widest text measured in any refresh, so the text column keeps that
    // width after wide lines scroll out of view.
    widest_text_ = std::max(widest_text_, metrics.horizontalAdvance(text) + kTextMargin);
  }
  // The text column stretches while the widest text fits beside the number column; past that it
  // takes a fixed width of widest_text_.
  list_->horizontalHeader()->setStretchLastSection(widest_text_ <= list_->viewport()->width() - kNumberColumnWidth);
  if (!list_->horizontalHeader()->stretchLastSection()) list_->setColumnWidth(1, widest_text_);
  // The whole selection: the rows of this page from the anchor to the selected line.
  QSignalBlocker block(list_);
  QItemSelection selection;
  size_t first = 0, count = 0;
  const ProgramLines& lines = presenter_->Lines();
  if (presenter_->SelectedRange(first, count)) {
    for (int row = 0; row < rows; ++row) {
      const long line = lines.RowLine(row);
      if (line != ProgramLines::kNone && size_t(line) >= first && size_t(line) < first + count)
        selection.select(list_->model()->index(row, 0), list_->model()->index(row, 1));
    }
  }
  // ClearAndSelect drops any earlier highlight, so an empty selection clears the list.
  list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const int selected = lines.SelectedRow();
  // The current index follows the selected row without changing the highlight, and only when
  // SelectedRow is not negative.
  if (selected >= 0) list_->selectionModel()->setCurrentIndex(list_->model()->index(selected, 0), QItemSelectionModel::NoUpdate);
}

void CED_Edit::RefreshPalette() {
  // With 20 palette buttons and 7 entries, buttons 7 to 19 are hidden, while their size policy
  // keeps their space.
  const std::vector<PaletteButton> buttons = presenter_->PaletteButtons();
  for (size_t i = 0; i < palette_.size(); ++i) {
    const bool used = i < buttons.size();
    palette_[i]->setVisible(used);
    if (!used) continue;
    palette_[i]->setText(Tr(buttons[i].label));
    palette_[i]->setToolTip(Tr(buttons[i].tooltip));
  }
}

void CED_Edit::RowClicked(int row) {
  // Shift-click extends the selection from the anchor to the clicked row; a plain click selects
  // only that row.
  if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
    presenter_->ExtendSelection(row);
  else
    presenter_->SelectRow(row);
  Refresh();
}

void CED_Edit::Run(bool (EditPage::*action)()) {
  ((*presenter_).*action)();
  Refresh();
}

void CED_Edit::AddShortcuts() {
  // Each shortcut is tied to a button whose tooltip gets the key text. Find focuses and selects
  // the search field rather than searching.
  struct Row {
    QKeySequence keys;
    const char* button;  // the button it stands for, whose tooltip names the keys
    std::function<void()> run;
  };
  const Row rows[] = {
      {QKeySequence::Undo, texts::kUndo, [this] { Run(&EditPage::Undo); }},
      {QKeySequence::Redo, texts::kRedo, [this] { Run(&EditPage::Redo); }},
      {QKeySequence::Cut, texts::kCut, [this] { Run(&EditPage::Cut); }},
      {QKeySequence::Copy, texts::kCopy, [this] { Run(&EditPage::Copy); }},
      {QKeySequence::Paste, texts::kPaste, [this] { Run(&EditPage::Paste); }},
      {QKeySequence::Find, texts::kFind, [this] { find_field_->setFocus(Qt::ShortcutFocusReason); find_field_->selectAll(); }},
      {QKeySequence::Delete, texts::kDelete, [this] { Run(&EditPage::Delete); }},
      {QKeySequence(Qt::Key_Insert), texts::kInsert, [this] { Run(&EditPage::Insert); }},
  };
  for (const Row& row : rows) {
    auto* action = new QAction(this);
    action->setShortcut(row.keys);
    // The page's keys work wherever the focus is on the page; a field keeps its own editing keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, row.run);
    addAction(action);
    shortcuts_.push_back(action);
    CMyButton* button = Button(row.button);
    // The tooltip becomes the translated label followed by the key sequence in the platform's own
    // notation, in parentheses.
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), row.keys.toString(QKeySequence::NativeText)));
  }
}

void CED_Edit::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc never close or change the page.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) return;
  CMyDlg::keyPressEvent(event);
}

// The list's own keys: the arrows move the selection across pages, Shift extends it, the clipboard and
// history keys reach the page.
bool CED_Edit::eventFilter(QObject* watched, QEvent* event) {
  // When a viewport resize keeps the same row count, only the rows are redrawn, because column
  // stretching depends on the viewport width.
  if (watched == list_->viewport() && event->type() == QEvent::Resize) {
    if (UpdateLinesPerPage())
      Refresh();
    else
      RefreshRows();
  }
  if (watched == list_->viewport() && event->type() == QEvent::Wheel) {
    // Whole lines per notch, as a desktop list turns; the page follows the selection.
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Angle units add up across events: three 40-unit touchpad steps make one notch. A turn of
    // -240 gives notches = -2 and moves 6 lines forward. Integer division truncates toward zero,
    // so a remainder keeps its sign.
    wheel_rest_ += wheel->angleDelta().y();
    const int notches = wheel_rest_ / 120;
    wheel_rest_ -= notches * 120;
    if (notches != 0) {
      presenter_->Scroll(-long(notches) * kWheelLines, false);
      Refresh();
    }
    // The wheel event is always consumed, so the table never scrolls by itself.
    return true;
  }
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const ProgramLines& lines = presenter_->Lines();
    // Page keys step by the lines on one page. Home and End step by the whole line count, which
    // reaches at least to either end from any line.
    const long page = lines.LinesPerPage();
    const long all = long(lines.Count());
    long step = 0;
    switch (key->key()) {
      case Qt::Key_Up: step = -1; break;
      case Qt::Key_Down: step = 1; break;
      case Qt::Key_PageUp: step = -page; break;
      case Qt::Key_PageDown: step = page; break;
      case Qt::Key_Home: step = -all; break;
      case Qt::Key_End: step = all; break;
      // Enter on the list opens the selected line and is consumed, so it never reaches
      // keyPressEvent.
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Run(&EditPage::Edit);
        return true;
      default: break;
    }
    if (step != 0) {
      // With Shift held, the move extends the selection from the anchor.
      presenter_->Scroll(step, key->modifiers() & Qt::ShiftModifier);
      Refresh();
      return true;
    }
  }
  // Other keys, such as Left and Right, go on to the base filter.
  return CMyDlg::eventFilter(watched, event);
}

// Presenter messages are translated here before display.
void CED_Edit::Show(const std::string& text) { context_.messages->Show(this, Tr(text)); }

bool CED_Edit::Ask(const std::string& text) { return context_.messages->Ask(this, Tr(text)); }

bool CED_Edit::EditInstruction(InstructionRecord& record, std::string& comment, int line) {
  // Returns the runner's answer, from the built-in dialogs or from the runner passed to the
  // constructor.
  return dialogs_(record, comment, line);
}

EditResult CED_Edit::EditExtension(InstructionRecord& record, ExtensionData& data) {
  return EditExtensionLine(context_.workspace->Extensions(), ExtensionAxisCountOf(context_), record, data);
}

void CED_Edit::PostRepeat(const InstructionRecord& filled) {
  // After the dialog has closed and the row shows the new line, the next dialog opens.
  QTimer::singleShot(0, this, [this, filled] {
    presenter_->RepeatEntry(filled);
    Refresh();
  });
}

// Undone back to the state of its file, the program is unmodified again.
void CED_Edit::SetModified() {
  // Refresh reads this flag to add the star to the status.
  context_.workspace->Dirty().Set(Dirty::kProgramModified, !presenter_->Lines().IsClean());
}

}  // namespace zel
