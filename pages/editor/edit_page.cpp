/*
 * Sits between the editor view and the open program: it turns the state of `ProgramLines` into the
 * page's texts, pages through the palette, and sends each edit through the host's dialogs. The
 * selected line lives in `ProgramLines`, while `anchor_` marks the other end of a selection of
 * several lines; `Changed()` and most moves drop it. A palette click builds a fresh record with
 * defaults and passes it to `EditWith`. For an ordinary instruction, `EditWith` then advances the
 * selection and asks the host to post a repeat, which comes back as `RepeatEntry` and calls
 * `EditWith` again. Cut, copy and paste go through a clipboard that can be shared between pages
 * and records the lines' origin.
 */
#include "pages/editor/edit_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/translation.h"

namespace zel {

namespace texts = edit_page_texts;

namespace {

// Translates the format before filling it in. Output longer than 511 bytes is cut off by
// `snprintf`, and string arguments must be passed as `c_str()`.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, Tr(format), args...);
  return buffer;
}

}  // namespace

EditPage::EditPage(OpenProgram& program, EditPageHost& host, EditPageEnvironment env)
    : program_(program), host_(host), env_(std::move(env)) {}

// The row's line number is formatted with "%03d", so 7 shows as "007".
std::string EditPage::RowNumberText(int row) const { return Format(texts::kRowNumber, int(program_.lines.RowNumber(row))); }

std::string EditPage::RowText(int row) const {
  const long line = program_.lines.RowLine(row);
  // A row past the last line has no line and shows nothing.
  if (line == ProgramLines::kNone) return std::string();
  const InstructionRecord& record = program_.lines.Line(size_t(line)).record;
  return record.Type() == code::kEmpty ? std::string() : env_.short_text(record, program_.model);
}

std::string EditPage::StatusText() const {
  // A model below 1 means none is chosen, so the status shows the "none" text.
  const std::string model = program_.model < 1 ? Tr(texts::kNone) : env_.model_name(program_.model);
  const std::string name = program_.name.empty() ? Tr(texts::kNone) : program_.name;
  return Format(texts::kStatus, model.c_str(), name.c_str());
}

std::string EditPage::PageCountText() const { return Format(texts::kPageCount, program_.lines.PageCount()); }

std::string EditPage::InfoText() const {
  const long line = program_.lines.SelectedLine();
  if (line == ProgramLines::kNone) return std::string();
  const ProgramLine& l = program_.lines.Line(size_t(line));
  std::string text = env_.describe(l.record, program_.model);
  // The comment follows the description under its remark heading and ends with CRLF.
  if (!l.attachment.comment.empty()) text += texts::kRemark + l.attachment.comment + "\r\n";
  return text;
}

void EditPage::SetProgram(const std::string& name, int32_t model) {
  program_.name = name;
  program_.model = model;
}

// Acts only while the program has no model: it takes the device dialog's model with an empty name,
// or asks the user to choose one first.
void EditPage::FirstInit() {
  if (program_.model >= 1) return;
  const int32_t chosen = env_.chosen_model();
  if (chosen >= 1)
    SetProgram(std::string(), chosen);
  else
    host_.Show(texts::kChooseModelFirst);
}

void EditPage::Shown() {
  palette_ = env_.palette();
  // Counts every nonzero entry in the list, including any that come after a 0. Paging uses this
  // count.
  palette_count_ = size_t(std::count_if(palette_.begin(), palette_.end(), [](uint16_t t) { return t != 0; }));
  palette_page_ = 0;
  // A program that has both a model and a name is left as it is.
  if (program_.model >= 1 && !program_.name.empty()) return;
  const int32_t chosen = env_.chosen_model();
  // Otherwise, when the program or the device dialog has a model, the program takes the chosen
  // model and an empty name.
  if (program_.model >= 1 || chosen >= 1) SetProgram(std::string(), chosen);
}

std::vector<PaletteButton> EditPage::PaletteButtons() const {
  std::vector<PaletteButton> buttons;
  // Page p starts at entry p × 20 and stops at a 0 entry, at the end of the list or after 20
  // buttons. With 25 types, page 1 shows entries 20 to 24.
  for (size_t i = size_t(palette_page_) * kPaletteButtons;
       i < palette_.size() && buttons.size() < size_t(kPaletteButtons) && palette_[i] != 0; ++i) {
    PaletteButton b;
    b.type = palette_[i];
    b.label = env_.instruction_name(b.type);
    b.tooltip = Format(texts::kTooltip, b.label.c_str());
    buttons.push_back(std::move(b));
  }
  return buttons;
}

void EditPage::PaletteForward() {
  // Wraps to page 0 when the next page would start at or past the count. With 40 types, page 0
  // goes to 1 (20 < 40), and page 1 goes back to 0 (40 is not below 40).
  palette_page_ = size_t(palette_page_ + 1) * kPaletteButtons < palette_count_ ? palette_page_ + 1 : 0;
}

