// zelc dump and load: a program file as UTF-8 text for version control, and the text written back
// into a program file. The text reads back to the same file bytes; a text with a fault is refused with
// its line and nothing is written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/zelc.h"
#include "core/program_dump.h"
#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/workspace.h"

namespace zel::zelc {
namespace {

constexpr char kNotRepresentable[] = "程序文件含有无法写成文本的内容（附加数据的顺序或文件末尾多余的字节）：%s";

// PROGRAM is a name in the "save" folder (".ilc" may be given) or, with a "/", a path.
bool ProgramFilePath(const Workspace& home, const std::string& argument, std::string& path, int& status) {
  if (argument.find('/') != std::string::npos) {
    path = argument;
    return true;
  }
  std::string name = argument;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ilc") == 0) name.resize(name.size() - 4);
  path = ProgramPath(home.Folder(), name);
  if (!path.empty()) return true;
  status = Fail(Format(TextOf(Text::kBadProgramName), argument.c_str()));
  return false;
}

}  // namespace

int DumpCommand(Workspace& home, const Arguments& args) {
  std::string path;
  int status = kExitOk;
  if (!ProgramFilePath(home, args.positional[0], path, status) || !CheckReadableFile(path, status)) return status;
  std::vector<uint8_t> file;
  if (ReadFileBytes(path, file) != ReadResult::kOk) return Fail(Format(TextOf(Text::kCannotRead), path.c_str()));
  ProgramData program;
  const ProgramReadResult read = DecodeProgram(file.data(), file.size(), true, program);
  if (read != ProgramReadResult::kOk) return Fail(std::string(ProgramReadMessage(read)) + "：" + path);
  const std::string text = ProgramToText(program);
  // A file the suite did not write (its attachments out of line order, bytes after the last chunk)
  // would not come back the same: say so rather than hand out a text that loses them.
  ProgramData back;
  ProgramTextError error;
  if (!ProgramFromText(text, back, error) || EncodeProgram(back.model, back.records, &back.chunks) != file)
    return Fail(Format(kNotRepresentable, path.c_str()));
  if (args.positional.size() < 2) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return kExitOk;
  }
  const std::string& target = args.positional[1];
  if (IsDirectory(target)) return Fail(Format(TextOf(Text::kNotAFile), target.c_str()));
  if (!WriteFileAtomic(target, text)) return Fail(Format(TextOf(Text::kCannotWrite), target.c_str()));
  return kExitOk;
}

int LoadCommand(Workspace& home, const Arguments& args) {
  const std::string& source = args.positional[0];
  int status = kExitOk;
  if (!CheckReadableFile(source, status)) return status;
  std::string text;
  if (ReadFileText(source, text) != ReadResult::kOk) return Fail(Format(TextOf(Text::kCannotRead), source.c_str()));
  ProgramData program;
  ProgramTextError error;
  if (!ProgramFromText(text, program, error)) return Fail(ProgramTextMessage(error));
  std::string path;
  if (!ProgramFilePath(home, args.positional[1], path, status)) return status;
  if (IsDirectory(path)) return Fail(Format(TextOf(Text::kNotAFile), path.c_str()));
  if (PathExists(path) && !args.Flag("--force")) return Fail(TextOf(Text::kOverwriteNeedsForce));
  if (WriteProgramFile(path, program.model, program.records, &program.chunks) != ProgramWriteResult::kOk)
    return Fail(Format(TextOf(Text::kCannotWrite), path.c_str()));
  return kExitOk;
}

}  // namespace zel::zelc
