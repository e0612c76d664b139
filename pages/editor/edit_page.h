#pragma once
// The program editor page "编程" without its window: the open program's lines in pages of rows, the
// palette of instruction buttons, editing a line through its instruction dialog (or an extension
// library's), appending, inserting and deleting lines, turning pages, repeat entry of the instruction
// just taken from the palette; beyond that undo and redo, cut, copy and paste of lines within and
// between programs, and search. The view shows what this says and passes the user's input here.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/instruction_record.h"
#include "core/program_lines.h"
#include "ext/ext_edit.h"

namespace zel {

namespace edit_page_texts {
inline constexpr char kPageTitle[] = "编程";
inline constexpr char kLineColumn[] = "行号";
inline constexpr char kInstructionColumn[] = "指令";
inline constexpr char kEdit[] = "编辑指令";
inline constexpr char kAppend[] = "新建指令";
inline constexpr char kInsert[] = "插入新行";
inline constexpr char kDelete[] = "删除指令";
inline constexpr char kPreviousPage[] = "上一页";
inline constexpr char kNextPage[] = "下一页";
inline constexpr char kGoToPage[] = "跳到指定页";
// What marks a number typed in the page field as a line number ("120行", "行120"); ":120" too.
inline constexpr char kLineMark[] = "行";
inline constexpr char kPaletteForward[] = "《";
inline constexpr char kPaletteBack[] = "》";
inline constexpr char kPageCount[] = "/%d页";
inline constexpr char kRowNumber[] = "%03d";
inline constexpr char kStatus[] = "控制器型号：%s  当前程序名：%s";
inline constexpr char kNone[] = "无";
inline constexpr char kRemark[] = "备注：\r\n";
inline constexpr char kTooltip[] = "增加 %s 指令";
inline constexpr char kNothingToEdit[] = "选择的行无指令可编辑";
inline constexpr char kCannotAddAt[] = "不能在第%d行增加新指令！";
inline constexpr char kAskReplace[] = "是否替换第%d行的指令？";
inline constexpr char kAskDelete[] = "是否删除第%d行指令？";
inline constexpr char kChooseModelFirst[] = "请先在【设备】界面中选择控制器型号！";
inline constexpr char kExtNotRegistered[] = "此指令没有对应的函数库，请重新在系统设置中增加此指令！";
inline constexpr char kExtLibraryFailed[] = "此指令的函数库错误！";
inline constexpr char kExtInitFailed[] = "初始化指令失败！";
// Beyond the page as it was: history, clipboard and search.
inline constexpr char kUndo[] = "撤销";
inline constexpr char kRedo[] = "重做";
inline constexpr char kCut[] = "剪切";
inline constexpr char kCopy[] = "复制";
inline constexpr char kPaste[] = "粘贴";
inline constexpr char kFind[] = "查找";
inline constexpr char kNotFound[] = "没有找到“%s”！";
inline constexpr char kNoDialogYet[] = "“%1”指令的编辑对话框尚未提供，暂时无法编辑此指令。";
}  // namespace edit_page_texts

inline constexpr int kPaletteButtons = 20;

// What the page asks of its window.
class EditPageHost {
 public:
  virtual ~EditPageHost() = default;
  virtual void Show(const std::string& text) = 0;
  virtual bool Ask(const std::string& text) = 0;
  // The instruction dialog on a copy of the record, for the 0-based line; false when cancelled.
  // `comment` comes in as the line's comment and goes out as the dialog's.
  virtual bool EditInstruction(InstructionRecord& record, std::string& comment, int line) = 0;
  // The extension library's own dialog.
  virtual EditResult EditExtension(InstructionRecord& record, ExtensionData& data) = 0;
  // Queues repeat entry with the line just filled; the view calls RepeatEntry() when it comes round.
  virtual void PostRepeat(const InstructionRecord& filled) = 0;
  // The program differs from its file now.
  virtual void SetModified() = 0;
};

// What the page reads from the workspace.
struct EditPageEnvironment {
  // The instruction selection list of the system settings (types, 0 ends the list).
  std::function<std::vector<uint16_t>()> palette;
  // The controller model chosen in the device dialog (below 1: none).
  std::function<int32_t()> chosen_model;
  // Display names: an instruction's (extension codes by the registry) and a model's.
  std::function<std::string(int type)> instruction_name;
  std::function<std::string(int32_t model)> model_name;
  // Texts of a record for a program of the model: the list's short text, the description.
  std::function<std::string(const InstructionRecord&, int32_t model)> short_text;
  std::function<std::string(const InstructionRecord&, int32_t model)> describe;
  // What a new record's defaults depend on.
  std::function<RecordDefaultsContext()> defaults;
  // Where the path of `lines` stands when it comes to line `line` (user units per axis): the end of
  // the move before it, found by running the lines as the path preview does. False when nothing moved
  // before the line; a new arc then starts at the controller's position. None: always false.
  std::function<bool(const std::vector<InstructionRecord>& lines, int line, std::array<double, 16>& position)>
      path_end_before;
};

struct PaletteButton {
  int type = 0;
  std::string label;
  std::string tooltip;
};

class EditPage {
 public:
  EditPage(OpenProgram& program, EditPageHost& host, EditPageEnvironment env);

