#pragma once
// The page "全局变量" of the program-editing group (CED_Gvar): the initial values of the global
// variables, written back when the page is left.
#include <memory>

#include "ui/my_dlg.h"

class QLineEdit;
class QTableWidget;

namespace zel {

struct PageContext;
class CMyButton;
class VariablesPage;

class CED_Gvar : public CMyDlg {
  Q_OBJECT
 public:
  CED_Gvar(PageContext& context, const QString& label, QWidget* parent = nullptr);
  ~CED_Gvar() override;

  QTableWidget* List() const { return list_; }
  QLineEdit* IdField() const { return id_field_; }
  QLineEdit* ValueField() const { return value_field_; }
  void SetClicked();
  void DeleteClicked();
  void ChooseClicked();

 protected:
  void SaveOnLeave() override;

 private:
  void FillRows();
  void ShowRow(int row);
  void RowClicked(int row);

  PageContext& context_;
  std::unique_ptr<VariablesPage> page_;
  QTableWidget* list_;
  QLineEdit* id_field_;
  QLineEdit* value_field_;
};

}  // namespace zel
