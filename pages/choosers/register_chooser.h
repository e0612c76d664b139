#pragma once
// The controller-parameter chooser (CPopup_SetQOR): the entries of the register catalogue; returns
// the identifier of the entry the user chose.
#include <string>

#include "pages/choosers/chooser_list.h"

namespace zel {

class RegisterCatalogue;

enum class RegisterFilter {
  kAll,     // "显示全部控制器参数"
  kAxis,    // "只显示控制器轴参数"
  kGlobal,  // "只显示控制器全局参数"
};

class RegisterChooser : public ListChooser {
 public:
  explicit RegisterChooser(const RegisterCatalogue& catalogue);

  // Rows "%d、%s" (identifier + 1 and name) in catalogue order up to the first entry without a name,
  // each carrying the entry's identifier.
  void SetFilter(RegisterFilter filter);
  RegisterFilter Filter() const { return filter_; }


  ChooserOutcome Confirm();
  // The chosen identifier; -1 until a choice is made.
  int Id() const { return id_; }

 private:
  void Fill();

  const RegisterCatalogue& catalogue_;
  RegisterFilter filter_ = RegisterFilter::kAll;
  int id_ = -1;
};

}  // namespace zel
