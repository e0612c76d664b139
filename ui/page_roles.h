#pragma once
// What the main window asks of two pages when it opens the debug page: the program open in the
// editor page, and the program loaded in the debug page.
#include <QString>

namespace zel {

class ProgramEditorRole {
 public:
  virtual ~ProgramEditorRole() = default;
  virtual QString OpenProgramName() const = 0;
};

class ProgramDebuggerRole {
 public:
  virtual ~ProgramDebuggerRole() = default;
  virtual QString LoadedProgramName() const = 0;
  virtual void LoadProgram(const QString& name) = 0;
};

}  // namespace zel
