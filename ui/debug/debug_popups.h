#pragma once
// The debug page's watch popups: global variables (CPopup_DGvar) and analog channels
// (CPopup_DAnalog). They stay open beside the page; the page's poll reads for them on the link
// worker and hands them what it read.
#include <QString>

#include <optional>
#include <vector>

#include "core/analog_display.h"
#include "pages/debug/debug_watch.h"
#include "ui/popup.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace zel {

struct PageContext;
class CMyButton;

class CPopup_DGvar : public CPopupBase {
  Q_OBJECT
 public:
  explicit CPopup_DGvar(PageContext& context, QWidget* parent = nullptr);

  VariableWatch& Watch() { return watch_; }
  QTableWidget* List() const { return list_; }
  QLineEdit* IdField() const { return id_; }
  QLineEdit* ValueField() const { return value_; }
  CMyButton* SetButton() const { return set_; }
  CMyButton* AddButton() const { return add_; }
  CMyButton* DeleteButton() const { return delete_; }
  // "增加" with a chosen id (the button opens the variable chooser for it).
  void AddVariable(int id);
  // What the page's poll read for the ids NextGroup gave.
  void ShowValues(const std::vector<int>& ids, const std::vector<std::optional<double>>& values);

 private:
  void Fill();
  void Set();

  PageContext& context_;
  VariableWatch watch_;
  QTableWidget* list_;
  QLineEdit* id_;
  QLineEdit* value_;
  CMyButton* set_;
  CMyButton* add_;
  CMyButton* delete_;
};

class CPopup_DAnalog : public CPopupBase {
  Q_OBJECT
 public:
  explicit CPopup_DAnalog(PageContext& context, QWidget* parent = nullptr);

  QTableWidget* Table() const { return table_; }
  QLabel* Note() const { return note_; }
  // Before it is shown: the note for a controller without analog functions.
  void SetAnalogModel(bool has_analog);
  // A complete reading (ReadAnalogPoll succeeded): only the changed cells are rewritten.
  void ShowReading(const AnalogReading& reading);

 private:

  AnalogTable cells_;
  QTableWidget* table_;
  QLabel* note_;
};

}  // namespace zel
