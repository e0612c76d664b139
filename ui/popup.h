#pragma once
// The editor's modal popups: frameless, drawn in the popup colours, moved by dragging their
// background; and the common message box CPopup_Warn every page shows its messages in.
#include <QDialog>
#include <QPoint>
#include <QString>

#include <vector>

class QLabel;

namespace zel {

class CMyButton;

class CPopupBase : public QDialog {
  Q_OBJECT
 public:
  CPopupBase(const QColor& background, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint drag_from_;
};

// The captions of the message box: notice for most results, warning for refusals on the naming and
// instruction pages, error for operating-system failures.
enum class MessageTitle { Notice, Warning, Error };
QString MessageTitleText(MessageTitle title);

class CPopup_Warn : public CPopupBase {
  Q_OBJECT
 public:
  enum Type { kOk = 1, kYesNo = 2, kChoice = 3 };

  CPopup_Warn(const QString& text, const QString& title, int type, QWidget* parent = nullptr);
  // A question with its own answers (Chinese texts, shown in the language of the run), the first the
  // default (Enter) and the last the cancel (Esc).
  CPopup_Warn(const QString& text, const QString& title, const std::vector<const char*>& answers,
              QWidget* parent = nullptr);

  QString Text() const { return text_; }
  QString Title() const { return title_; }
  int Type() const { return type_; }
  bool Yes() const { return yes_; }
  // The answer chosen: its index, the cancel's when the box was closed otherwise.
  int Choice() const { return choice_; }

 private:
  void Build(const std::vector<const char*>& answers);

  QString text_, title_;
  int type_;
  bool yes_ = false;
  int choice_ = -1;
};

// Shows one message with "确定"; returns when it is closed.
void ShowNotice(QWidget* parent, const QString& text, MessageTitle title = MessageTitle::Notice);
// Asks with "是"/"否"; true for "是".
bool AskYesNo(QWidget* parent, const QString& text, MessageTitle title = MessageTitle::Notice);

// Asks with the answers given; the index of the one chosen (Esc: the last, the cancel).
int AskChoice(QWidget* parent, const QString& text, const std::vector<const char*>& answers,
              MessageTitle title = MessageTitle::Notice);

// Message texts may carry Windows line ends and tab runs; shown, a line break is one break and a
// line does not start with a run of tabs.
QString ShownMessage(const QString& text);

}  // namespace zel
