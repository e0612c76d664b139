#pragma once
// Register commands typed into a command box, run on a link session: commands end at a line break
// or ";", words are separated by white space and commas; "wr NAME VALUE [AXIS]" writes a register,
// "rd NAME" reads one (per-axis registers for all axes). Shared by zelc and the diagnosis page.
#include <functional>
#include <string>
#include <vector>

#include "link/link_session.h"

namespace zel {

extern const char* const kRegisterCommandDone;   // "执行第%d条指令！"
extern const char* const kRegisterSyntaxError;   // "第%d条指令语法错误！"

// The commands of a text, each as its words.
std::vector<std::vector<std::string>> SplitRegisterCommands(const std::string& text);

// Runs the commands in order and stops at the first that fails. Each command gives one line: the
// value read, "执行第N条指令！", "第N条指令语法错误！", or the reason the exchange failed (the
// session's last-result text on one line, "指令发送失败！" when it is empty). True when every
// command ran.
bool RunRegisterCommands(LinkSession& session, const std::string& text,
                         const std::function<void(const std::string&)>& line);

// A register value shown signed by its width (1, 2 or 3 words): "-2(0xFFFE)".
std::string RegisterValueText(const uint16_t* words, int length_code);

}  // namespace zel
