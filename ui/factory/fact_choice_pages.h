/*
 * Declares the key-mapping and "其他" factory pages, each a CMyDlg that owns its presenter and keeps
 * the controls it builds. The accessors expose those controls and the presenter to outside code,
 * and both pages hook into leaving through SaveOnLeave, the key-mapping page also through
 * LeaveCheck.
 */
#pragma once
// The factory pages that bind what a chooser returns: key mapping (input ports) and others (programs).
#include <QString>

#include "pages/factory/keymap_presenter.h"
#include "pages/factory/settings_presenters.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

namespace zel {

class CMyButton;

// "按键映射"
class CFact_Keymap : public CMyDlg {
  Q_OBJECT
 public:
  CFact_Keymap(PageContext& context, const QString& label, QWidget* parent);
  KeymapPresenter& Presenter() { return presenter_; }
  QTableWidget* List() const { return list_; }
  // Returns false, after showing the presenter's refusal, when the mapping may not be left as it
  // stands.
  bool LeaveCheck() override;
  void SaveOnLeave() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  // Copies the selected function, its port, help text and polarity into the side panel.
  void ShowSelected();

  PageContext& context_;
  KeymapPresenter presenter_;
  QTableWidget* list_;
  QLabel* function_;
  QLabel* port_;
  QLabel* help_;
  QButtonGroup* levels_;
};

// "其他"
class CFact_Other : public CMyDlg {
  Q_OBJECT
 public:
  CFact_Other(PageContext& context, const QString& label, QWidget* parent);
  // `flag` indexes the same flags as the presenter, from 0 to OtherPresenter::kFlags - 1.
  QCheckBox* FlagBox(int flag) const { return flags_[flag]; }
  QListWidget* Programs() const { return programs_; }
  CMyButton* DeleteButton() const { return delete_; }
  // The start-page selector, hidden: it is only there for the maker.
  QComboBox* StartPageBox() const { return start_page_; }
  void SaveOnLeave() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void ChooseProgram();

  PageContext& context_;
  OtherPresenter presenter_;
  // One checkbox per presenter flag, in the presenter's order.
  QCheckBox* flags_[OtherPresenter::kFlags];
  QListWidget* programs_;
  CMyButton* choose_;
  CMyButton* delete_;
  QComboBox* start_page_;
};

}  // namespace zel
