#pragma once
// The updater's window "zelworks更新程序": a log, a progress bar and the buttons "更新", "取消", "关闭".
// The sequence itself is zel::Updater; this window shows what it reports.
#include <QDialog>
#include <memory>

#include "update/updater.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class UpdateWindow : public QDialog, private zel::UpdaterView {
  Q_OBJECT

 public:
  explicit UpdateWindow(zel::UpdaterOptions options, QWidget* parent = nullptr);
  ~UpdateWindow() override;

  // Reads the installed editor's version and starts the check.
  void Start();
  // The log as shown, lines separated by "\n".
  QString LogText() const;
  bool Busy() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Esc closes the window only when closing is allowed

 private:
  void AppendLog(const std::string& text) override;
  void SetUpdateEnabled(bool enabled) override;
  void SetCancelEnabled(bool enabled) override;
  void SetProgressVisible(bool visible) override;
  void SetProgress(uint64_t done, uint64_t total) override;
  void PostCheckResult() override;

  // Runs `show` on the window's thread, after everything reported before it.
  template <typename F>
  void OnWindowThread(F show);
  bool RefuseCloseWhileBusy();

  QPlainTextEdit* log_;
  QProgressBar* progress_;
  QPushButton* update_;
  QPushButton* cancel_;
  QPushButton* close_;
  std::unique_ptr<zel::Updater> updater_;  // last: its workers end before the widgets go
};
