/*
 * Port chooser window: a chooser popup whose presenter lists the ports for the mode, sized by the
 * model in use and named from the workspace. ChoosePort copies the code only when the popup is
 * accepted.
 */
#include "ui/choosers/popup_select.h"

#include <QListWidget>

#include <algorithm>

#include "services/workspace.h"
#include "ui/choosers/model_in_use.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {

CPopup_Select::CPopup_Select(PageContext& context, PortChooserMode mode, QWidget* parent)
    : CChooserPopup(*context.messages, tr("选择端口"), tr("选择："), parent),
      chooser_(mode, CountsInUse(context), context.workspace->Names()) {
  setObjectName(QStringLiteral("CPopup_Select"));
  Attach(chooser_);
  // The rows are filled first so the widest item can be measured; for example a widest item of 30
  // gives 60, and one of 100 gives 116.
  ShowRows();
  // At least 60 pixels, and wide enough for the longest name.
  List()->setMinimumWidth(std::max(60, static_cast<CMyListBox*>(List())->WidestItemWidth() + 16));
}

bool ChoosePort(PageContext& context, QWidget* parent, PortChooserMode mode, int& code) {
  CPopup_Select popup(context, mode, parent);
  if (popup.exec() != QDialog::Accepted) return false;
  code = popup.Code();
  return true;
}

}  // namespace zel
