#pragma once
// The four program actions of the program-editing group ("打开程序", "新建程序", "保存程序", "另存程序")
// with the editor's chooser, message box and file dialog; the main window calls this for each.
#include <string>

#include "ui/page_catalogue.h"

class QWidget;

namespace zel {

struct PageContext;

// Runs one action on the workspace's open program; the editor page shows the result when it is shown
// again. `written` (may be null) tells whether the program file was written.
void RunEditorProgramAction(PageContext& context, QWidget* parent, ProgramAction action, bool* written = nullptr);
// Opens the program file at `path` in the editor (asking first when the open program is not saved).
void OpenProgramFile(PageContext& context, QWidget* parent, const std::string& path);

}  // namespace zel