void EditPage::PaletteBack() {
  if (palette_page_ > 0)
    --palette_page_;
  else
    palette_page_ = palette_count_ == 0 ? 0 : int((palette_count_ - 1) / kPaletteButtons);
}

void EditPage::PaletteClick(int button) {
  const std::vector<PaletteButton> buttons = PaletteButtons();
  // `button` indexes the buttons of the current page, not the whole palette.
  if (button < 0 || size_t(button) >= buttons.size()) return;
  const int type = buttons[size_t(button)].type;
  if (program_.model < 1) {
    const int32_t chosen = env_.chosen_model();
    if (chosen < 1) {
      host_.Show(texts::kChooseModelFirst);
      return;
    }
    SetProgram(std::string(), chosen);
  }
  ProgramLines& lines = program_.lines;
  // An empty program gets a first line, and that line is selected, so the instruction has
  // somewhere to go.
  if (lines.Count() == 0) {
    lines.Append();
    lines.SelectRow(0);
    Changed();
  }
  if (lines.SelectedRow() < 0) return;
  const long line = lines.SelectedLine();
  // The selected row lies past the last line, so no instruction can be placed there.
  if (line == ProgramLines::kNone) {
    host_.Show(Format(texts::kCannotAddAt, int(lines.RowNumber(lines.SelectedRow()))));
    return;
  }
  // Replacing a line that holds an instruction needs the user's consent; the line number is shown
  // 1-based.
  if (!lines.Line(size_t(line)).IsEmpty() && !host_.Ask(Format(texts::kAskReplace, int(line + 1)))) return;
  InstructionRecord fresh(type);
  ApplyDefaults(fresh, env_.defaults());
  StartWherePathIs(fresh);
  EditWith(&fresh);
}

void EditPage::StartWherePathIs(InstructionRecord& record) const {
  const long line = program_.lines.SelectedLine();
  std::array<double, 16> at{};
  // Only arcs are changed, and only when a line is selected and the callback reports a position.
  // Otherwise the record keeps its defaults.
  if (record.Type() != code::kArc || line == ProgramLines::kNone || !env_.path_end_before ||
      !env_.path_end_before(program_.lines.Records(), int(line), at))
    return;
  const int64_t first = record.Int(Field::kArcFirstAxis), second = record.Int(Field::kArcSecondAxis);
  // The start point takes the path position of each of the arc's axes. For example, first axis 2
  // puts `at[2]` into `kArcStartX`. Axis numbers outside 0 to 15 are skipped.
  if (first >= 0 && first < 16) record.SetReal(Field::kArcStartX, at[size_t(first)]);
  if (second >= 0 && second < 16) record.SetReal(Field::kArcStartY, at[size_t(second)]);
}

void EditPage::SelectRow(int row) {
  program_.lines.SelectRow(row);
  // A plain click starts a new one-line selection.
  anchor_ = ProgramLines::kNone;
}

void EditPage::ExtendSelection(int row) {
  const long before = program_.lines.SelectedLine();
  // The line that was selected before the shift-click becomes the anchor, unless an anchor is
  // already set.
  if (anchor_ == ProgramLines::kNone) anchor_ = before;
  program_.lines.SelectRow(row);
  // A click past the last line selects nothing, so the anchor is dropped too.
  if (program_.lines.SelectedLine() == ProgramLines::kNone) anchor_ = ProgramLines::kNone;
}

void EditPage::MoveTo(size_t line, bool extend) {
  const long before = program_.lines.SelectedLine();
  // When the line cannot be shown, both the selection and the anchor stay as they were.
  if (!program_.lines.ShowLine(line)) return;
  if (!extend)
    anchor_ = ProgramLines::kNone;
  else if (anchor_ == ProgramLines::kNone)
    anchor_ = before;
}

bool EditPage::Edit() { return EditWith(nullptr); }

