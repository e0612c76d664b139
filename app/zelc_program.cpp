// zelc commands on program files: show, describe, export, and the demo installation.

#include <filesystem>
#include <string>
#include <vector>

#include "app/zelc.h"
#include "compile/build_selection.h"
#include "core/instruction_text.h"
#include "core/program_file.h"
#include "core/working_folders.h"
#include "link/connection.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/instruction_text_names.h"
#include "settings/system_settings.h"

namespace zel::zelc {
namespace {

// Suffix of program files, four characters long, which LoadProgram strips so that "DEMO1" and
// "DEMO1.ilc" name the same program.
constexpr char kProgramSuffix[] = ".ilc";

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size check runs first so compare never gets a start position before the beginning. For
  // example, text "a" with tail ".ilc" gives false without calling compare. An empty tail always
  // matches.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// PROGRAM is a name in the "save" folder (".ilc" may be given) or, with a "/", a path.
struct LoadedProgram {
  // Name used in headings and messages: the argument itself or, for a path, its file name, without
  // the suffix. For example, "dir/A.ilc" gives "A".
  std::string name;
  // Filled by ReadProgramFile; the show, describe and export commands read its model, records and
  // chunks.
  ProgramData data;
};

// On any failure, status holds Fail's result and false is returned, so callers just return status.
bool LoadProgram(const Workspace& home, const std::string& argument, LoadedProgram& program, int& status) {
  std::string path;
  // A slash marks a path, which is used as given; only its file name becomes the program name.
  if (argument.find('/') != std::string::npos) {
    path = argument;
    program.name = std::filesystem::path(argument).filename().string();
  } else {
    program.name = argument;
  }
  // Cuts off exactly the length of kProgramSuffix. A path keeps its own suffix, because only the
  // name is changed.
  if (EndsWith(program.name, kProgramSuffix)) program.name.resize(program.name.size() - 4);
  // Only bare names are looked up in the workspace folder. An empty path from ProgramPath means
  // the name was refused, and the message quotes the argument as typed.
  if (path.empty()) {
    path = ProgramPath(home.Folder(), program.name);
    if (path.empty()) {
      status = Fail(Format(TextOf(Text::kBadProgramName), argument.c_str()));
      return false;
    }
  }
  // CheckReadableFile sets status itself, so nothing is added here.
  if (!CheckReadableFile(path, status)) return false;
  ProgramReadResult result = ReadProgramFile(path, true, program.data);
  if (result != ProgramReadResult::kOk) {
    // The read result's message and the path are joined by a full-width colon.
    status = Fail(std::string(ProgramReadMessage(result)) + "：" + path);
    return false;
  }
  return true;
}

// Writes one demo program; false with the path when it cannot be written.
bool WriteDemoProgram(const std::string& home, const std::string& name, int32_t model,
                      const std::vector<InstructionRecord>& lines, int& status) {
  // Only kOk counts as written. Any other result is reported with the path the program would have
  // had.
  if (WriteProgram(home, name, model, lines, nullptr) == ProgramWriteResult::kOk) return true;
  status = Fail(Format(TextOf(Text::kCannotWrite), ProgramPath(home, name).c_str()));
  return false;
}

// Lines of the demo programs, made like the instruction dialogs make them: defaults of the type, then
// the fields the user would set.
struct DemoLines {
  // Passed to ApplyDefaults for every added line, so fields set on it before the first Add change
  // the defaults of all lines.
  RecordDefaultsContext context;
  std::vector<InstructionRecord> lines;

