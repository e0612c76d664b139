#pragma once
// The text forms of an instruction: the short one-line text of the program list, the multi-line
// description beside the instruction dialogs, and the text export of a whole program (GBK, CR LF).
// Texts are built from the record alone plus names: instruction and port names from the name tables,
// everything that lives in the settings images or the extension registry through InstructionTextNames.
#include <string>
#include <vector>

#include "core/instruction_record.h"
#include "core/name_tables.h"
#include "core/program_file.h"

namespace zel {

// Names the texts need from the name tables, the settings images, the catalogues and the extension
// registry. The base class answers as a fresh installation would: axis count 4, axis names "%c轴", no
// other names, and instruction, port and extension names from the given name tables.
class InstructionTextNames {
 public:
  explicit InstructionTextNames(const NameTables& tables = DefaultNameTables()) : tables_(tables) {}
  virtual ~InstructionTextNames() = default;
  const NameTables& Tables() const { return tables_; }
  // Axis count of the program model from the device catalogue; 0 when unknown (the texts then use 4).
  virtual int AxisCount() const { return 0; }
  // Axis name of the factory settings for axis 0..15.
  virtual std::string AxisName(int axis) const;
  // Name of preset work position `number` (0-based as stored in the record).
  virtual std::string PresetName(int number) const { return std::string(); }
  // Name of the coordinate system the record's 0-based number selects.
  virtual std::string CoordinateSystemName(int number) const { return std::string(); }
  // Names of follow targets by list position (analog input, analog output, PWM lists).
  virtual std::string AnalogInputTargetName(int index) const { return std::string(); }
  virtual std::string AnalogOutputTargetName(int index) const { return std::string(); }
  virtual std::string PwmTargetName(int index) const { return std::string(); }
  // Display name of the register catalogue entry a parameter instruction chose (the record's value).
  virtual std::string ParameterName(int entry) const { return std::string(); }
  // Name of an extension instruction; false when the registry does not know the code.
  virtual bool ExtensionName(int code, std::string& name) const;

 private:
  const NameTables& tables_;
};

// One line for the program list; empty for a code in no name table and no extension registry.
std::string ShortText(const InstructionRecord& record, const InstructionTextNames& names);
// The description; "无效的指令" for a code without one.
std::string DescribeInstruction(const InstructionRecord& record, const InstructionTextNames& names);

// Writes the program as a GBK text file with CR LF lines: a header line, the program name, and for
// each line its number (1-based), description and comment. `attachments` may be shorter than the
// program (lines without an entry have no comment). False when the file cannot be written.
bool ExportProgramText(const std::string& path, const std::string& program_name,
                       const std::vector<InstructionRecord>& records,
                       const std::vector<LineAttachment>& attachments, const InstructionTextNames& names);
// The bytes ExportProgramText writes.
std::string ProgramTextGbk(const std::string& program_name, const std::vector<InstructionRecord>& records,
                           const std::vector<LineAttachment>& attachments, const InstructionTextNames& names);

}  // namespace zel
