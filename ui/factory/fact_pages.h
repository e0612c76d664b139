/*
 * Declares the serial-port, tool-compensation and maker-information factory pages. Each is a
 * CMyDlg that owns a presenter built from workspace data, keeps pointers to the controls it
 * creates and exposes them through accessors; all three reload their controls in showEvent.
 */
#pragma once
// The thin factory pages: serial ports, tool compensation and maker information.
#include <QString>

#include "pages/factory/settings_presenters.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace zel {

class CMyButton;

// "串口"
class CFact_Term : public CMyDlg {
  Q_OBJECT
 public:
  CFact_Term(PageContext& context, const QString& label, QWidget* parent);
  // `port` is 0 or 1, the same index as the slave labels.
  QLineEdit* AddressField(int port) const { return address_[port]; }
  // Ports 0 and 1 are the slave rates, port 2 the master's.
  QComboBox* BaudList(int port) const { return baud_[port]; }
  // The group's ids are the master types, 0 for 422 and 1 for 485.
  QButtonGroup* MasterType() const { return master_; }
  // Applies the typed ids, then writes the serial section.
  void SaveOnLeave() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PageContext& context_;
  TermPresenter presenter_;
  QLineEdit* address_[2];
  QComboBox* baud_[3];
  QButtonGroup* master_;
};

// "刀补"
class CFact_Recoup : public CMyDlg {
  Q_OBJECT
 public:
  CFact_Recoup(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* List() const { return list_; }
  QLineEdit* NameField() const { return name_; }
  QLineEdit* ValueField() const { return value_; }
  CMyButton* ModifyButton() const { return modify_; }
  // Writes the compensation section only when it changed since the page was shown.
  void SaveOnLeave() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();

  PageContext& context_;
  RecoupPresenter presenter_;
  QTableWidget* list_;
  QLineEdit* name_;
  QLineEdit* value_;
  CMyButton* modify_;
};

// "厂家信息": edits the workspace's display texts; the main window writes them when the factory group
// is left after a change.
class CFact_Factor : public CMyDlg {
  Q_OBJECT
 public:
  CFact_Factor(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* List() const { return list_; }
  QLineEdit* TextField() const { return text_; }
  CMyButton* ModifyButton() const { return modify_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();

  PageContext& context_;
  MakerInfoPresenter presenter_;
  QTableWidget* list_;
  QLineEdit* text_;
  CMyButton* modify_;
};

}  // namespace zel
