#pragma once
// The slave devices page "从设备" (CSys_SynDev) and the two backup pages "备份" (CFact_Bak among the
// factory pages, CSys_Bak among the system pages, which also holds the interface language).
#include <QString>

#include <array>
#include <functional>

#include "pages/system/backups.h"
#include "pages/system/language_setting.h"
#include "pages/system/slave_devices.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;

namespace zel {

class CMyButton;

// "从设备"
class CSys_SynDev : public CMyDlg {
  Q_OBJECT
 public:
  CSys_SynDev(PageContext& context, const QString& label, QWidget* parent);
  QListWidget* Devices() const { return devices_; }
  QPlainTextEdit* TextField() const { return text_; }
  // The address lists in page order: discrete inputs, coils, holding registers, input registers.
  QListWidget* Addresses(int list) const { return addresses_[size_t(list)]; }
  CMyButton* AddButton() const { return add_; }
  CMyButton* ModifyButton() const { return modify_; }
  CMyButton* DeleteButton() const { return delete_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void ShowSelected();
  void Report(const std::string& refusal);

  PageContext& context_;
  SlaveDevicesPresenter presenter_;
  QListWidget* devices_;
  QPlainTextEdit* text_;
  std::array<QListWidget*, 4> addresses_{};
  CMyButton* add_;
  CMyButton* modify_;
  CMyButton* delete_;
};

// A backup page: "备份" writes the settings to a chosen file, "还原" loads them back.
class BackupPage : public CMyDlg {
  Q_OBJECT
 public:
  // Asks for the file: `save` for a backup. Empty when cancelled.
  using PathChooser = std::function<QString(bool save)>;
  BackupPage(PageContext& context, BackupKind kind, const QString& label, QWidget* parent);
  CMyButton* BackupButton() const { return backup_; }
  CMyButton* RestoreButton() const { return restore_; }
  // Tests choose the file without a dialog.
  void SetPathChooser(PathChooser chooser) { choose_ = std::move(chooser); }

 private:
  QString ChooseWithDialog(bool save);
  void Run(bool save);

  PageContext& context_;
  BackupPresenter presenter_;
  PathChooser choose_;
  CMyButton* backup_;
  CMyButton* restore_;
};

class CFact_Bak : public BackupPage {
  Q_OBJECT
 public:
  CFact_Bak(PageContext& context, const QString& label, QWidget* parent)
      : BackupPage(context, BackupKind::kFactory, label, parent) {}
};

// The system settings' backup page, with the interface language below the backup rows.
class CSys_Bak : public BackupPage {
  Q_OBJECT
 public:
  CSys_Bak(PageContext& context, const QString& label, QWidget* parent);
  QComboBox* LanguageChoice() const { return language_choice_; }

 private:
  LanguageSetting language_;
  QComboBox* language_choice_;
};

}  // namespace zel
