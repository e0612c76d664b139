#pragma once
// zelload's "多台下载": the ports ticked get the same package at once, each on a link of its own; one
// progress bar per controller, the result table at the end and "retry the failed ones". The downloads
// run on a thread of their own; the window only takes their reports from its event queue.
#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/fleet_download.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QTableWidget;

namespace zel {

class CMyButton;
class CMyEdit;
class MessageBox;
class XPComboBox;

class CQorCtr_FleetDlg : public QDialog {
  Q_OBJECT
 public:
  // `install_folder`'s ports file names the ports; `package` (may be empty) is chosen at start.
  CQorCtr_FleetDlg(MessageBox& messages, std::string install_folder, const QString& package, int baud, bool fast_line,
                   QWidget* parent = nullptr);
  ~CQorCtr_FleetDlg() override;

  // For tests and the screenshot tool.
  bool Running() const { return running_; }
  // Ticks the port entry of `number`; false when the list has none.
  bool TickPort(int number);
  void ChoosePackage(const QString& path);
  QTableWidget* Table() const { return table_; }
  QStringList MessageLines() const;
  const std::vector<FleetResult>& Results() const { return results_; }

 signals:
  // Every controller of a run has its result.
  void FleetEnded(bool all_succeeded);

 public slots:
  void OnDownload();
  void OnRetryFailed();
  void OnChoose();

 protected:
  void reject() override;

 private:
  void BuildControls();
  // Starts the controllers `rows` of the table (all, or the failed ones again).
  void Start(const std::vector<int>& rows);
  void ShowRow(int row);
  void Finished();
  void StopAndWait();

  MessageBox& messages_;
  std::string install_folder_;
  std::vector<FleetTarget> targets_;  // the table's rows
  std::shared_ptr<const std::vector<uint8_t>> package_;  // read and checked once per run, kept for retries
  std::vector<FleetResult> results_;  // per row
  std::vector<int> run_rows_;         // rows of the run under way, by target index
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;

  QListWidget* ports_ = nullptr;
  XPComboBox* baud_ = nullptr;
  XPComboBox* device_id_ = nullptr;
  QCheckBox* fast_line_ = nullptr;
  CMyEdit* path_ = nullptr;
  CMyButton* choose_ = nullptr;
  CMyEdit* password_ = nullptr;
  CMyButton* download_ = nullptr;
  CMyButton* retry_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QListWidget* lines_ = nullptr;
};

}  // namespace zel
