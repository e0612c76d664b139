#pragma once
// The six per-axis factory pages as one list view over the page's field table: a row per axis, a
// column per field; either edit controls made from the fields with "修改" and "应用到所有轴", or cells
// edited in place. The explanation box shows the help of the selected column.
#include <QString>

#include <vector>

#include "pages/factory/axis_list_presenter.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QLabel;
class QTableWidget;

namespace zel {

class CMyButton;

class CFactAxisPage : public CMyDlg {
  Q_OBJECT
 public:
  CFactAxisPage(PageContext& context, const AxisPageTable& table, const QString& label, QWidget* parent);

  AxisListPresenter& Presenter() { return presenter_; }
  QTableWidget* List() const { return list_; }
  // The edit control of field `field` (null for in-place pages).
  QWidget* Editor(int field) const { return editors_.empty() ? nullptr : editors_[size_t(field)]; }
  CMyButton* ModifyButton() const { return modify_; }
  CMyButton* ApplyButton() const { return apply_; }
  // The list column that shows field `field`, or -1.
  int ColumnOf(int field) const;

  bool LeaveCheck() override;
  void SaveOnLeave() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildPanel(QWidget* host);
  void FillList();
  void FillPanel();
  void OnSelect(int row, int column);
  void OnCellClicked(int row, int column, bool double_click);
  void OnCellEdited(int row, int column);
  void Report(const std::string& refusal);
  void CommitOpenEditor();

  PageContext& context_;
  AxisListPresenter presenter_;
  QTableWidget* list_;
  QLabel* help_;
  std::vector<QWidget*> editors_;
  std::vector<int> columns_;  // field of each list column after the name
  CMyButton* modify_ = nullptr;
  CMyButton* apply_ = nullptr;
  bool filling_ = false;
};

// The pages the menu names.
class CFact_Usually : public CFactAxisPage {
  Q_OBJECT
 public:
  CFact_Usually(PageContext& context, const QString& label, QWidget* parent);
};
class CFact_Motor : public CFactAxisPage {
  Q_OBJECT
 public:
  CFact_Motor(PageContext& context, const QString& label, QWidget* parent);
};
class CFact_Aio : public CFactAxisPage {
  Q_OBJECT
 public:
  CFact_Aio(PageContext& context, const QString& label, QWidget* parent);
};
class CFact_Vel : public CFactAxisPage {
  Q_OBJECT
 public:
  CFact_Vel(PageContext& context, const QString& label, QWidget* parent);
};
class CFact_Home : public CFactAxisPage {
  Q_OBJECT
 public:
  CFact_Home(PageContext& context, const QString& label, QWidget* parent);
};
class CFact_Compen : public CFactAxisPage {
  Q_OBJECT
 public:
  CFact_Compen(PageContext& context, const QString& label, QWidget* parent);
};

}  // namespace zel
