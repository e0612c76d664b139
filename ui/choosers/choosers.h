#pragma once
// The chooser popups every page shares: programs and packages (CPopup_File), global variables
// (CPopup_Gvar) and controller parameters (CPopup_SetQOR); the port chooser CPopup_Select is in
// popup_select.h. Each is a thin window
// over its presenter in pages/choosers/; a cancelled chooser returns without a result and the caller
// changes nothing.
#include <QString>

#include <memory>
#include <string>

#include "pages/choosers/file_chooser.h"
#include "pages/choosers/port_chooser.h"
#include "pages/choosers/register_chooser.h"
#include "pages/choosers/variable_chooser.h"
#include "ui/choosers/model_in_use.h"
#include "ui/popup.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace zel {

struct PageContext;
class MessageBox;

// The list, the entry field and "确定"/"取消" of every chooser.
class CChooserPopup : public CPopupBase {
  Q_OBJECT
 public:
  QListWidget* List() const { return list_; }
  QLineEdit* Entry() const { return entry_; }
  // "确定" (a double click on a row does the same after copying it).
  void Confirm();

 protected:
  CChooserPopup(MessageBox& messages, const QString& title, const QString& entry_label, QWidget* parent);
  // Room for a chooser's own controls between the list and the entry field.
  QVBoxLayout* Extras() const { return extras_; }
  // The presenter behind the list; set by each chooser once its presenter is made.
  void Attach(ListChooser& presenter) { presenter_ = &presenter; }
  // Fills the list from the presenter's rows (a filter changed) and marks its selection.
  void ShowRows();
  void ShowSelection();
  // The presenter's confirm rules.
  virtual ChooserOutcome Confirmed() = 0;
  MessageBox& Messages() const { return messages_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RowClicked(int row);

  MessageBox& messages_;
  ListChooser* presenter_ = nullptr;
  QListWidget* list_;
  QLineEdit* entry_;
  QVBoxLayout* extras_;
};

class CPopup_File : public CChooserPopup {
  Q_OBJECT
 public:
  CPopup_File(PageContext& context, ChooserFileType type, FilePurpose purpose, QWidget* parent = nullptr);
  QComboBox* Types() const { return types_; }
  // The result once accepted: the name entered (empty for the text file type) and the type.
  std::string Name() const { return chooser_.Name(); }
  ChooserFileType Type() const { return chooser_.FileType(); }

 protected:
  ChooserOutcome Confirmed() override;

 private:
  FileChooser chooser_;
  QComboBox* types_;
};

class CPopup_Gvar : public CChooserPopup {
  Q_OBJECT
 public:
  CPopup_Gvar(PageContext& context, QWidget* parent = nullptr);
  QButtonGroup* Ranges() const { return ranges_; }
  QCheckBox* AliasOnly() const { return alias_only_; }
  int Id() const { return chooser_.Id(); }

 protected:
  ChooserOutcome Confirmed() override { return chooser_.Confirm(); }

 private:
  VariableChooser chooser_;
  QButtonGroup* ranges_;
  QCheckBox* alias_only_;
};

class CPopup_SetQOR : public CChooserPopup {
  Q_OBJECT
 public:
  CPopup_SetQOR(PageContext& context, QWidget* parent = nullptr);
  QButtonGroup* Filters() const { return filters_; }
  // The register catalogue identifier; -1 until a choice is made.
  int Id() const { return chooser_.Id(); }

 protected:
  ChooserOutcome Confirmed() override { return chooser_.Confirm(); }

 private:
  RegisterChooser chooser_;
  QButtonGroup* filters_;
};

// The choosers as one call each: true with the result when the user confirmed.
bool ChooseFile(PageContext& context, QWidget* parent, ChooserFileType type, FilePurpose purpose, std::string& name,
                ChooserFileType* chosen_type = nullptr);
bool ChooseVariable(PageContext& context, QWidget* parent, int& id);
bool ChooseRegister(PageContext& context, QWidget* parent, int& id);
// The port chooser (popup_select.h).
bool ChoosePort(PageContext& context, QWidget* parent, PortChooserMode mode, int& code);

}  // namespace zel
