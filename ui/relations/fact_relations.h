/*
 * Declares two page bases, each owning a presenter and the widgets that show it, and four
 * subclasses that do nothing but fix the base's kind. The constructors of the bases are protected,
 * so a page is only made through one of the four. The accessors hand out the presenter and the
 * controls directly.
 */
#pragma once
// The four input/output relation pages of the factory settings: "输入锁定", "输入触发" (entries of an
// input and an output) and "输出互锁", "输出同动" (groups of outputs). Each edits a working copy that
// reaches the factory settings when the page is left and its check passes; its section is written
// then when it changed.
#include <QString>

#include "pages/relations/relation_presenters.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QTableWidget;

namespace zel {

class CMyButton;

class CFactIoRelationPage : public CMyDlg {
  Q_OBJECT
 public:
  // Direct handles on the presenter and the controls, for code outside the page to read or drive
  // them.
  IoRelationPresenter& Presenter() { return presenter_; }
  QTableWidget* List() const { return list_; }
  QLabel* InputField() const { return input_; }
  QLabel* OutputField() const { return output_; }
  QButtonGroup* InputStates() const { return input_states_; }
  QButtonGroup* OutputStates() const { return output_states_; }
  CMyButton* AddButton() const { return add_; }
  CMyButton* ModifyButton() const { return modify_; }
  CMyButton* DeleteButton() const { return delete_; }
  CMyButton* ChooseInputButton() const { return choose_input_; }
  CMyButton* ChooseOutputButton() const { return choose_output_; }
  // CMyDlg's leave hooks: LeaveCheck may keep the user on the page, SaveOnLeave writes the section
  // when it changed.
  bool LeaveCheck() override;
  void SaveOnLeave() override;

 protected:
  // Protected: only the subclasses, each with its own kind, construct the page.
  CFactIoRelationPage(PageContext& context, const QString& label, QWidget* parent, IoRelationKind kind);
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void ShowFields();
  void Refuse(const std::string& refusal);

  // A reference, so the context must outlive the page.
  PageContext& context_;
  IoRelationPresenter presenter_;
  // The widget pointers have no initializer; the constructor sets each, and the widgets belong to
  // their Qt parents.
  QTableWidget* list_;
  QLabel* input_;
  QLabel* output_;
  QButtonGroup* input_states_;
  QButtonGroup* output_states_;
  CMyButton* choose_input_;
  CMyButton* choose_output_;
  CMyButton* add_;
  CMyButton* modify_;
  CMyButton* delete_;
};

// "输入锁定"
class CFact_InLockBind : public CFactIoRelationPage {
  Q_OBJECT
 public:
  // The input-lock page.
  CFact_InLockBind(PageContext& context, const QString& label, QWidget* parent)
      : CFactIoRelationPage(context, label, parent, IoRelationKind::kInputLock) {}
};

// "输入触发"
class CFact_InTrigBind : public CFactIoRelationPage {
  Q_OBJECT
 public:
  // The input-trigger page.
  CFact_InTrigBind(PageContext& context, const QString& label, QWidget* parent)
      : CFactIoRelationPage(context, label, parent, IoRelationKind::kInputTrigger) {}
};

class CFactOutputGroupPage : public CMyDlg {
  Q_OBJECT
 public:
  OutputGroupPresenter& Presenter() { return presenter_; }
  QTableWidget* Groups() const { return groups_; }
  QListWidget* Outputs() const { return outputs_; }
  CMyButton* AddGroupButton() const { return add_group_; }
  CMyButton* DeleteGroupButton() const { return delete_group_; }
  CMyButton* AddOutputButton() const { return add_output_; }
  CMyButton* DeleteOutputButton() const { return delete_output_; }
  bool LeaveCheck() override;
  void SaveOnLeave() override;

 protected:
  // Protected for the same reason: the kind comes from one of the subclasses.
  CFactOutputGroupPage(PageContext& context, const QString& label, QWidget* parent, OutputGroupKind kind);
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void FillOutputs();
  void Refuse(const std::string& refusal);

  PageContext& context_;
  OutputGroupPresenter presenter_;
  // Set in the constructor like the other page's widgets; the widgets belong to their Qt parents.
  QTableWidget* groups_;
  QListWidget* outputs_;
  CMyButton* add_group_;
  CMyButton* delete_group_;
  CMyButton* add_output_;
  CMyButton* delete_output_;
};

// "输出互锁"
class CFact_OutLockBind : public CFactOutputGroupPage {
  Q_OBJECT
 public:
  // The interlock kind of output group.
  CFact_OutLockBind(PageContext& context, const QString& label, QWidget* parent)
      : CFactOutputGroupPage(context, label, parent, OutputGroupKind::kInterlock) {}
};

// "输出同动"
class CFact_OutSynBind : public CFactOutputGroupPage {
  Q_OBJECT
 public:
  // The same-action kind of output group.
  CFact_OutSynBind(PageContext& context, const QString& label, QWidget* parent)
      : CFactOutputGroupPage(context, label, parent, OutputGroupKind::kSameAction) {}
};

}  // namespace zel
