/*
 * Declares the three naming pages as CMyDlg subclasses, each pairing its widgets with one
 * presenter from naming_presenters.h and a reference to the shared PageContext. Each page
 * overrides showEvent to refresh and redraw, and SaveOnLeave to forward to its presenter's Leave.
 * The public getters expose the widgets to callers that drive the page directly.
 */
#pragma once
// The naming pages of the system settings: "IO改名" (CSys_Name), "变量别名" (CSys_Gbname) and "指令"
// (CSys_CmdSel). Each writes its sections when it is left after a change.
#include <QString>

#include "pages/system/naming_presenters.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace zel {

class CMyButton;

// "IO改名"
class CSys_Name : public CMyDlg {
  Q_OBJECT
 public:
  CSys_Name(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* List() const { return list_; }
  QLineEdit* NameField() const { return name_; }
  CMyButton* ModifyButton() const { return modify_; }
  CMyButton* DefaultButton() const { return default_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void SaveOnLeave() override { presenter_.Leave(); }

 private:
  void Fill();
  void Show(NamingResult result);

  // Held by reference, so the PageContext must outlive the page.
  PageContext& context_;
  PortNamesPresenter presenter_;
  QTableWidget* list_;
  QLineEdit* name_;
  CMyButton* modify_;
  CMyButton* default_;
};

// "变量别名"
class CSys_Gbname : public CMyDlg {
  Q_OBJECT
 public:
  CSys_Gbname(PageContext& context, const QString& label, QWidget* parent);
  QListWidget* List() const { return list_; }
  // The only filter button exposed; the all-variables button is its exclusive partner in a
  // QButtonGroup.
  QRadioButton* AliasedOnly() const { return aliased_; }
  QLineEdit* NumberField() const { return number_; }
  QLineEdit* AliasField() const { return alias_; }
  CMyButton* ModifyButton() const { return modify_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void SaveOnLeave() override { presenter_.Leave(); }

 private:
  void Fill();

  PageContext& context_;
  AliasPresenter presenter_;
  QListWidget* list_;
  QRadioButton* all_;
  QRadioButton* aliased_;
  QLineEdit* number_;
  QLineEdit* alias_;
  CMyButton* modify_;
};

// "指令"
class CSys_CmdSel : public CMyDlg {
  Q_OBJECT
 public:
  CSys_CmdSel(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* List() const { return list_; }
  // Read-only; shows the selected instruction's name as it was before a modify.
  QLineEdit* OldNameField() const { return old_name_; }
  QLineEdit* NewNameField() const { return new_name_; }
  CMyButton* ModifyButton() const { return modify_; }
  CMyButton* DefaultButton() const { return default_; }
  CMyButton* AddButton() const { return add_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void SaveOnLeave() override { presenter_.Leave(); }

 private:
  void Fill();
  void Show(NamingResult result);

  PageContext& context_;
  InstructionSelectionPresenter presenter_;
  QTableWidget* list_;
  QLineEdit* old_name_;
  QLineEdit* new_name_;
  CMyButton* modify_;
  CMyButton* default_;
  CMyButton* add_;
  // True only while Fill runs, so the itemChanged handler can tell the page's own check-state
  // writes apart from the user's.
  bool filling_ = false;
};

}  // namespace zel
