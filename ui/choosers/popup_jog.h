#pragma once
// The jog popup CPopup_Jog ("点动/点步/定点"): moves the axes by hand through the link worker. A held
// continuous jog stops when its button is released and also when the popup loses the focus, is hidden
// or is closed, so a lost release never leaves an axis moving.
#include <QString>

#include <vector>

#include "pages/choosers/jog_controller.h"
#include "ui/popup.h"

class QButtonGroup;
class QLineEdit;

namespace zel {

struct PageContext;
class CMyButton;

class CPopup_Jog : public CPopupBase {
  Q_OBJECT
 public:
  explicit CPopup_Jog(PageContext& context, QWidget* parent = nullptr);
  ~CPopup_Jog() override;

  // The plus and minus button of an axis (all 16 exist; those beyond the model's axes are hidden).
  CMyButton* AxisButton(int axis, bool positive) const;
  QLineEdit* SpeedField() const { return speed_; }
  QLineEdit* StepField() const { return step_; }
  QLineEdit* TargetField() const { return target_; }
  QButtonGroup* Modes() const { return modes_; }
  // A continuous jog is running and waits for its stop.
  bool Holding() const { return jog_.Holding(); }

 protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  JogFields Fields() const;
  void ShowFields(const JogFields& fields);
  void Pressed(int axis, bool positive);
  void Clicked(int axis, bool positive);
  // Sends the stop of a held jog, if any.
  void StopHeld();
  void Send(const JogCommand& command);

  PageContext& context_;
  JogController jog_;
  std::vector<CMyButton*> buttons_;  // axis k: 2k plus, 2k + 1 minus
  QLineEdit* speed_;
  QLineEdit* step_;
  QLineEdit* target_;
  QButtonGroup* modes_;
  bool showing_failure_ = false;
};

// Opens the jog popup modally.
void OpenJogPopup(PageContext& context, QWidget* parent);

}  // namespace zel
