#pragma once
// "模拟量诊断" (CHandADDA): analog inputs polled, analog outputs and PWM channels set by hand, and the
// analog input enable word put back when the page is left.
#include <QString>

#include <array>
#include <vector>

#include "pages/diagnosis/analog_diagnosis.h"
#include "ui/diagnosis/diag_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zel {

class CMyButton;

class CHandADDA : public CDiagPage {
  Q_OBJECT
 public:
  CHandADDA(PageContext& context, const QString& label, QWidget* parent);
  const AnalogPresenter& Presenter() const { return presenter_; }
  QTableWidget* Inputs() const { return inputs_; }
  QLineEdit* VoltsField(int n) const { return volts_[size_t(n)]; }
  QLineEdit* DutyField(int n) const { return duty_[size_t(n)]; }
  QLineEdit* FrequencyField(int n) const { return frequency_[size_t(n)]; }
  QCheckBox* OutputTick(int n) const { return output_tick_[size_t(n)]; }
  QCheckBox* PwmTick(int n) const { return pwm_tick_[size_t(n)]; }
  QComboBox* LevelList(int n) const { return level_[size_t(n)]; }
  QLabel* Note() const { return note_; }
  // The read on showing has been shown in the fields.
  bool Filled() const { return filled_; }

 protected:
  void Poll() override;
  void Shown() override;
  void Hidden() override;

 private:
  // Shows channel n as the change left it and sends the change's commands.
  void Send(int n, const std::vector<AnalogCommand>& commands);
  void ShowChannel(int n);

  AnalogPresenter presenter_;
  QTableWidget* inputs_;
  QLabel* note_;
  std::array<QLineEdit*, 4> volts_{}, duty_{}, frequency_{};
  std::array<QCheckBox*, 4> output_tick_{}, pwm_tick_{};
  std::array<QComboBox*, 4> level_{};
  bool filling_ = false;
  bool filled_ = false;
};

}  // namespace zel
