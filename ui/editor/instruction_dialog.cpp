/*
 * Opens an instruction line's own editor when its type has one; otherwise it tells the user, by
 * the type's name, that no dialog exists yet. It also supplies the axis count that is in use.
 */
#include "ui/editor/instruction_dialog.h"

#include <QCoreApplication>

#include "core/name_tables.h"
#include "pages/dialogs/editor_base.h"
#include "pages/editor/edit_page.h"
#include "services/workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/page_context.h"

namespace zel {

bool RunInstructionDialog(PageContext& context, QWidget* parent, InstructionRecord& record, std::string& comment,
                          int line) {
  if (HasInstructionEditor(record.Type())) return EditInstruction(context, record, comment, line, parent);
  // The type's display name comes from the workspace's name tables and fills the translated
  // notice; the false result means the record was left unedited.
  const QString name = QString::fromStdString(context.workspace->Names().InstructionName(record.Type()));
  context.messages->Show(parent, QCoreApplication::translate("zel::editor", edit_page_texts::kNoDialogYet).arg(name));
  return false;
}

int ExtensionAxisCountOf(PageContext& context) { return CountsInUse(context).axes; }

}  // namespace zel
