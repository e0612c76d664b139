#pragma once
// zelload's one dialog "程序下载": connect to one controller, choose a package, download it. A view
// over its link (EditorLink with the downloader's exchange options): the window never waits on the
// line, except that closing it during a download first cancels the download and lets the worker end.
#include <QDialog>

#include <atomic>

#include "ui/editor_link.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace zel {

class CMyButton;
class CMyEdit;
class CMyListBox;
class MessageBox;
class XPComboBox;

class CQorCtr_DownloadDlg : public QDialog {
  Q_OBJECT
 public:
  // `install_folder` is the installation whose ports file names the ports; `package` (may be empty)
  // is chosen at start; `simulator_program` is zelsim beside zelload, offered as one more port when
  // it exists.
  CQorCtr_DownloadDlg(MessageBox& messages, std::string install_folder, const QString& package,
                      const QString& simulator_program, QWidget* parent = nullptr);
  ~CQorCtr_DownloadDlg() override;

  // For tests and the screenshot tool.
  LinkSession& Session() { return link_.Session(); }
  LinkClient& Link() { return link_.Client(); }
  bool Downloading() const { return busy_.load(); }
  QStringList MessageLines() const;
  // Chooses a package: its path in the field and what its header says.
  void ChoosePackage(const QString& path);
  // Selects the port entry carrying `number` (the simulator's carries kSimulatorEntry).
  bool SelectPort(int number);
  static constexpr int kSimulatorEntry = -1;

 signals:
  // After a connect attempt (true when connected) or a disconnect (false).
  void LinkSettled(bool connected);
  // After a download ended.
  void DownloadEnded(bool ok);

 public slots:
  void OnConnect();
  void OnChoose();
  void OnDownload();
  // "多台下载…": the same package into the ports ticked in a dialog of its own.
  void OnFleet();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  void AddLine(const QString& line);
  void ShowDevice();
  void StopDownloadAndWait();
  void Disconnect();

  MessageBox& messages_;
  std::string install_folder_;
  QString simulator_program_;
  EditorLink link_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  bool connecting_ = false;

  XPComboBox* port_ = nullptr;
  XPComboBox* baud_ = nullptr;
  XPComboBox* device_id_ = nullptr;
  QCheckBox* fast_line_ = nullptr;
  CMyButton* connect_ = nullptr;
  CMyEdit* model_ = nullptr;
  CMyEdit* axes_ = nullptr;
  CMyEdit* firmware_ = nullptr;
  CMyEdit* date_ = nullptr;
  CMyEdit* path_ = nullptr;
  QLabel* summary_ = nullptr;
  CMyButton* choose_ = nullptr;
  CMyEdit* password_ = nullptr;
  CMyButton* download_ = nullptr;
  CMyButton* fleet_ = nullptr;
  CMyListBox* lines_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace zel
