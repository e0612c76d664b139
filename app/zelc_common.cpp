// zelc's own texts and the output helpers every command uses.
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/zelc.h"
#include "platform/paths.h"
#include "platform/translation.h"

namespace zel::zelc {

namespace {

// Pairs an id with its source text; TextOf looks rows up by a linear scan.
struct TextRow {
  Text id;
  const char* text;
};

// Lines of the connection dialog and the register page keep the editor's wording.
constexpr TextRow kTexts[] = {
    {Text::kFileMissing, "找不到文件：%s"},
    {Text::kNotAFile, "不是文件：%s"},
    {Text::kHomeUnreadable, "无法读取安装文件夹：%s"},
    {Text::kHomeMissing, "找不到安装文件夹：%s"},
    {Text::kNotAFolder, "不是文件夹：%s"},
    {Text::kCannotWrite, "无法写入文件：%s"},
    {Text::kCannotRead, "无法读取文件：%s"},
    {Text::kNoSuchLine, "没有第%d行（程序\"%s\"共%d行）。"},
    {Text::kBadProgramName, "程序名称不能用作文件名：%s"},
    {Text::kBadPackage, "文件不是zelExe程序文件或已损坏：%s"},
    {Text::kPackageOutsideBuild, "只能下载build文件夹中的zelExe文件：%s"},
    {Text::kNoSuchPort, "没有串口 COM%d。"},
    {Text::kOverwriteNeedsForce, "文件已经存在，是否覆盖？（覆盖请加 --force）"},
    {Text::kDemoFolderNotEmpty, "文件夹不是空的：%s"},
    {Text::kDemoDataMissing, "找不到随安装提供的文件：%s"},
    {Text::kDemoWritten, "演示安装已生成：%s"},
    {Text::kSplitWritten, "已写入：%s"},
};

// A function-local static, so the lock exists before the first write from any thread, whatever
// order static objects are built in.
std::mutex& OutputLock() {
  static std::mutex lock;
  return lock;
}

// Control characters from names and files are shown, never sent to the terminal: an escape sequence
// in a program name must not recolour or move the terminal.
std::string Visible(const std::string& line) {
  std::string shown;
  for (unsigned char c : line) {
    // Tab, carriage return and line feed pass through; every other C0 control and DEL becomes a
    // four-character \xNN form, e.g. ESC (0x1B) prints as \x1B.
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else {
      shown += char(c);
    }
  }
  return shown;
}

void Write(FILE* stream, const std::string& line) {
  const std::string shown = Visible(line);
  // The escaping is done before the lock is taken, so the lock is held only while the line is
  // written.
  std::lock_guard<std::mutex> hold(OutputLock());
  std::fputs(shown.c_str(), stream);
  std::fputc('\n', stream);
  // The flush happens inside the lock, so the whole line reaches the stream before another thread
  // can write.
  std::fflush(stream);
}

}  // namespace

const char* TextOf(Text text) {
  for (const TextRow& row : kTexts)
    if (row.id == text) return Tr(row.text);
  return "";
}

std::string TerminalLine(const std::string& text) {
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      while (i < text.size() && (text[i] == '\r' || text[i] == '\n' || text[i] == '\t' || text[i] == ' ')) ++i;
      if (i < text.size() && !line.empty()) line += ' ';
      continue;
    }
    line += text[i++];
  }
  return line;
}

void Out(const std::string& line) { Write(stdout, line); }
void Err(const std::string& line) { Write(stderr, line); }

int Fail(const std::string& text) {
  Err(TerminalLine(text));
  return kExitFailed;
}

std::string Format(const char* source_format, ...) {
  // The format is translated before it is used. The variadic arguments still start after
  // source_format, so va_start names that parameter.
  const char* format = Tr(source_format);
  va_list args;
  va_start(args, source_format);
  va_list again;
  // vsnprintf uses up a va_list, so a copy is kept for the second pass. The first pass, with a
  // null buffer, only measures.
  va_copy(again, args);
  int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? size_t(size) : 0, '\0');
  // size + 1 lets vsnprintf write its terminating zero into the spot std::string keeps past its
  // end. A negative size, which signals an encoding error, gives an empty string.
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

bool ParseInt(const std::string& text, long long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 takes C notation: "0x1F" is 31, "017" is 15 and "17" is 17. errno catches overflow, and
  // end must reach the terminator, so "12abc" fails.
  value = std::strtoll(text.c_str(), &end, 0);
  return errno == 0 && end && *end == '\0';
}

bool ParseReal(const std::string& text, double& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0';
}

bool CheckReadableFile(const std::string& path, int& status) {
  if (!PathExists(path)) {
    status = Fail(Format(TextOf(Text::kFileMissing), path.c_str()));
    return false;
  }
  if (IsDirectory(path)) {
    status = Fail(Format(TextOf(Text::kNotAFile), path.c_str()));
    return false;
  }
  status = kExitOk;
  return true;
}

}  // namespace zel::zelc