bool EditPage::EditWith(const InstructionRecord* fresh) {
  ProgramLines& lines = program_.lines;
  if (lines.SelectedRow() < 0) return false;
  const long index = lines.SelectedLine();
  // With `fresh` null, the selected line's own instruction is edited, so an empty line has nothing
  // to edit. With `fresh` set, the new record goes onto the line, even an empty one.
  if (index == ProgramLines::kNone || (!fresh && lines.Line(size_t(index)).IsEmpty())) {
    host_.Show(texts::kNothingToEdit);
    return false;
  }
  const ProgramLine& current = lines.Line(size_t(index));
  const int type = fresh ? fresh->Type() : current.record.Type();
  // The dialogs work on copies, so a cancel or failure returns before `ReplaceLine` and leaves the
  // line untouched.
  ProgramLine edited = current;
  if (IsExtensionCode(type)) {
    InstructionRecord record = fresh ? *fresh : current.record;
    // A new extension instruction starts with empty extension data; an edit starts from the line's
    // own data.
    ExtensionData data = fresh ? ExtensionData() : current.attachment.extension;
    switch (host_.EditExtension(record, data)) {
      case EditResult::kOk: break;
      case EditResult::kNotRegistered: host_.Show(texts::kExtNotRegistered); return false;
      case EditResult::kLibraryFailed: host_.Show(texts::kExtLibraryFailed); return false;
      case EditResult::kInitFailed: host_.Show(texts::kExtInitFailed); return false;
      case EditResult::kCancelled: return false;
    }
    // A new extension instruction replaces the line entirely, its comment included.
    if (fresh) edited.attachment = LineAttachment();
    edited.record = record;
    SetLineExtension(edited.attachment, std::move(data));
  } else {
    InstructionRecord record = fresh ? *fresh : current.record;
    // The line's comment goes to the dialog even when a new ordinary instruction replaces it, so
    // the comment survives unless the dialog changes it.
    std::string comment = current.attachment.comment;
    if (!host_.EditInstruction(record, comment, int(index))) return false;
    edited.record = record;
    edited.attachment.comment = comment;
  }
  lines.ReplaceLine(size_t(index), edited);
  if (fresh && !IsExtensionCode(type)) {
    AdvanceSelection();
    const long next = lines.SelectedLine();
    // Nothing follows the end of a program: its dialog does not open again for the next line.
    if (type != code::kProgramEnd && next != ProgramLines::kNone && next != index && lines.Line(size_t(next)).IsEmpty())
      host_.PostRepeat(edited.record);
  }
  Changed();
  return true;
}

void EditPage::AdvanceSelection() {
  ProgramLines& lines = program_.lines;
  const long index = lines.SelectedLine();
  if (index == ProgramLines::kNone) return;
  // On the last line, a new empty line is appended to move onto. If the last line is itself empty,
  // the selection stays there.
  if (size_t(index) + 1 == lines.Count()) {
    if (lines.Line(size_t(index)).IsEmpty()) return;
    lines.Append();
  }
  lines.ShowLine(size_t(index) + 1);
}

void EditPage::RepeatEntry(const InstructionRecord& filled) {
  InstructionRecord fresh(filled.Type());
  ApplyDefaults(fresh, env_.defaults());
  // The header comes from the type's defaults, while everything from `kRecordBodyOffset` on is
  // copied from the filled record. The new instruction therefore starts with the values just
  // entered.
  std::copy(filled.Bytes().begin() + kRecordBodyOffset, filled.Bytes().end(), fresh.Bytes().begin() + kRecordBodyOffset);
  // An arc entered after an arc goes on from where the path then stands, on the axes just used.
  StartWherePathIs(fresh);
  EditWith(&fresh);
}

bool EditPage::Append() {
  // Returns false without marking a change when `ProgramLines` refuses.
  if (!program_.lines.Append()) return false;
  Changed();
  return true;
}

bool EditPage::Insert() {
  if (!program_.lines.InsertBeforeSelected()) return false;
  Changed();
  return true;
}

bool EditPage::Delete() {
  ProgramLines& lines = program_.lines;
  const long index = lines.SelectedLine();
  if (index == ProgramLines::kNone) return false;
  // An empty line is deleted without asking; a filled line needs the user's consent.
  if (!lines.Line(size_t(index)).IsEmpty() && !host_.Ask(Format(texts::kAskDelete, int(index + 1)))) return false;
  lines.DeleteSelected();
  Changed();
  // References that pointed into the deleted line are reported after the deletion.
  ReportStrandedReferences();
  return true;
}

void EditPage::ReportStrandedReferences() {
  const std::vector<std::string>& stranded = program_.lines.StrandedReferences();
  if (stranded.empty()) return;
  std::string text;
  // All stranded references are shown in one message, joined by newlines.
  for (const std::string& line : stranded) text += (text.empty() ? "" : "\n") + line;
  host_.Show(text);
}

bool EditPage::PreviousPage() {
  // Turning a page drops the anchor, so a range selection ends there.
  anchor_ = ProgramLines::kNone;
  return program_.lines.PreviousPage();
}

bool EditPage::NextPage() {
  anchor_ = ProgramLines::kNone;
  return program_.lines.NextPage();
}

