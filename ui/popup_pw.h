#pragma once
// The password prompt in front of the protected page groups.
#include <QString>

#include <functional>
#include <string>

#include "ui/popup.h"

class QLineEdit;

namespace zel {

class CPopup_PW : public CPopupBase {
  Q_OBJECT
 public:
  // `scramble` turns the typed text into its stored form (the profile's rotation, plus the
  // installation's when the group's mask bit is set).
  using Scrambler = std::function<std::u16string(const std::u16string&)>;

  CPopup_PW(std::u16string stored, Scrambler scramble, QWidget* parent = nullptr);

  QLineEdit* Field() const { return field_; }
  // Confirms the typed text: closes with OK when it matches, else says "密码错误！" and stays open.
  void Confirm();

 private:
  std::u16string stored_;
  Scrambler scramble_;
  QLineEdit* field_;
};

}  // namespace zel
