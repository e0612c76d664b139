/*
 * Declares four monitor pages as CPollPage subclasses, each owning its presenter by value and
 * exposing it and its widgets through accessors. Poll intervals are set per page: 50 ms, except 40
 * ms for the variable page. CMonitor_Home keeps the shared HomingEntry from Shown until Hidden,
 * and CMonitor_Analog gates polling with MayPoll.
 */
#pragma once
// The ports page CMonitor_IO, the homing page CMonitor_Home, the global-variable page CMonitor_Gvar
// and the analog page CMonitor_Analog: thin views over their presenters in pages/monitor/, each
// polling through the link worker only while it is shown.
#include <QString>

#include <memory>

#include "pages/monitor/homing_monitor.h"
#include "pages/monitor/port_monitor.h"
#include "pages/monitor/variable_monitor.h"
#include "core/analog_display.h"
#include "ui/poll_page.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace zel {

class CMyButton;

class CMonitor_IO : public CPollPage {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 50;
  CMonitor_IO(PageContext& context, const QString& label, QWidget* parent);
  PortMonitor& Presenter() { return presenter_; }
  QListWidget* List() const { return list_; }

 protected:
  void Shown() override;
  void Poll() override;

 private:
  PortMonitor presenter_;
  QListWidget* list_;
};

class CMonitor_Home : public CPollPage {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 50;
  CMonitor_Home(PageContext& context, const QString& label, QWidget* parent);
  HomingMonitor& Presenter() { return presenter_; }
  QTableWidget* Table() const { return table_; }
  QLabel* AxisLabel() const { return axis_; }
  CMyButton* StartButton() const { return start_; }
  CMyButton* StopButton() const { return stop_; }
  CMyButton* ZeroButton() const { return zero_; }
  CMyButton* JogButton() const { return jog_; }

 protected:
  void Shown() override;
  void Hidden() override;
  void Poll() override;

 private:
  void Press(HomingAction button);

  HomingMonitor presenter_;
  // Set in Shown and reset in Hidden; the link jobs keep their own copies alive.
  std::shared_ptr<HomingEntry> entry_;
  QTableWidget* table_;
  QLabel* axis_;
  CMyButton* start_;
  CMyButton* stop_;
  CMyButton* zero_;
  CMyButton* jog_;
};

class CMonitor_Gvar : public CPollPage {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 40;
  CMonitor_Gvar(PageContext& context, const QString& label, QWidget* parent);
  VariableMonitor& Presenter() { return presenter_; }
  QTableWidget* Table() const { return table_; }
  QLineEdit* IdField() const { return id_; }
  QLineEdit* ValueField() const { return value_; }
  CMyButton* SetButton() const { return set_; }

 protected:
  void Shown() override;
  void Poll() override;

 private:
  void PressSet();

  VariableMonitor presenter_;
  QTableWidget* table_;
  QLineEdit* id_;
  QLineEdit* value_;
  CMyButton* set_;
};

class CMonitor_Analog : public CPollPage {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 50;
  CMonitor_Analog(PageContext& context, const QString& label, QWidget* parent);
  const AnalogTable& Presenter() const { return table_model_; }
  QTableWidget* Table() const { return table_; }
  QLabel* Note() const { return note_; }

 protected:
  void Shown() override;
  // Polling runs only for a controller whose model has analog inputs, as cached by Shown.
  bool MayPoll() const override { return analog_model_; }
  void Poll() override;

 private:
  bool AnalogModel() const;
  void ShowReading(const AnalogReading& reading);

  // Cell texts of the analog table; each reading is applied here and only the changed cells are
  // redrawn.
  AnalogTable table_model_;
  QTableWidget* table_;
  QLabel* note_;
  bool analog_model_ = false;  // of the controller connected when the page was shown
};

}  // namespace zel
