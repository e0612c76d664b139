/*
 * Four small presenters that write straight into the shared FactorySettings or DisplayTexts they
 * hold by reference. The serial presenter stores each accepted change at once. The compensation,
 * other and maker presenters act on a row chosen by Select, and their Modify or SetProgram does
 * nothing while no row is selected.
 */
#include "pages/factory/settings_presenters.h"

#include <cmath>

#include "compile/setting_ranges.h"
#include "core/checked_value.h"
#include "core/number_text.h"
#include "pages/factory/factory_checks.h"
#include "pages/factory/factory_texts.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

// ---- 串口 ----

const std::array<const char*, 3>& TermPresenter::BaudTexts() {
  static const std::array<const char*, 3> texts = {"38400", "57600", "115200"};
  return texts;
}

std::string TermPresenter::AddressText(int port) const {
  return std::to_string(settings_.term.slaveAddr[size_t(port)]);
}

std::string TermPresenter::SetAddressText(int port, const std::string& text) {
  const ValueRange range = SlaveAddressRange();
  double value = 0.0;
  // A refused text returns before the store, so the old id stays. An accepted value is narrowed to
  // int16_t.
  if (CheckValueText(text, range, value) != ValueCheck::kOk) return ValueRefusal(kAddressName, range);
  settings_.term.slaveAddr[size_t(port)] = int16_t(value);
  return "";
}

void TermPresenter::SetBaudIndex(int port, int index) {
  // Indices outside the three baud texts are ignored.
  if (index >= 0 && index < 3) settings_.term.slaveBaud[size_t(port)] = uint8_t(index);
}

void TermPresenter::SetMasterType(int type) { settings_.term.b485 = int16_t(type ? 1 : 0); }

// ---- 刀补 ----

std::string RecoupPresenter::ValueText(int row) const { return FormatNumber(settings_.recoup.recoupH[size_t(row)]); }

std::string RecoupPresenter::Modify(const std::string& name, const std::string& value) {
  if (selected_ < 0) return "";
  // The name is checked before the value, and nothing is stored unless both pass.
  if (Utf16Length(name) > size_t(kNameLimit)) return FormatText(fact_text::kNameTooLong, kNameLimit);
  const ValueRange range = ToolLengthRange(settings_);
  double number = 0.0;
  if (CheckValueText(value, range, number) != ValueCheck::kOk) return ValueRefusal(kValueName, range);
  settings_.recoup.recoupHName[size_t(selected_)] = name;
  settings_.recoup.recoupH[size_t(selected_)] = number;
  // dirty_ is set on every accepted store, even when name and value are unchanged.
  dirty_ = true;
  return "";
}

// ---- 其他 ----

std::string OtherPresenter::FlagText(int flag) {
  static const char* const kTexts[kFlags] = {
      "上电后启动主线程1", "主线程1循环启动", "上电后启动主线程2", "主线程2循环启动",
      "断电后不保存位置和输出端口状态", "线程运行时可用映射的开关控制轴点动",
  };
  // flag indexes the table directly and is expected within 0..kFlags-1.
  return kTexts[flag];
}

int16_t& OtherPresenter::FlagRef(int flag) const {
  OtherSection& o = settings_.other;
  // This order must match kTexts: flag 2 is isStart[1] and flag 3 is isRunLoop[1].
  int16_t* const flags[kFlags] = {&o.isStart[0], &o.isRunLoop[0], &o.isStart[1], &o.isRunLoop[1],
                                  &o.isPwNoSave, &o.bRunCtrlJog};
  return *flags[flag];
}

bool OtherPresenter::Flag(int flag) const { return FlagRef(flag) != 0; }
void OtherPresenter::SetFlag(int flag, bool on) { FlagRef(flag) = on ? 1 : 0; }

std::string OtherPresenter::ProgramLabel(int row) {
  static const char* const kLabels[kPrograms] = {
      "中断程序1: ", "中断程序2: ", "中断程序3: ", "中断程序4: ",
      "关联[急停]按钮的程序: ", "关联[复位]按钮的程序: ", "上电时启动的程序: ",
  };
  return kLabels[row];
}

std::string& OtherPresenter::ProgramRef(int row) const {
  OtherSection& o = settings_.other;
  // The order matches kLabels: row 4 is emstop, row 5 reset and row 6 power.
  std::string* const programs[kPrograms] = {&o.irq[0], &o.irq[1], &o.irq[2], &o.irq[3],
                                            &o.emstop, &o.reset, &o.power};
  return *programs[row];
}

std::string OtherPresenter::ProgramText(int row) const {
  const std::string& name = ProgramRef(row);
  return name.empty() ? Tr(fact_text::kNoPort) : name;
}

bool OtherPresenter::SetProgram(const std::string& name) {
  if (selected_ < 0) return false;
  ProgramRef(selected_) = name;
  return true;
}

// An empty name is what ProgramText shows as 无.
bool OtherPresenter::DeleteProgram() { return SetProgram(""); }

std::string OtherPresenter::StartPageText(int page) {
  static const char* const kTexts[kStartPages] = {"主界面", "监控界面", "诊断界面"};
  return kTexts[page];
}

void OtherPresenter::SetStartPage(int page) {
  // The page writes through start_page_ into the caller's int, so the change takes effect without
  // a save step.
  if (page >= 0 && page < kStartPages) start_page_ = page;
}

// ---- 厂家信息 ----

namespace {
struct MakerRow {
  const char* label;
  DisplayText field;
  size_t limit;  // characters the page accepts
};
// limit counts UTF-16 units, the unit Modify measures. The address accepts 120 and the other rows
// 60.
const MakerRow kMakerRows[MakerInfoPresenter::kRows] = {
    {"系统名称", DisplayText::kSystemName, 60}, {"生产厂家", DisplayText::kCompany, 60},
    {"电话", DisplayText::kTelephone, 60},      {"厂家地址", DisplayText::kAddress, 120},
    {"网站", DisplayText::kWebAddress, 60},
};
}  // namespace

std::string MakerInfoPresenter::Label(int row) { return kMakerRows[row].label; }
std::string MakerInfoPresenter::Text(int row) const { return texts_.Get(kMakerRows[row].field); }

std::string MakerInfoPresenter::Modify(const std::string& text) {
  if (selected_ < 0) return "";
  const MakerRow& row = kMakerRows[selected_];
  if (Utf16Length(text) > row.limit) return fact_text::kTooManyCharacters;
  if (texts_.Get(row.field) != text) {
    texts_.Set(row.field, text);
    // changed_ is set only when the text really differs.
    changed_ = true;
  }
  return "";
}

}  // namespace zel