std::string EditPage::GoToPage(const std::string& field) {
  anchor_ = ProgramLines::kNone;
  // A line number: "120行", "行120" or ":120". Its page is shown with the line selected; a number
  // past the end selects the last line.
  const std::string line_mark = texts::kLineMark;
  std::string text = field;
  bool line = false;
  // The checks run in order: a leading ':', then a trailing mark, then a leading mark. The size
  // check makes the mark alone fall through to the prefix branch; it leaves empty text, which
  // reads as 0.
  if (!text.empty() && text.front() == ':') {
    text.erase(0, 1);
    line = true;
  } else if (text.size() > line_mark.size() && text.compare(text.size() - line_mark.size(), line_mark.size(), line_mark) == 0) {
    text.erase(text.size() - line_mark.size());
    line = true;
  } else if (text.compare(0, line_mark.size(), line_mark) == 0) {
    text.erase(0, line_mark.size());
    line = true;
  }
  // The field takes digits; what does not read as a number is page 1, like 0.
  const long typed = std::strtol(text.c_str(), nullptr, 10);
  ProgramLines& lines = program_.lines;
  if (line && lines.Count() > 0) {
    // The line number is clamped to 1 through the line count. For example, "120行" in a 50-line
    // program selects the last line, index 49.
    lines.ShowLine(size_t(std::clamp(typed, 1L, long(lines.Count())) - 1));
    // When the program has no lines, a line number falls through to `GoToPage` below and is read
    // as a page number.
    return std::to_string(lines.CurrentPage() + 1);
  }
  return std::to_string(lines.GoToPage(typed));
}

void EditPage::Scroll(long step, bool extend) {
  const ProgramLines& lines = program_.lines;
  if (lines.Count() == 0) return;
  long from = lines.SelectedLine();
  if (from == ProgramLines::kNone) from = long(lines.CurrentPage()) * lines.LinesPerPage();
  MoveTo(size_t(std::clamp(from + step, 0L, long(lines.Count()) - 1)), extend);
}

bool EditPage::Undo() {
  if (!program_.lines.Undo()) return false;
  // Undo and redo can shift line indices, so the anchor is dropped.
  anchor_ = ProgramLines::kNone;
  Changed();
  return true;
}

bool EditPage::Redo() {
  if (!program_.lines.Redo()) return false;
  anchor_ = ProgramLines::kNone;
  Changed();
  return true;
}

bool EditPage::SelectedRange(size_t& first, size_t& count) const {
  const long selected = program_.lines.SelectedLine();
  if (selected == ProgramLines::kNone) return false;
  const long anchor = anchor_ != ProgramLines::kNone && size_t(anchor_) < program_.lines.Count() ? anchor_ : selected;
  first = size_t(std::min(anchor, selected));
  count = size_t(std::max(anchor, selected)) - first + 1;
  return true;
}

void EditPage::Take(size_t first, size_t count, bool cut) {
  *clipboard_ = {program_.lines.CopyLines(first, count, cut), long(first), &program_, program_.name};
}

bool EditPage::Copy() {
  size_t first = 0, count = 0;
  if (!SelectedRange(first, count)) return false;
  Take(first, count, false);
  return true;
}

bool EditPage::Cut() {
  size_t first = 0, count = 0;
  if (!SelectedRange(first, count)) return false;
  // The lines are taken first, with `cut` set, and then removed from the program.
  Take(first, count, true);
  program_.lines.RemoveLines(first, count);
  anchor_ = ProgramLines::kNone;
  Changed();
  ReportStrandedReferences();
  return true;
}

bool EditPage::Paste() {
  const std::vector<ProgramLine>& lines = clipboard_->lines;
  if (lines.empty()) return false;
  const long selected = program_.lines.SelectedLine();
  // Without a selected line, the lines go after the last line.
  const size_t at = selected == ProgramLines::kNone ? program_.lines.Count() : size_t(selected);
  // A paste that would go past `kProgramLinesMax` lines is refused as a whole.
  if (program_.lines.Count() + lines.size() > size_t(kProgramLinesMax)) return false;
  // The same object under a different name counts as another program, so the pasted block is told
  // it came from elsewhere.
  const bool same_program = clipboard_->program == &program_ && clipboard_->name == program_.name;
  program_.lines.InsertLines(at, lines, clipboard_->origin, same_program);
  anchor_ = ProgramLines::kNone;
  Changed();
  return true;
}

bool EditPage::Find(const std::string& text) {
  // The search starts from the selected line and matches instructions by their display names.
  const long found = program_.lines.Find(text, program_.lines.SelectedLine(),
                                         [this](const InstructionRecord& r) { return env_.instruction_name(r.Type()); });
  if (found == ProgramLines::kNone) {
    host_.Show(Format(texts::kNotFound, text.c_str()));
    return false;
  }
  anchor_ = ProgramLines::kNone;
  program_.lines.ShowLine(size_t(found));
  return true;
}

void EditPage::Changed() {
  // Every change drops the anchor and marks the program modified.
  anchor_ = ProgramLines::kNone;
  host_.SetModified();
}

}  // namespace zel
