/*
 * Declares the six hand-diagnosis pages, each a CDiagPage that holds its presenter by value
 * together with raw pointers to the widgets its constructor builds. The presenter is declared
 * first in every class, so C++ constructs it before the constructor body runs and the body can
 * read it while laying out widgets. Public accessors hand those widget pointers out. Every page
 * except CHandGantry overrides Poll, and CHandOut also reacts to hiding, closing, state changes
 * and mouse release.
 */
#pragma once
// The diagnosis pages of inputs, outputs, axes, errors, backlash compensation and gantry coupling:
// thin views over their presenters, polling through the link worker while shown.
#include <QString>

#include <vector>

#include "pages/diagnosis/io_diagnosis.h"
#include "pages/diagnosis/motion_diagnosis.h"
#include "ui/diagnosis/diag_page.h"

// Only pointers to these Qt widgets appear here, so forward declarations are enough and the header
// avoids pulling in the widget headers.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zel {

class CMyButton;

// "输入诊断"
class CHandIn : public CDiagPage {
  Q_OBJECT
 public:
  CHandIn(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* Inputs() const { return inputs_; }
  QTableWidget* Axes() const { return axes_; }
  // The state shown for input `n` (true: high, open).
  bool InputShownHigh(int n) const;

 protected:
  // Fills the input and axis tables from values read on each poll.
  void Poll() override;

 private:
  // Declared before the widget pointers, so it is ready when the constructor body builds the
  // tables.
  InputsPresenter presenter_;
  QTableWidget* inputs_;
  QTableWidget* axes_;
};

// "输出诊断"
class CHandOut : public CDiagPage {
  Q_OBJECT
 public:
  CHandOut(PageContext& context, const QString& label, QWidget* parent);
  // Indexes with operator[] and no bounds check, so n must lie in 0 to buttons_.size()-1; a
  // negative n converts to a huge size_t.
  CMyButton* OutputButton(int n) const { return buttons_[size_t(n)]; }
  QButtonGroup* Modes() const { return modes_; }
  // Returned by const reference, so callers can inspect the output states but change them only
  // through the page.
  const OutputsPresenter& Presenter() const { return presenter_; }

 protected:
  void Poll() override;
  // Extra hooks on this page alone: hiding, closing and releasing the mouse all pass through the
  // page.
  void Hidden() override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The single path by which an output change leaves the page.
  void Send(const OutputSwitch& change);
  void ShowStates(const std::vector<int>& changed);

  OutputsPresenter presenter_;
  std::vector<CMyButton*> buttons_;
  QButtonGroup* modes_;
  // Owns the switches that turn a held output off: hiding the page must not drop them.
  QObject* releases_;
};

// "轴诊断"
class CHandAxis : public CDiagPage {
  Q_OBJECT
 public:
  CHandAxis(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* Table() const { return table_; }
  CMyButton* JogButton() const { return jog_; }

 protected:
  void Poll() override;

 private:
  AxesPresenter presenter_;
  QTableWidget* table_;
  CMyButton* jog_;
};

// "错误诊断"
class CHandErr : public CDiagPage {
  Q_OBJECT
 public:
  CHandErr(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* Axes() const { return axes_; }
  QTableWidget* System() const { return system_; }
  QLabel* CodeLabel() const { return code_; }
  QLabel* CorrectionsLabel() const { return corrections_; }
  CMyButton* TrafficButton() const { return traffic_; }

 protected:
  void Poll() override;

 private:
  ErrorsPresenter presenter_;
  QTableWidget* axes_;
  QTableWidget* system_;
  QLabel* code_;
  QLabel* corrections_;
  CMyButton* traffic_;
};

// "补偿诊断"
class CHandCompen : public CDiagPage {
  Q_OBJECT
 public:
  CHandCompen(PageContext& context, const QString& label, QWidget* parent);
  QTableWidget* Table() const { return table_; }
  // Same unchecked indexing as OutputButton: n must be a valid index into fields_.
  QLineEdit* Field(int n) const { return fields_[size_t(n)]; }  // start, end, max, acc, dec, distance
  QCheckBox* EnableTick() const { return enable_; }
  QComboBox* AxisList() const { return axis_; }
  CMyButton* SetButton() const { return set_; }

 protected:
  void Poll() override;

 private:
  CompensationPresenter presenter_;
  QTableWidget* table_;
  std::vector<QLineEdit*> fields_;
  QCheckBox* enable_;
  QComboBox* axis_;
  CMyButton* set_;
  CMyButton* cancel_linear_;
};

// "龙门驱动"
class CHandGantry : public CDiagPage {
  Q_OBJECT
 public:
  CHandGantry(PageContext& context, const QString& label, QWidget* parent);
  QComboBox* MasterList() const { return master_; }
  QComboBox* SlaveList() const { return slave_; }
  QLineEdit* CoefficientField() const { return coefficient_; }
  QLineEdit* MaximumField() const { return maximum_; }
  QLineEdit* CorrectionField() const { return correction_; }
  CMyButton* SetButton() const { return set_; }
  CMyButton* CancelButton() const { return cancel_; }
  QLabel* Note() const { return note_; }

 private:
  // This page has no Poll override, so its state changes only through these clicks and the
  // presenter.
  void SetGantryClicked();

  GantryPresenter presenter_;
  QComboBox* master_;
  QComboBox* slave_;
  QLineEdit* coefficient_;
  QLineEdit* maximum_;
  QLineEdit* correction_;
  CMyButton* set_;
  CMyButton* cancel_;
  QLabel* note_;
};

}  // namespace zel