  OpenProgram& Program() { return program_; }
  ProgramLines& Lines() { return program_.lines; }

  // Texts of the page.
  std::string RowNumberText(int row) const;
  std::string RowText(int row) const;  // empty for an empty line or a row past the end
  std::string StatusText() const;
  std::string PageCountText() const;
  std::string InfoText() const;

  // The page is made (first initialisation) and shown.
  void FirstInit();
  void Shown();
  // Sets the program's name and model (the status label follows).
  void SetProgram(const std::string& name, int32_t model);

  // Palette.
  std::vector<PaletteButton> PaletteButtons() const;
  int PalettePage() const { return palette_page_; }
  int PaletteCount() const { return int(palette_count_); }
  void PaletteForward();  // "《"
  void PaletteBack();     // "》"
  void PaletteClick(int button);

  // Buttons beside the list. Each returns true when the rows changed.
  void SelectRow(int row);
  // Shift-click: the selection runs from the anchor line to this row's.
  void ExtendSelection(int row);
  // The arrow keys: the line becomes selected (its page shown); with `extend` the selection runs from
  // the anchor to it.
  void MoveTo(size_t line, bool extend);
  bool Edit();
  void RepeatEntry(const InstructionRecord& filled);
  bool Append();
  bool Insert();
  // Delete and cut keep every line reference on its instruction; references into the removed lines
  // are shown, one line each, and left for the user to fix.
  bool Delete();
  bool PreviousPage();
  bool NextPage();
  // "跳到指定页" with the field's text: a page number, or a line number written "120行", "行120" or
  // ":120"; returns the field's new text (the page shown).
  std::string GoToPage(const std::string& field);
  // The wheel and the paging keys: the selection moves `step` lines (kept within the program), the
  // page following it; with `extend` the selection runs from the anchor.
  void Scroll(long step, bool extend);

  // History, clipboard, search.
  bool Undo();
  bool Redo();
  // Lines of the selection: from the anchor to the selected line (one line without an anchor).
  bool SelectedRange(size_t& first, size_t& count) const;
  bool Copy();
  bool Cut();
  // Puts the clipboard's lines before the selected line (after the last line without one).
  bool Paste();
  bool HasClipboard() const { return !clipboard_->lines.empty(); }
  // The next line after the selected one whose instruction name or comment holds the text.
  bool Find(const std::string& text);

  // The clipboard is shared by the pages of one editor, so lines go between programs. It knows where
  // its lines came from, so a pasted block's references among its own lines go to its copy.
  struct Clipboard {
    std::vector<ProgramLine> lines;
    long origin = ProgramLines::kNone;  // the first line's index in the program it came from
    const OpenProgram* program = nullptr;
    std::string name;  // that program's name then
  };
  void ShareClipboard(std::shared_ptr<Clipboard> clipboard) { clipboard_ = std::move(clipboard); }

 private:
  bool EditWith(const InstructionRecord* fresh);
  // A new arc for the selected line starts where the path of the lines before it ends.
  void StartWherePathIs(InstructionRecord& record) const;
  void AdvanceSelection();
  void Changed();
  void ReportStrandedReferences();
  void Take(size_t first, size_t count, bool cut);

  OpenProgram& program_;
  EditPageHost& host_;
  EditPageEnvironment env_;
  std::vector<uint16_t> palette_;
  size_t palette_count_ = 0;
  int palette_page_ = 0;
  long anchor_ = ProgramLines::kNone;
  std::shared_ptr<Clipboard> clipboard_ = std::make_shared<Clipboard>();
};

}  // namespace zel
