#pragma once
// What the editor's page tests share: a temporary installation with a small model catalogue, and a
// script that answers the modal popups a call opens, recording what they said.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zel::test {

// A temporary installation folder (removed at the end): data/sd8.isd with two models, the simulator
// linked in from the build tree, and a registry file of its own. It becomes the installation folder.
class TempInstallation {
 public:
  TempInstallation();
  ~TempInstallation();
  const std::string& Folder() const { return folder_; }
  std::string Path(const std::string& relative) const;
  void WriteFile(const std::string& relative, const std::string& text) const;
  void RemoveFile(const std::string& relative) const;
  // sd7.isd with one profile of these permission bits and passwords (empty = none), and the
  // installation record that agrees with it.
  void WriteAccessProfile(int32_t permissions, const std::u16string& system_password,
                          const std::u16string& factory_password, const std::u16string& program_password) const;

 private:
  std::string folder_;
};

// Answers the modal popups that open while a call runs, one step per popup, in order. Each step gets
// the popup and must not block: anything that opens another popup is queued. The texts of message boxes (CPopup_Warn and platform boxes) are collected in Seen().
class PopupScript : public QObject {
  Q_OBJECT
 public:
  using Step = std::function<void(QWidget* popup)>;
  PopupScript();
  void Then(Step step) { steps_.push_back(std::move(step)); }
  // Common steps: click the button with this text; type a text into the popup's first line edit.
  static Step Click(const QString& button);
  static Step TypeAndClick(const QString& text, const QString& button);
  QStringList Seen() const { return seen_; }
  int Unanswered() const { return int(steps_.size()) - next_; }

 private:
  void Poll();
  std::vector<Step> steps_;
  int next_ = 0;
  QPointer<QWidget> last_;  // nulls itself when the popup is destroyed
  QStringList seen_;
  QTimer timer_;
};

// Text of a message box popup (CPopup_Warn or a platform box), empty for other popups.
QString PopupText(QWidget* popup);

}  // namespace zel::test
