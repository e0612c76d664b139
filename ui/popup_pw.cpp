/*
 * Builds a modal password prompt: a masked line edit over OK and Cancel buttons. OK and Return in
 * the field both call Confirm, and Cancel rejects the dialog. Confirm reads at most kReadUnits
 * UTF-16 units and refuses anything that long. Otherwise it passes the text through the given
 * scrambler and compares the result with the stored form. A match accepts the dialog; a mismatch
 * shows a notice and leaves the dialog open for another try.
 */
#include "ui/popup_pw.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "settings/catalogues.h"
#include "ui/main_texts.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"
#include "ui/qt_text.h"

namespace zel {
namespace {
constexpr int kReadUnits = 9;  // one more than a password may have, so a long one is seen as such
}  // namespace

CPopup_PW::CPopup_PW(std::u16string stored, Scrambler scramble, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::MessageBackground), parent),
      stored_(std::move(stored)),
      scramble_(std::move(scramble)) {
  setObjectName(QStringLiteral("CPopup_PW"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* prompt = new QLabel(Utf8(main_texts::kPasswordPrompt), this);
  prompt->setFont(SongFont(18));
  layout->addWidget(prompt);
  auto* edit = new CMyEdit(this);
  edit->setEchoMode(QLineEdit::Password);
  edit->setFixedHeight(30);
  // Kept as a member so Confirm and Field() reach the edit after construction.
  field_ = edit;
  layout->addWidget(field_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new CMyButton(Utf8("确定"), this);
  auto* cancel = new CMyButton(Utf8("取消"), this);
  ok->setObjectName(QStringLiteral("确定"));
  cancel->setObjectName(QStringLiteral("取消"));
  for (CMyButton* b : {ok, cancel}) b->setFixedSize(96, 34);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addSpacing(24);
  buttons->addWidget(cancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CPopup_PW::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Return in the field confirms just as the OK button does.
  connect(field_, &QLineEdit::returnPressed, this, &CPopup_PW::Confirm);
  setMinimumWidth(340);
}

void CPopup_PW::Confirm() {
  // Cutting at nine units keeps any over-long entry recognisable without holding all of it, e.g.
  // twelve typed characters become nine.
  const std::u16string typed = field_->text().left(kReadUnits).toStdU16String();
  // A text of nine or more units is refused before scrambling; one of up to eight is scrambled and
  // compared with the stored form.
  if (typed.size() >= size_t(kReadUnits) || !PasswordMatches(scramble_(typed), stored_)) {
    ShowNotice(this, Utf8(main_texts::kWrongPassword));
    return;
  }
  accept();
}

}  // namespace zel
