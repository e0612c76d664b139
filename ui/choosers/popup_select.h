#pragma once
// The port chooser CPopup_Select: the inputs, outputs or inputs and axis ports of the model in use, by
// their names; returns the chosen port's code.
#include "pages/choosers/port_chooser.h"
#include "ui/choosers/choosers.h"

namespace zel {

class CPopup_Select : public CChooserPopup {
  Q_OBJECT
 public:
  CPopup_Select(PageContext& context, PortChooserMode mode, QWidget* parent = nullptr);
  int Code() const { return chooser_.Code(); }

 protected:
  ChooserOutcome Confirmed() override { return chooser_.Confirm(); }

 private:
  PortChooser chooser_;
};

}  // namespace zel
