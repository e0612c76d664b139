/*
 * Declares the register page and the slave-device page, both CDiagPage subclasses that keep their
 * presenter as the first member so it exists before the constructor builds the widgets. Accessors
 * expose each widget pointer. Only CHandZelReg overrides Poll to refresh its position table. Each
 * page has a private Exchange(bool write) that sends one read or write through its presenter.
 */
#pragma once
// "寄存器诊断" (CHandZelReg): registers by name, the axis positions, and the register command box;
// "从站诊断" (CHandSlave): registers of serial slave devices through the controller.
#include <QString>

#include <vector>

#include "pages/diagnosis/register_diagnosis.h"
#include "pages/diagnosis/slave_diagnosis.h"
#include "ui/diagnosis/diag_page.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace zel {

class CMyButton;

class CHandZelReg : public CDiagPage {
  Q_OBJECT
 public:
  CHandZelReg(PageContext& context, const QString& label, QWidget* parent);
  QComboBox* RegisterList() const { return register_; }
  QLineEdit* NameField() const { return name_; }
  QLineEdit* AddressField() const { return address_; }
  QComboBox* WidthList() const { return width_; }
  QComboBox* AxisList() const { return axis_; }
  QLineEdit* ValueField() const { return value_; }
  CMyButton* ReadButton() const { return read_; }
  CMyButton* WriteButton() const { return write_; }
  CMyButton* ClearButton() const { return clear_; }
  CMyButton* RunButton() const { return run_; }
  QPlainTextEdit* CommandBox() const { return commands_; }
  QListWidget* Messages() const { return messages_; }
  QTableWidget* Positions() const { return positions_; }

 protected:
  void Poll() override;

 private:
  // Copies the presenter's current name, address and width into the fields after a choice or typed
  // text.
  void ShowChoice();
  // Sends a read when write is false and a write when it is true, reporting the result through
  // AddLine.
  void Exchange(bool write);
  // Records a line in the presenter and in the message list together.
  void AddLine(const std::string& line);

  RegisterPresenter presenter_;
  QComboBox* register_;
  QLineEdit* name_;
  QLineEdit* address_;
  QComboBox* width_;
  QComboBox* axis_;
  QLineEdit* value_;
  CMyButton* read_;
  CMyButton* write_;
  CMyButton* clear_;
  CMyButton* run_;
  QPlainTextEdit* commands_;
  QListWidget* messages_;
  QTableWidget* positions_;
};

class CHandSlave : public CDiagPage {
  Q_OBJECT
 public:
  CHandSlave(PageContext& context, const QString& label, QWidget* parent);
  QComboBox* DeviceList() const { return device_; }
  QComboBox* SlaveList() const { return slave_; }
  // Unchecked index: kind_row must lie in 0 to 3, the rows the constructor creates.
  QComboBox* RegisterList(int kind_row) const { return registers_[size_t(kind_row)]; }
  QButtonGroup* Kinds() const { return kinds_; }
  QButtonGroup* DataTypes() const { return types_; }
  QLineEdit* DataField() const { return data_; }
  CMyButton* ReadButton() const { return read_; }
  CMyButton* WriteButton() const { return write_; }
  QListWidget* Messages() const { return messages_; }

 private:
  void FillDevice();
  void Exchange(bool write);

  SlavePresenter presenter_;
  QComboBox* device_;
  QComboBox* slave_;
  std::vector<QComboBox*> registers_;  // in the order of SlavePresenter::kKinds
  QButtonGroup* kinds_;
  QButtonGroup* types_;
  QLineEdit* data_;
  CMyButton* read_;
  CMyButton* write_;
  CMyButton* clear_;
  QListWidget* messages_;
};

}  // namespace zel
