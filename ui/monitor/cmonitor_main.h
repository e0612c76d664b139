#pragma once
// The main monitor page CMonitor_Main: the axis table with positions and limit and alarm pictures,
// the run buttons of both main threads, their start programs, piece counts and times, the feed rate
// and, below, the scope. One poll cycle of nine queries runs on the link worker; the next is queued
// as soon as the last one ended, while the page is shown.
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <array>
#include <vector>

#include "pages/monitor/main_monitor.h"
#include "ui/poll_page.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace zel {

class CMyButton;
class MonitorScope;

class CMonitor_Main : public CPollPage {
  Q_OBJECT
 public:
  static constexpr int kFirstPollMs = 50;
  static constexpr int kReloadPauseMs = 1000;

  CMonitor_Main(PageContext& context, const QString& label, QWidget* parent);

  MainMonitor& Presenter() { return presenter_; }
  QTableWidget* AxisTable() const { return table_; }
  CMyButton* StartButton(int thread) const { return start_[size_t(thread)]; }
  CMyButton* StopButton(int thread) const { return stop_[size_t(thread)]; }
  CMyButton* ProgramButton(int thread, int program) const { return programs_[size_t(thread)][size_t(program)]; }
  CMyButton* PauseButton() const { return pause_; }
  CMyButton* EmergencyStopButton() const { return estop_; }
  CMyButton* ReloadButton() const { return reload_; }
  CMyButton* ResetButton() const { return reset_; }
  CMyButton* ClearButton() const { return clear_; }
  CMyButton* UpButton() const { return up_; }
  CMyButton* DownButton() const { return down_; }
  QLineEdit* FeedRateField() const { return feed_; }
  QLabel* PiecesLabel(int thread) const { return pieces_[size_t(thread)]; }
  QLabel* PieceTimeLabel(int thread) const { return piece_time_[size_t(thread)]; }
  QLabel* RunTimeLabel(int thread) const { return run_time_[size_t(thread)]; }
  MonitorScope* Scope() const { return scope_; }

 protected:
  void Shown() override;
  void Hidden() override;
  void Poll() override;

 private:
  void Show(const std::vector<MainChange>& changes);
  void ShowCell(const MainChange& change);
  void PressReload();
  void RampTick();
  void FeedRateTyped();

  MainMonitor presenter_;
  QTableWidget* table_;
  std::array<CMyButton*, kMainThreads> start_{}, stop_{};
  std::array<std::array<CMyButton*, kStartPrograms>, kMainThreads> programs_{};
  std::array<QLabel*, kMainThreads> pieces_{}, piece_time_{}, run_time_{};
  CMyButton* pause_;
  CMyButton* estop_;
  CMyButton* reload_;
  CMyButton* reset_;
  CMyButton* clear_;
  CMyButton* up_;
  CMyButton* down_;
  QLineEdit* feed_;
  MonitorScope* scope_;
  QTimer ramp_;
  QElapsedTimer clock_;
};

}  // namespace zel
