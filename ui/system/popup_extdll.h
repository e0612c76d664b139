#pragma once
// CPopup_ExtDll: the extension libraries registered as instructions; adds a library under a name,
// deletes one. Opened from the instruction selection page.
#include "pages/system/ext_dll.h"
#include "ui/page_context.h"
#include "ui/popup.h"

class QLineEdit;
class QTableWidget;

namespace zel {

class CMyButton;

class CPopup_ExtDll : public CPopupBase {
  Q_OBJECT
 public:
  CPopup_ExtDll(PageContext& context, QWidget* parent = nullptr);
  QLineEdit* NameField() const { return name_; }
  QLineEdit* PathField() const { return path_; }
  QTableWidget* List() const { return list_; }
  CMyButton* AddButton() const { return add_; }
  CMyButton* DeleteButton() const { return delete_; }

 private:
  void Fill();
  void Browse();
  void Add();
  void Delete();

  PageContext& context_;
  ExtDllPresenter presenter_;
  QLineEdit* name_;
  QLineEdit* path_;
  QTableWidget* list_;
  CMyButton* add_;
  CMyButton* delete_;
};

}  // namespace zel
