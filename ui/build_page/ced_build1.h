#pragma once
// The build-and-download page "编译下载" (CED_Build1): the programs of main thread 1 and main thread
// 2, the package name and the build button, the package and password fields with the download
// buttons, a cancel button for a running download, the message list and a progress bar. A thin view
// over BuildPage (pages/build_page/build_page.h); its downloads run as jobs of the link worker and
// what the workers report reaches the list through the window's event queue.
#include <QString>

#include <array>
#include <memory>
#include <string>

#include "pages/build_page/build_page.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QProgressBar;

namespace zel {

class CMyButton;
class CMyEdit;
class CMyListBox;

class CED_Build1 : public CMyDlg, private BuildPageView {
  Q_OBJECT
 public:
  CED_Build1(PageContext& context, const QString& label, QWidget* parent);
  ~CED_Build1() override;

  BuildPage& Presenter() { return *presenter_; }
  CMyEdit* ProgramField(int slot) const { return program_fields_[size_t(slot)]; }
  CMyEdit* PackageNameField() const { return name_field_; }
  CMyEdit* PackageField() const { return package_field_; }
  CMyEdit* PasswordField() const { return password_field_; }
  CMyButton* BuildButton() const { return build_button_; }
  CMyButton* DownloadButton() const { return download_button_; }
  CMyButton* ConfigurationButton() const { return configuration_button_; }
  CMyButton* TrialButton() const { return trial_button_; }
  CMyButton* CancelButton() const { return cancel_button_; }
  QProgressBar* Progress() const { return progress_; }
  QStringList MessageLines() const;
  // A package file named on the command line: one of the build folder goes into the package field,
  // any other is refused with a message. True when taken.
  bool OfferPackage(const std::string& path);

 signals:
  // A build or a download began or ended.
  void Busy(bool busy);

 private:
  void AddLine(const std::string& line) override;
  void ClearLines() override;
  bool AskOverwrite() override;
  void ShowPackage(const std::string& name) override;
  void ShowProgress(size_t done, size_t total) override;
  void StateChanged() override;

  void OnBuild();
  void OnChooseProgram(int slot);
  void OnChoosePackage();
  // Hands a download button's job to the link worker.
  void Run(BuildPage::LinkJob job);
  bool Connected() const;

  PageContext& context_;
  std::unique_ptr<BuildPage> presenter_;
  std::array<CMyEdit*, kSlotCount> program_fields_{};
  CMyEdit* name_field_ = nullptr;
  CMyEdit* package_field_ = nullptr;
  CMyEdit* password_field_ = nullptr;
  CMyButton* build_button_ = nullptr;
  CMyButton* download_button_ = nullptr;
  CMyButton* configuration_button_ = nullptr;
  CMyButton* trial_button_ = nullptr;
  CMyButton* cancel_button_ = nullptr;
  CMyListBox* lines_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace zel
