#pragma once
// The debug page CED_Debug ("程序调试"): one program run on the connected controller line by line.
// A thin view over DebugPage: the enter and leave workers and every poll run on the link worker; the
// lines the workers report are queued and shown by the window thread. The line executing is
// highlighted in the program list; lines marked as breakpoints show a dot.
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pages/debug/debug_page.h"
#include "ui/page_roles.h"
#include "ui/poll_page.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTextEdit;

namespace zel {

class CMyButton;
class CPopup_DGvar;
class CPopup_DAnalog;

// Lines from a worker thread for the window thread; shared so a worker outliving the page is safe.
class WorkerLines {
 public:
  void Add(const std::string& line);
  std::vector<std::string> Take();

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class CED_Debug : public CPollPage, public ProgramDebuggerRole {
  Q_OBJECT
 public:
  static constexpr int kFirstPollMs = 50;
  static constexpr int kNextPollMs = 5;
  // State table rows: ports and axes 0..15, then the coordinate system.
  static constexpr int kStateRows = 17;
  enum StateColumn {
    kInPort0, kInState0, kInPort1, kInState1, kAxisName, kPosition, kPositiveLimit, kNegativeLimit, kHome, kAlarm,
    kInPosition, kOutPort0, kOutState0, kOutPort1, kOutState1, kOutPort2, kOutState2, kStateColumns
  };

  CED_Debug(PageContext& context, const QString& label, QWidget* parent);
  ~CED_Debug() override;

  QString LoadedProgramName() const override;
  void LoadProgram(const QString& name) override;

  DebugPage& Presenter() { return presenter_; }
  QTableWidget* ProgramList() const { return program_list_; }
  QTableWidget* StateTable() const { return state_; }
  QListWidget* Messages() const { return messages_; }
  QLineEdit* StartField() const { return start_field_; }
  QLineEdit* EndField() const { return end_field_; }
  QLineEdit* CurrentField() const { return current_field_; }
  QLineEdit* PasswordField() const { return password_; }
  QLineEdit* FeedRateField() const { return feed_rate_; }
  CMyButton* StartButton() const { return start_; }
  CMyButton* PauseButton() const { return pause_; }
  CMyButton* StopButton() const { return stop_; }
  CMyButton* RunButtonOf(RunButton button) const { return run_[int(button)]; }
  CMyButton* BreakpointButton() const { return breakpoint_; }
  CMyButton* FeedUpButton() const { return feed_up_; }
  CMyButton* FeedDownButton() const { return feed_down_; }
  CMyButton* VariablesButton() const { return variables_; }
  CMyButton* AnalogButton() const { return analog_; }
  CPopup_DGvar* VariablesPopup() const { return gvar_popup_; }
  CPopup_DAnalog* AnalogPopup() const { return analog_popup_; }
  // The row highlighted as executing, -1 for none.
  int HighlightedRow() const { return highlighted_; }

 protected:
  void Shown() override;
  void Hidden() override;
  bool MayPoll() const override;
  void Poll() override;

 private:
  void BuildControls();
  void FillProgram();
  void ShowDetails(int row);
  void ShowBreakpoint(int row);
  void FillStateTable();
  void ShowState();
  void ShowFields();
  void ShowButtons();
  void ShowCoordinate();
  void ShowFeedRate();
  void Highlight(int row);
  void AddLine(const std::string& line);
  void DrainWorkerLines();

  void Choose();
  void PressStart();
  void PressPause(bool emergency);
  void PressRun(RunButton button);
  void RampPressed(bool up);
  void RampTick();
  void FeedRateEntered();
  void OpenVariables();
  void OpenAnalog();

  uint32_t ConnectedModel() const;

  DebugPage presenter_;
  std::shared_ptr<WorkerLines> worker_lines_ = std::make_shared<WorkerLines>();
  // Owner of the enter and leave jobs: a hidden page drops its polls, never a worker.
  QObject worker_owner_;

  QTableWidget* program_list_ = nullptr;
  QTextEdit* details_ = nullptr;
  QLabel* program_name_ = nullptr;
  QLineEdit* start_field_ = nullptr;
  QLineEdit* end_field_ = nullptr;
  QLineEdit* current_field_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* feed_rate_ = nullptr;
  CMyButton* feed_up_ = nullptr;
  CMyButton* feed_down_ = nullptr;
  CMyButton* choose_ = nullptr;
  CMyButton* start_ = nullptr;
  CMyButton* pause_ = nullptr;
  CMyButton* stop_ = nullptr;
  CMyButton* run_[3] = {};
  CMyButton* breakpoint_ = nullptr;
  CMyButton* clear_ = nullptr;
  CMyButton* variables_ = nullptr;
  CMyButton* analog_ = nullptr;
  QListWidget* messages_ = nullptr;
  QTableWidget* state_ = nullptr;
  CPopup_DGvar* gvar_popup_ = nullptr;
  CPopup_DAnalog* analog_popup_ = nullptr;

  QTimer ramp_;
  QTimer drain_;
  int highlighted_ = -1;
  std::string shown_start_;
};

}  // namespace zel