  // Builds a record of the type, applies the defaults, numbers it with its zero-based position and
  // appends it. The returned reference points into lines, so Set calls change the stored record.
  // It stays valid only until the next Add, since push_back may reallocate.
  InstructionRecord& Add(int type) {
    InstructionRecord record(type);
    ApplyDefaults(record, context);
    record.SetEditLine(int32_t(lines.size()));
    lines.push_back(record);
    return lines.back();
  }
  void Output(int port, int state) {
    InstructionRecord& r = Add(code::kOutput);
    r.SetInt(Field::kOutputPort, port);
    r.SetInt(Field::kOutputState, state);
  }
  void Delay(double seconds) { Add(code::kDelay).SetReal(Field::kDelaySeconds, seconds); }
};

}  // namespace

// Prints the model name and program name, then one short text per record, numbered from 1 with
// three-digit zero padding: the first record is "001  …".
int ShowCommand(Workspace& home, const Arguments& args) {
  LoadedProgram program;
  int status = kExitOk;
  if (!LoadProgram(home, args.positional[0], program, status)) return status;
  // Text names follow the program's own model, not the installation's.
  const SettingsTextNames names = TextNamesOf(home, program.data.model);
  Out(ModelName(uint32_t(program.data.model)) + "  " + program.name);
  for (size_t i = 0; i < program.data.records.size(); ++i)
    Out(Format("%03d  ", int(i + 1)) + ShortText(program.data.records[i], names));
  return kExitOk;
}

int DescribeCommand(Workspace& home, const Arguments& args) {
  long long line = 0;
  // LINE is checked before the file is read, so a bad number is a usage error even when PROGRAM is
  // wrong too.
  if (!ParseInt(args.positional[1], line)) return UsageError("LINE must be a number: " + args.positional[1]);
  LoadedProgram program;
  int status = kExitOk;
  if (!LoadProgram(home, args.positional[0], program, status)) return status;
  const long long count = (long long)program.data.records.size();
  // LINE is 1-based and must lie within 1..count. In a program without records every LINE fails,
  // and the message gives the count.
  if (line < 1 || line > count)
    return Fail(Format(TextOf(Text::kNoSuchLine), int(line), program.name.c_str(), int(count)));
  const SettingsTextNames names = TextNamesOf(home, program.data.model);
  Out(TerminalLine(DescribeInstruction(program.data.records[size_t(line - 1)], names)));
  return kExitOk;
}

int ExportCommand(Workspace& home, const Arguments& args) {
  LoadedProgram program;
  int status = kExitOk;
  if (!LoadProgram(home, args.positional[0], program, status)) return status;
  const std::string& target = args.positional[1];
  // A folder as target is refused before anything is built or written.
  if (IsDirectory(target)) return Fail(Format(TextOf(Text::kNotAFile), target.c_str()));
  const SettingsTextNames names = TextNamesOf(home, program.data.model);
  // Attachments are derived from the record count and the file's chunks, and travel with the
  // records into the exported text.
  std::vector<LineAttachment> attachments = ApplyAttachments(program.data.records.size(), program.data.chunks);
  // Any export failure is reported as a write failure of the target path.
  if (!ExportProgramText(target, program.name, program.data.records, attachments, names))
    return Fail(Format(TextOf(Text::kCannotWrite), target.c_str()));
  return kExitOk;
}

namespace {

// The demo installation's files, written into `home`.
int WriteDemoInstallation(const std::string& home) {
  // Source files come from the "data" folder beside zelc's own program; copies go to the "data"
  // folder of home.
  const std::string delivered = JoinPath(ProgramFolder(), "data");
  const std::string data = JoinPath(home, "data");
  // Working folders are made first, before any file is copied into home.
  CreateWorkingFolders(home);
  // Each file must exist at the source. The first missing one stops the installation with its
  // path, and a failed copy names the destination folder.
  for (const char* file : {"sd5.isd", "sd6.isd", "sd8.isd", "zelCtr.ini", "ports.ini"}) {
    const std::string from = JoinPath(delivered, file);
    if (!PathExists(from)) return Fail(Format(TextOf(Text::kDemoDataMissing), from.c_str()));
    if (!CopyFile(from, JoinPath(data, file))) return Fail(Format(TextOf(Text::kCannotWrite), data.c_str()));
  }

  // One model number shared by the device settings and both demo programs, so the programs match
  // the device.
  constexpr int32_t kDemoModel = 0x804A;
  if (!SaveAllFactorySections(FactorySettingsPath(home), FactorySettings()))
    return Fail(Format(TextOf(Text::kCannotWrite), FactorySettingsPath(home).c_str()));
  SystemSettings system;
  system.com = 99;
  system.baud = 2;
  system.devID = 1;
  // The device type is set to the programs' model.
  system.devType = kDemoModel;
  if (!SaveDevice(SystemSettingsPath(home), system))
    return Fail(Format(TextOf(Text::kCannotWrite), SystemSettingsPath(home).c_str()));
  // Set only by WriteDemoProgram when a write fails.
  int status = kExitOk;
  DemoLines first;
  // Set before the first Add so every line of this program takes it as its default.
  first.context.inter_vel1 = 50.0;
  first.Output(0, 1);
  first.Add(code::kPointToPoint).SetReal(Field::kP2pValue, 100.0);
  {
    InstructionRecord& line = first.Add(code::kLine);
    line.SetInt(Field::kLineAxisMask, 0x3);  // X and Y
    line.SetInt(Field::kLineAbsolute, 1);
    // The last argument indexes the axis, matching bits 0 and 1 of the mask: axis 0 gets 0.0 and
    // axis 1 gets 50.0.
    line.SetReal(Field::kLineTarget, 0.0, 0);
    line.SetReal(Field::kLineTarget, 50.0, 1);
  }
  first.Delay(0.5);
  first.Output(0, 0);
  if (!WriteDemoProgram(home, "DEMO1", kDemoModel, first.lines, status)) return status;

  // Keeps the default context, so its lines get plain defaults.
  DemoLines second;
  second.Output(1, 1);
  second.Delay(1.0);
  second.Output(1, 0);
  if (!WriteDemoProgram(home, "DEMO2", kDemoModel, second.lines, status)) return status;

  BuildSelection selection;
  selection.package_name = "demo";
  selection.slot_programs[0] = "DEMO1";
  // Index kSlotsPerThread is the first slot after main thread 1's slots, so DEMO2 is the first
  // program of main thread 2.
  selection.slot_programs[kSlotsPerThread] = "DEMO2";
  if (!WriteBuildSelection(BuildSelectionPath(home), selection))
    return Fail(Format(TextOf(Text::kCannotWrite), BuildSelectionPath(home).c_str()));
  return kExitOk;
}

}  // namespace

// A fresh installation in DIR: the delivered catalogue files of zelc's own installation, factory
// settings, the connection to the simulator's port COM99 (ports.ini), two sample programs for model
// zEL804A and a build selection that puts one into each main thread. Written into a folder beside DIR
// and renamed into place, so a demo installation that is stopped half-way leaves DIR as it was.
int DemoInstallCommand(Workspace&, const Arguments& args) {
  // A folder that exists must be an empty folder; one that does not exist is fine.
  const std::string folder = args.positional[0];
  // The error_code overloads keep the filesystem calls from throwing.
  std::error_code error;
  if (PathExists(folder)) {
    if (!IsDirectory(folder)) return Fail(Format(TextOf(Text::kNotAFolder), folder.c_str()));
    if (!std::filesystem::is_empty(folder, error))
      return Fail(Format(TextOf(Text::kDemoFolderNotEmpty), folder.c_str()));
  }
  // Normalising keeps a trailing slash as an empty file name. "out/" becomes ".../out/", and
  // parent_path then gives ".../out".
  std::filesystem::path target = std::filesystem::absolute(folder, error).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  const std::string home = target.string();
  // The parent must exist because the scratch folder is made in it.
  if (!std::filesystem::exists(target.parent_path(), error) &&
      !std::filesystem::create_directories(target.parent_path(), error))
    return Fail(Format(TextOf(Text::kCannotWrite), folder.c_str()));
  // Leftovers of demo installations that were killed are ours by their names.
  RemoveStaleTemporaryFiles(target.parent_path().string());
  // The scratch folder sits in the same parent as the target, so the final step is a rename within
  // one folder.
  const std::string scratch = OwnTemporaryPath(target.parent_path().string(), target.filename().string());
  if (!MakeFolder(scratch)) return Fail(Format(TextOf(Text::kCannotWrite), folder.c_str()));
  // Everything is written into scratch; home receives it only through the rename below.
  int status = WriteDemoInstallation(scratch);
  // Under POSIX rename, an existing empty folder at home is replaced, which the emptiness check
  // above allows.
  if (status == kExitOk && rename(scratch.c_str(), home.c_str()) != 0)
    status = Fail(Format(TextOf(Text::kCannotWrite), folder.c_str()));
  // On any failure the scratch folder is removed, leaving the parent as it was.
  if (status != kExitOk) {
    std::filesystem::remove_all(scratch, error);
    return status;
  }

  Out(Format(TextOf(Text::kDemoWritten), home.c_str()));
  return kExitOk;
}

}  // namespace zel::zelc
