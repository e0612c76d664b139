#pragma once
// The list and entry field every chooser popup shares: a click on a row copies its text into the
// entry field, typing selects the first row whose text begins with the typed text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zel {

struct ChooserRow {
  std::string text;
  int32_t value = 0;  // what the row stands for: a variable id, a register identifier, a port code
};

// What confirming a chooser gave: it closes with its result, or stays open and shows `message` (empty
// when the user answered a question with "否").
struct ChooserOutcome {
  bool closes = false;
  std::string message;
  static ChooserOutcome Close() { return {true, std::string()}; }
  static ChooserOutcome Stay(std::string text) { return {false, std::move(text)}; }
};

// A message with one number in it ("名称不能多于%d个字符！").
std::string TextWithNumber(const char* format, int number);

// How typed text is matched against the rows' beginnings. Program and package names are file names,
// matched as the file system does; register and port names ignore the case of Latin letters.
enum class PrefixMatch { kExact, kIgnoreLatinCase };

bool BeginsWith(const std::string& text, const std::string& prefix, PrefixMatch match);

class ChooserList {
 public:
  explicit ChooserList(PrefixMatch match) : match_(match) {}

  // New rows (a filter changed): nothing is selected, the entry field stays.
  void SetRows(std::vector<ChooserRow> rows);
  const std::vector<ChooserRow>& Rows() const { return rows_; }
  int Selected() const { return selected_; }
  const ChooserRow* SelectedRow() const;
  const std::string& Entry() const { return entry_; }

  // A click on row `row` (-1: outside the rows) selects it and copies its text into the entry field.
  void Click(int row);
  // Selects a row without touching the entry field.
  void Select(int row);
  // The user typed: the entry becomes `text` and the first row beginning with it is selected (none
  // for an empty text or when no row begins with it).
  void Type(const std::string& text);
  // Sets the entry field without touching the selection.
  void SetEntry(const std::string& text) { entry_ = text; }
  // The first row beginning with `text`, -1 when none.
  int FirstRowBeginningWith(const std::string& text) const;

 private:
  PrefixMatch match_;
  std::vector<ChooserRow> rows_;
  int selected_ = -1;
  std::string entry_;
};

// What every chooser presenter has: the list, clicks on it and typing into the entry field. Each
// chooser adds its filters, its confirm rules and its result.
class ListChooser {
 public:
  explicit ListChooser(PrefixMatch match) : list_(match) {}
  virtual ~ListChooser() = default;

  const ChooserList& List() const { return list_; }
  // A click on row `row` (-1: beside the rows).
  virtual void Click(int row) { list_.Click(row); }
  void Type(const std::string& text) { list_.Type(text); }
  const std::string& Entry() const { return list_.Entry(); }

 protected:
  ChooserList list_;
};

}  // namespace zel
