#pragma once
// The base of every instruction editor's view (CMyCmdDlg) and the small form builder the views are
// written with: each control is bound to a member of the editor's presenter, writes what the user
// enters into it at once, and is redrawn from it by Refresh() (after a chooser, a teach step or a
// change that shows or hides other controls). The view holds no state of its own.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "pages/dialogs/motion_editors.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zel {

struct PageContext;
class CMyCmdDlg;

inline QString DlgTr(const char* text) { return QCoreApplication::translate("zel::dialogs", text); }
inline QString DlgTr(const std::string& text) {
  return QCoreApplication::translate("zel::dialogs", text.c_str());
}

// The entries of a list control, each through tr().
inline QStringList ListItems(const std::vector<std::string>& texts) {
  QStringList items;
  for (const std::string& t : texts) items << DlgTr(t);
  return items;
}

// Rows of labelled controls in a grid on `container`, bound to presenter members.
class Form {
 public:
  Form(CMyCmdDlg& owner, QWidget* container);

  QLabel* Caption(const char* text);
  QLabel* Note(const std::function<std::string()>& text);
  QLabel* Note(const char* text);
  QLineEdit* Text(const char* label, std::string& field, bool digits_only = false);
  QComboBox* Choice(const char* label, int& field, const QStringList& items);
  // `items_now`, when given, refills the list before each redraw (lists that depend on other choices).
  QComboBox* Choice(const char* label, std::function<int()> get, std::function<void(int)> set,
                    const QStringList& items, std::function<QStringList()> items_now = {});
  QComboBox* Axis(const char* label, int& field);
  QCheckBox* Check(const char* text, bool& field);
  // One radio per text; `field` is the index of the checked one.
  QWidget* Radios(const char* label, int& field, const std::vector<const char*>& texts, bool vertical = false);
  QWidget* Radios(const char* label, std::function<int()> get, std::function<void(int)> set,
                  const std::vector<const char*>& texts, bool vertical = false);
  QWidget* Flag(const char* label, bool& field, const char* when_false, const char* when_true);
  // "选择全局变量" and the chosen id beside it.
  QWidget* Variable(const char* label, int& id, VariableStyle style, const char* button = "选择全局变量");
  // The "常量" / "全局变量" choice: radios `when_constant` and `when_variable` after `label`, then the
  // constant's row (a field, or a list of `entries`) shown for a constant and the variable chooser
  // shown for a variable. `shown`, when given, hides all of them besides.
  void Value(const char* label, TypedValue& value, const char* when_constant, const char* when_variable,
             VariableStyle style, const char* constant_label = "", bool digits_only = false);
  void Value(const char* label, ChosenValue& value, const char* when_constant, const char* when_variable,
             VariableStyle style, const char* constant_label, const QStringList& entries,
             std::function<bool()> shown = {});
  // "程序选择" and the chosen program beside it.
  QWidget* Program(const char* label, std::string& name);
  QPushButton* Action(const char* text, std::function<void()> act);
  // An axis list with a check box and a value per row (linear interpolation, arc in step, preset move
  // without values when `rows` is null).
  QTableWidget* AxisRows(const char* label, std::array<AxisRow, kAxisCountMax>* rows,
                         std::array<bool, kAxisCountMax>* ticks, const char* value_column);
  // Shows the row of `widget` (its label too) only while `visible` holds.
  void ShowWhen(QWidget* widget, std::function<bool()> visible);
  void Stretch();
  // Any widget as a row, with its label ("" for none).
  QWidget* Add(const char* label, QWidget* widget);

 private:
  void ValueRows(const char* label, bool& from_variable, int& variable, const char* when_constant,
                 const char* when_variable, VariableStyle style, const std::function<QWidget*()>& constant_row,
                 std::function<bool()> shown);

  CMyCmdDlg& owner_;
  QWidget* container_;
  QGridLayout* grid_;
  int row_ = 0;
};

class CMyCmdDlg : public QWidget {
  Q_OBJECT
 public:
  CMyCmdDlg(PageContext& context, InstructionEditor& editor, QWidget* parent = nullptr);

  InstructionEditor& Editor() const { return editor_; }
  PageContext& Context() const { return context_; }
  // Redraws every bound control from the presenter.
  void Refresh();
  // Called by the form when a control changes the presenter; redraws what depends on it.
  void Changed();
  void AddRefresher(std::function<void()> refresher) { refreshers_.push_back(std::move(refresher)); }
  bool Refreshing() const { return refreshing_; }
  // The axis names of the offered axes.
  QStringList AxisNames() const;
  // Shows a refusal or a message in the common message box.
  void ShowMessage(const std::string& text, CheckTitle title = CheckTitle::kNotice);

 protected:
  Form form_;

 private:
  PageContext& context_;
  InstructionEditor& editor_;
  std::vector<std::function<void()>> refreshers_;
  bool refreshing_ = false;
};

}  // namespace zel
