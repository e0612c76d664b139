#pragma once
// The password pages: "密码" of the factory settings (the factory settings password and the
// controller's download password) and "密码" of the system settings (program editing and system
// settings passwords). Typed passwords are never shown: every field echoes dots, and all fields are
// cleared whenever the page is shown.
#include <QString>

#include <vector>

#include "pages/relations/password_presenters.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QLineEdit;
class QVBoxLayout;

namespace zel {

class CMyButton;
class CMyGroupBox;

// One group of a password page: old, new and confirm fields and "修改密码".
struct PasswordGroup {
  CMyGroupBox* box = nullptr;
  QLineEdit* old_password = nullptr;
  QLineEdit* new_password = nullptr;
  QLineEdit* confirm = nullptr;
  CMyButton* change = nullptr;
};

class CPasswordPage : public CMyDlg {
  Q_OBJECT
 public:
  void SaveOnLeave() override;

 protected:
  CPasswordPage(PageContext& context, const QString& label, QWidget* parent);
  // A group on the page with its note; `old_label` is "旧密码：" or "原密码：".
  PasswordGroup AddGroup(const char* caption, const char* old_label, const char* note);
  // "修改密码" of a page password group.
  void ConnectPagePassword(const PasswordGroup& group, PasswordSlot slot);
  void showEvent(QShowEvent* event) override;
  void Say(const std::string& text);

  PageContext& context_;
  PagePasswordPresenter presenter_;
  QVBoxLayout* layout_;
  std::vector<PasswordGroup> groups_;
};

// "密码" of the factory settings.
class CFact_Password : public CPasswordPage {
  Q_OBJECT
 public:
  CFact_Password(PageContext& context, const QString& label, QWidget* parent);
  const PasswordGroup& FactoryGroup() const { return groups_[0]; }
  const PasswordGroup& DownloadGroup() const { return groups_[1]; }

 private:
  void ChangeDownloadPassword();
};

// "密码" of the system settings.
class CSys_Password : public CPasswordPage {
  Q_OBJECT
 public:
  CSys_Password(PageContext& context, const QString& label, QWidget* parent);
  const PasswordGroup& ProgramGroup() const { return groups_[0]; }
  const PasswordGroup& SystemGroup() const { return groups_[1]; }
};

}  // namespace zel
