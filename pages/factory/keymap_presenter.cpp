/*
 * Maps the key mapping page's flat row numbers onto three binding groups, names and explains each
 * function, and edits a working copy of the keymap section. GroupOf turns a row into its group and
 * index, and Slot turns that into pointers into the working copy's port and level arrays. Select
 * must come before BindInput, Unbind or SetLevel, which act on the selected row. Edits stay in the
 * working copy until LeaveCheck finds no port bound twice and copies it into the settings. Shown
 * throws unsaved edits away.
 */
#include "pages/factory/keymap_presenter.h"

#include <cstdio>

#include "core/instruction_record.h"
#include "pages/factory/factory_checks.h"
#include "pages/factory/factory_texts.h"
#include "platform/translation.h"

namespace zel {
namespace {

// The +1 leaves one blank separator row after the key functions; kJogFirstRow likewise skips one
// row after the handwheel rows.
constexpr int kHandwheelFirstRow = kKeyMapCount + 1;
constexpr int kJogFirstRow = kHandwheelFirstRow + kHandwheelMapCount + 1;

enum class Group { kKey, kHandwheel, kJog, kNone };

// Example: row kHandwheelFirstRow + 2 gives kHandwheel with index 2. A separator row, or a row
// past the jog rows, gives kNone and leaves index as it was.
Group GroupOf(int row, int& index) {
  if (row >= 0 && row < kKeyMapCount) {
    index = row;
    return Group::kKey;
  }
  if (row >= kHandwheelFirstRow && row < kHandwheelFirstRow + kHandwheelMapCount) {
    index = row - kHandwheelFirstRow;
    return Group::kHandwheel;
  }
  if (row >= kJogFirstRow && row < kJogFirstRow + kJogMapCount) {
    index = row - kJogFirstRow;
    return Group::kJog;
  }
  return Group::kNone;
}

// A text of the page with its numbers or names filled in.
template <typename... Args>
std::string Fill(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Axis(int k) { return Fill(Tr("%c轴"), char(kAxisLetters[k])); }

struct KeyFunction {
  const char* name;
  const char* help;
};
const KeyFunction kKeyFunctions[] = {
    {"复位", "复位：没有程序运行时，运行“其他”中关联[复位]按钮的程序。"},
    {"重载", "重载：没有程序运行时，重新载入控制程序并恢复上电时的状态。"},
    {"中断触发1", "中断触发1：立即运行中断程序1。"},
    {"中断触发2", "中断触发2：立即运行中断程序2。"},
    {"中断触发3", "中断触发3：立即运行中断程序3。"},
    {"中断触发4", "中断触发4：立即运行中断程序4。"},
    {"急停", "急停：停止所有程序并运行关联[急停]按钮的程序；输入有效期间不能运动。"},
    {"暂停", "暂停：输入有效期间暂停正在运行的程序。"},
    {"主线程1启动", "主线程1启动：启动主线程1。"},
    {"主线程1停止", "主线程1停止：主线程1在程序结束时停止（只在循环启动时有效）。"},
};
constexpr int kThreadProgramSelects = 8;

}  // namespace

KeymapPresenter::KeymapPresenter(FactorySettings& settings, std::function<std::string(int)> input_name)
    : settings_(settings), input_name_(std::move(input_name)), working_(settings.keymap) {}

void KeymapPresenter::Shown() {
  working_ = settings_.keymap;
  dirty_ = false;
}

bool KeymapPresenter::IsSeparator(int row) {
  int index = 0;
  return GroupOf(row, index) == Group::kNone;
}

std::string KeymapPresenter::FunctionName(int row) {
  int i = 0;
  switch (GroupOf(row, i)) {
    case Group::kKey:
      if (i < 10) return Tr(kKeyFunctions[i].name);
      // Key indices 10..17 are thread 1's program selects numbered i - 9 (index 12 gives 程序3), and
      // indices from 20 up are thread 2's, numbered i - 19 (index 21 gives 程序2).
      if (i < 18) return Fill(Tr("主线程1的程序%d选择"), i - 9);
      if (i == 18) return Tr("主线程2启动");
      if (i == 19) return Tr("主线程2停止");
      return Fill(Tr("主线程2的程序%d选择"), i - 19);
    case Group::kHandwheel: {
      static const char* const kRatios[] = {"手轮倍率 1 X", "手轮倍率 10 X", "手轮倍率 100 X", "手轮确定按钮"};
      if (i < 4) return Tr(kRatios[i]);
      return TrArgs("手轮轴选 %1", {Axis(i - 4)});
    }
    case Group::kJog:
      // The first kAxisCount jog rows are positive and the next ones negative; both name axis i %
      // kAxisCount.
      return TrArgs(i < kAxisCount ? "正方向点动 %1" : "负方向点动 %1", {Axis(i % kAxisCount)});
    case Group::kNone:
      break;
  }
  return "";
}

std::string KeymapPresenter::HelpText(int row) {
  int i = 0;
  const std::string name = FunctionName(row);
  switch (GroupOf(row, i)) {
    case Group::kKey:
      if (i < 10) return Tr(kKeyFunctions[i].help);
      if (i == 18) return Tr("主线程2启动：启动主线程2。");
      if (i == 19) return Tr("主线程2停止：主线程2在程序结束时停止（只在循环启动时有效）。");
      // Only the program selects reach this line. The thread number follows FunctionName's split,
      // where an index below 18 is thread 1.
      return Fill(Tr("%s：选择此程序作为主线程%d启动时运行的程序。"), name.c_str(), i < 18 ? 1 : 2);
    case Group::kHandwheel:
      if (i < 3) return TrArgs("%1：选择手轮的倍率。", {name});
      if (i == 3) return Tr("手轮确定按钮：手轮的确定按钮。");
      return TrArgs("%1：选择手轮控制的轴。", {name});
    case Group::kJog:
      return TrArgs("%1：输入有效时此轴点动。", {name});
    case Group::kNone:
      break;
  }
  return "";
}

bool KeymapPresenter::Slot(int row, int16_t*& port, int16_t*& level) {
  int i = 0;
  switch (GroupOf(row, i)) {
    case Group::kKey:
      port = &working_.keyMap[size_t(i)];
      level = &working_.keylat[size_t(i)];
      return true;
    case Group::kHandwheel:
      port = &working_.hwMap[size_t(i)];
      level = &working_.hwLat[size_t(i)];
      return true;
    case Group::kJog:
      port = &working_.jogMap[size_t(i)];
      level = &working_.jogLat[size_t(i)];
      return true;
    case Group::kNone:
      break;
  }
  // Both pointers are nulled on a blank row, so Port and LevelOf return null, and every caller
  // checks for that.
  port = level = nullptr;
  return false;
}

int16_t* KeymapPresenter::Port(int row) {
  int16_t *port = nullptr, *level = nullptr;
  Slot(row, port, level);
  return port;
}

int16_t* KeymapPresenter::LevelOf(int row) {
  int16_t *port = nullptr, *level = nullptr;
  Slot(row, port, level);
  return level;
}

std::string KeymapPresenter::PortText(int row) const {
  const int16_t* port = Port(row);
  if (!port) return "";
  if (*port == 0) return Tr(fact_text::kNoPort);
  // Stored ports are 1-based and 0 means unbound. The name callback takes the 0-based input;
  // without the callback, the stored number itself is shown.
  return input_name_ ? input_name_(*port - 1) : std::to_string(*port);
}

int KeymapPresenter::Level(int row) const {
  const int16_t* level = LevelOf(row);
  return level ? *level : 0;
}

std::string KeymapPresenter::LevelText(int row) const {
  const int16_t* port = Port(row);
  if (!port || *port == 0) return "";
  return Level(row) ? "高电平有效" : "低电平有效";
}

// A blank or out-of-range row leaves selected_ at -1. Port(-1) is null, so the editing calls then
// return false.
void KeymapPresenter::Select(int row) { selected_ = Port(row) ? row : -1; }

// The chooser's 0-based input is stored 1-based: input 4 becomes port 5.
bool KeymapPresenter::BindInput(int input) {
  int16_t* port = Port(selected_);
  if (!port || input < 0) return false;
  *port = int16_t(input + 1);
  return true;
}

bool KeymapPresenter::Unbind() {
  int16_t* port = Port(selected_);
  if (!port) return false;
  *port = 0;
  return true;
}

bool KeymapPresenter::SetLevel(int level) {
  int16_t* lat = LevelOf(selected_);
  if (!lat) return false;
  *lat = int16_t(level ? 1 : 0);
  return true;
}

std::string KeymapPresenter::LeaveCheck() {
  // The nonzero result is used as a 1-based port, hence port - 1 for its name. On a duplicate,
  // neither the settings nor dirty_ change.
  if (const int port = PortBoundTwice(working_)) {
    const std::string name = input_name_ ? input_name_(port - 1) : std::to_string(port);
    return FormatText(fact_text::kPortMappedTwice, name);
  }
  const KeymapSection& m = settings_.keymap;
  // Only a real difference copies the working copy and sets dirty_, so leaving an untouched page
  // reports nothing to save.
  if (m.keyMap != working_.keyMap || m.keylat != working_.keylat || m.hwMap != working_.hwMap ||
      m.hwLat != working_.hwLat || m.jogMap != working_.jogMap || m.jogLat != working_.jogLat) {
    settings_.keymap = working_;
    dirty_ = true;
  }
  return "";
}

}  // namespace zel
