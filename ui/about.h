#pragma once
// The about box CMyAbout: the display texts, the editor's version, a background update check, and the
// four invisible corner areas whose sequence opens the factory settings.
#include <QString>

#include <array>
#include <string>

#include "ui/background_work.h"
#include "ui/popup.h"

class QLabel;

namespace zel {

class DisplayTexts;

class CMyButton;

// Starts the updater of the installation (the about box's buttons, the window's menu); a warning when
// it cannot be started.
void OpenUpdater(QWidget* parent);
// A contact detail as shown beside its caption ("电话："): without the caption a stored value may
// still begin with.
QString ContactValue(const QString& stored, const QString& caption);

class CMyAbout : public CPopupBase {
  Q_OBJECT
 public:
  // exec() result of a completed corner sequence.
  static constexpr int kFactoryResult = 9;
  static constexpr int kCornerSize = 36;
  enum Corner { kTopLeft, kTopRight, kBottomRight, kBottomLeft, kNoCorner };
  // The order the corners must be clicked in, each once with no other click between: a crossing
  // stroke, top-left, bottom-right, top-right, bottom-left, so no walk around the edge finds it.
  static constexpr std::array<Corner, 4> kCornerSequence = {kTopLeft, kBottomRight, kTopRight, kBottomLeft};

  // `install_folder` is the installation whose update state the check reads and writes.
  CMyAbout(const DisplayTexts& texts, std::string install_folder, QWidget* parent = nullptr);

  // "%d.%d.%d.%d 版" of the running editor.
  static QString VersionText();
  QRect CornerRect(Corner corner) const;
  // Steps of the corner sequence clicked so far.
  int SequenceStep() const { return step_; }
  CMyButton* NewVersionButton() const { return new_version_; }
  // "检查更新": opens the updater at any time.
  CMyButton* CheckUpdatesButton() const { return check_updates_; }
  // The update check found another release; the button to start the updater shows when the
  // announced version suits this one.
  void OnUpdateFound();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Click(Corner corner);
  void StartUpdateCheck();

  std::string install_folder_;
  int step_ = 0;
  CMyButton* new_version_;
  CMyButton* check_updates_ = nullptr;
  BackgroundWork background_{this};
};

}  // namespace zel
