/*
 * Tokenizes command text and runs "rd" and "wr" register commands over a link session.
 * SplitRegisterCommands produces word lists. RunRegisterCommands numbers the commands from 1,
 * checks each command's shape and register name, then reads through ReadRegisterLine or writes
 * through WriteRegister. Each command yields one result line through the callback, and the run
 * stops at the first failure. RegisterValueText turns the raw words into signed and hex text.
 */
#include "link/register_script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/instruction_record.h"
#include "link/commands.h"
#include "link/register_map.h"
#include "platform/translation.h"

namespace zel {

const char* const kRegisterCommandDone = "执行第%d条指令！";
const char* const kRegisterSyntaxError = "第%d条指令语法错误！";

namespace {

bool WholeInt(const std::string& text, long long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 accepts "12", "0x1F" and leading-zero octal. Trailing characters such as "12a" are
  // rejected, and so is an out-of-range value, which sets errno.
  value = std::strtoll(text.c_str(), &end, 0);
  return errno == 0 && end && *end == '\0';
}

bool WholeReal(const std::string& text, double& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // "1e3" gives 1000, and an overflowing literal sets errno and fails.
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0';
}

std::string Numbered(const char* format, int number) {
  char text[128];
  // The translated format goes into a 128-byte buffer, and a longer result is truncated.
  std::snprintf(text, sizeof text, Tr(format), number);
  return text;
}

// The failure text as one line: line breaks and the tabs after them become single spaces.
std::string FailureLine(const LinkSession& session) {
  const std::string text = FailureText(session);
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\t') {
      space = true;
      continue;
    }
    // Line breaks and tabs are dropped at both ends, and each run of them inside the text becomes
    // one space: "a\r\n\tb\n" gives "a b".
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// One "rd NAME": per-axis registers for all axes, single-value ones with axis 0.
bool ReadRegisterLine(LinkSession& session, const RegisterEntry& entry, std::string& line) {
  const int length = entry.length_code;
  std::vector<uint16_t> words;
  if (entry.IsGlobal()) {
    // A reply with fewer words than the register's width counts as a failed read.
    if (!ReadRegister(session, entry.address, uint8_t(length), 0, words) || words.size() < size_t(length))
      return false;
    line = std::string(entry.name) + " = " + RegisterValueText(words.data(), length);
    return true;
  }
  if (!ReadRegister(session, entry.address, 5, uint8_t(length), words)) return false;
  line.clear();
  // Each axis takes length words, and the loop stops when either the words or the kAxisCountMax
  // axes run out. With length 2 and 10 words, five axes are shown. Every part, the last included,
  // ends with ", ".
  for (size_t axis = 0; (axis + 1) * size_t(length) <= words.size() && axis < size_t(kAxisCountMax); ++axis)
    line += std::string(entry.name) + "[" + kAxisLetters[axis] + "] = " +
            RegisterValueText(words.data() + axis * size_t(length), length) + ", ";
  return true;
}

}  // namespace

std::string RegisterValueText(const uint16_t* words, int length_code) {
  uint64_t raw = 0;
  // words[0] holds the lowest 16 bits. For example, {0x0000, 0x0001} with length 2 gives
  // 65536(0x10000).
  for (int w = 0; w < length_code; ++w) raw |= uint64_t(words[w]) << (16 * w);
  char text[64];
  switch (length_code) {
    case 1: std::snprintf(text, sizeof text, "%d(0x%X)", int(int16_t(raw)), unsigned(raw)); break;
    case 2: std::snprintf(text, sizeof text, "%d(0x%X)", int32_t(uint32_t(raw)), unsigned(raw)); break;
    default: {
      // The value is shifted up and then arithmetically down, which sign-extends bit 47: a raw
      // value of 0xFFFFFFFFFFFF gives -1. Every length_code other than 1 or 2 takes this path.
      int64_t value = int64_t(raw << 16) >> 16;  // sign of bit 47
      std::snprintf(text, sizeof text, "%lld(0x%llX)", (long long)value, (unsigned long long)raw);
    }
  }
  return text;
}

std::vector<std::vector<std::string>> SplitRegisterCommands(const std::string& text) {
  // A separator opens a new command only when the current one has words, so blank lines and ";;"
  // add nothing and a trailing empty command is popped. For example, "rd A;;wr B 1,2" gives {rd,A}
  // and {wr,B,1,2}, and empty text gives no commands.
  std::vector<std::vector<std::string>> commands(1);
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) commands.back().push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ';') {
      end_word();
      if (!commands.back().empty()) commands.emplace_back();
    } else if (c == ' ' || c == '\t' || c == ',') {
      end_word();
    } else {
      word += c;
    }
  }
  end_word();
  if (commands.back().empty()) commands.pop_back();
  return commands;
}

bool RunRegisterCommands(LinkSession& session, const std::string& text,
                         const std::function<void(const std::string&)>& line) {
  int number = 0;
  for (const std::vector<std::string>& words : SplitRegisterCommands(text)) {
    ++number;
    // words[0] always exists, because the split never returns an empty command.
    const bool write = words[0] == "wr";
    const bool read = words[0] == "rd";
    const int index = words.size() >= 2 ? FindRegister(words[1].c_str()) : -1;
    double value = 0;
    long long axis = 0;
    // The magnitude bound keeps the int64 conversion below in range, and the 0..255 axis range
    // fits uint8_t. A write of three words uses axis 0.
    const bool shape_ok = (read && words.size() == 2) ||
                          (write && (words.size() == 3 || words.size() == 4) && WholeReal(words[2], value) &&
                           std::isfinite(value) && std::fabs(value) < 9.2e18 &&
                           (words.size() == 3 || (WholeInt(words[3], axis) && axis >= 0 && axis < 256)));
    // An unknown name and a bad shape give the same line, numbered by the command's position in
    // the text.
    if (index < 0 || !shape_ok) {
      line(Numbered(kRegisterSyntaxError, number));
      return false;
    }
    const RegisterEntry& entry = RegisterAt(index);
    if (read) {
      std::string shown;
      if (!ReadRegisterLine(session, entry, shown)) {
        line(FailureLine(session));
        return false;
      }
      line(shown);
    } else {
      // The conversion truncates toward zero: 2.7 becomes 2 and -2.7 becomes -2.
      int64_t raw = int64_t(value);
      // Registers of 16 and 32 bits keep only the low 32 bits, sign-extended, so 4294967295 is
      // written as -1.
      if (entry.length_code < 3) raw = int64_t(int32_t(uint32_t(uint64_t(raw))));
      if (!WriteRegister(session, entry.address, uint8_t(entry.length_code), uint8_t(axis), raw)) {
        line(FailureLine(session));
        return false;
      }
      line(Numbered(kRegisterCommandDone, number));
    }
  }
  return true;
}

}  // namespace zel
