#pragma once
// The instruction dialog's host, CCMD_Main: instruction and line, the comment, the axis positions,
// the hand-wheel and teach key, the jog popup, the coordinate system, and the one editor of the
// record's type. Every controller exchange runs on the link worker; the poll skips a tick while the
// last one is under way. The hand-wheel is released however the dialog ends.
#include <QDialog>

#include <memory>
#include <string>

#include "pages/dialogs/instruction_host.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace zel {

struct PageContext;
class CMyCmdDlg;

class CCMD_Main : public QDialog {
  Q_OBJECT
 public:
  CCMD_Main(PageContext& context, const InstructionRecord& record, int line, const std::string& comment,
            QWidget* parent = nullptr);
  ~CCMD_Main() override;

  const InstructionRecord& Record() const { return host_->Record(); }
  const std::string& Comment() const { return host_->Comment(); }
  InstructionHost& Host() { return *host_; }
  CMyCmdDlg* EditorView() const { return view_; }
  QPushButton* ConfirmButton() const { return confirm_; }
  QPushButton* CancelButton() const { return cancel_; }
  QTableWidget* Positions() const { return positions_; }

  // "确定" and "取消", as the buttons and the teach key run them. Enter is "确定" (outside the comment),
  // Esc and the close box "取消".
  void ConfirmClicked();
  void CancelClicked();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Poll();
  void ShowPulses(const std::vector<int32_t>& pulses);
  void ShowHandwheel(const std::vector<int32_t>& values);
  void ChooseHandwheel();
  void ChooseCoordinate(int entry);
  void ReadCoordinate();
  void ShowCoordinate(int32_t current);
  // Stops the poll and releases the hand-wheel; once.
  void Finish();

  PageContext& context_;
  HostMemory memory_;
  std::unique_ptr<InstructionHost> host_;
  CMyCmdDlg* view_ = nullptr;
  QLabel* instruction_ = nullptr;
  QLabel* line_ = nullptr;
  QPlainTextEdit* comment_ = nullptr;
  QTableWidget* positions_ = nullptr;
  QComboBox* wheel_axis_ = nullptr;
  QComboBox* wheel_ratio_ = nullptr;
  QComboBox* coordinate_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* poll_ = nullptr;
  int32_t current_coordinate_ = -1;
  bool finished_ = false;
};

// Edits one line's record and comment in the dialog of its type; true when confirmed (record and
// comment then hold the result; the record's attachment reference stays the caller's).
bool EditInstruction(PageContext& context, InstructionRecord& record, std::string& comment, int line,
                     QWidget* parent);

}  // namespace zel
