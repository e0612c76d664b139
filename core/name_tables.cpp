/*
 * Builds the four default name tables once and serves a working copy of each to a workspace.
 * BuildDefaults fills the tables: instruction entries come from a fixed code list padded to 256
 * entries, input and output names are numbered, and axis port names join a signal prefix to an
 * axis letter. NameTables copies the defaults on Reset and guards its copies with a shared mutex,
 * so lookups take shared locks while Set and Reset take exclusive ones. A rename is cut to what
 * the UTF-16 name field holds before it is stored.
 */
#include "core/name_tables.h"

#include <cstdio>
#include <mutex>
#include <shared_mutex>

#include "core/instruction_record.h"
#include "platform/text.h"

namespace zel {

namespace {

struct DefaultInstructionName {
  int32_t code;
  const char* name;
};

// The built-in instruction types in table order.
constexpr DefaultInstructionName kDefaultInstructionNames[] = {
    {0, "空指令"},        {1, "直线插补"},     {2, "圆弧插补"},       {3, "点到点运动"},
    {4, "定点移动"},      {7, "搜寻零点"},     {5, "匀速运动"},       {10, "匀速线速度运动"},
    {11, "停止匀速运动"}, {12, "设置匀速线速度"}, {6, "电子齿轮"},     {64, "开关量输入"},
    {65, "开关量输出"},   {66, "模拟量输入"},  {67, "模拟量输出"},    {68, "PWM输出"},
    {69, "位置比较输出"}, {128, "更改位置"},   {129, "设置坐标系"},   {130, "位置保存"},
    {131, "刀具长度补偿"}, {161, "从机控制"},  {162, "从机状态"},     {83, "程序调用"},
    {80, "延时"},         {81, "运行状态控制"}, {82, "循环"},         {84, "条件判断"},
    {85, "等待变量"},     {86, "跳转"},        {87, "变量设置"},      {176, "参数设置"},
    {9, "龙门驱动"},      {177, "定时器"},     {88, "程序结束"},
};

// Axis port signals, five per axis in this order.
constexpr const char* kAxisPortSignals[] = {"PLIM_", "NLIM_", "ORG_", "ALM_", "INP_"};

std::vector<NameEntry> BuildDefaults(NameTable table) {
  std::vector<NameEntry> t;
  char buf[16];
  switch (table) {
    case NameTable::kInstruction:
      // Entries past the built-in list stay default-constructed, with code 0 and an empty name.
      // Because the built-in code-0 entry comes first, a lookup of code 0 still finds it.
      t.resize(kInstructionNameEntries);
      for (size_t i = 0; i < std::size(kDefaultInstructionNames); ++i)
        t[i] = {kDefaultInstructionNames[i].code, kDefaultInstructionNames[i].name};
      break;
    case NameTable::kInput:
      for (int i = 0; i < int(kInputNameEntries); ++i) {
        // Names are 1-based while codes are 0-based: code 0 is named X01 and code 31 is named X32.
        std::snprintf(buf, sizeof buf, "X%02d", i + 1);
        t.push_back({i, buf});
      }
      break;
    case NameTable::kOutput:
      for (int i = 0; i < int(kOutputNameEntries); ++i) {
        std::snprintf(buf, sizeof buf, "Y%02d", i + 1);
        t.push_back({i, buf});
      }
      break;
    case NameTable::kAxisPort:
      // Codes run on from 0 in axis-major order, so the signal at index s of axis a gets code 5*a
      // + s. For example, axis 1's ORG_ gets code 7.
      for (int axis = 0; axis < kAxisCountMax; ++axis)
        for (const char* signal : kAxisPortSignals)
          t.push_back({int32_t(t.size()), std::string(signal) + kAxisLetters[axis]});
      break;
  }
  return t;
}

// Must match the number of NameTable enumerators, which index both the default array and the
// working array.
constexpr size_t kTableCount = 4;

// A name as the 32-unit field keeps it.
std::string CutToField(const std::string& name) {
  std::u16string u = Utf8ToUtf16(name);
  // The name is measured in UTF-16 units because the field is. A name of up to 31 units is kept as
  // given, which leaves room for the terminator.
  if (u.size() <= kNameFieldUnits - 1) return name;
  // After a cut that ends on a lone high surrogate, that unit is dropped too, so the stored name
  // may be 30 units long.
  u.resize(kNameFieldUnits - 1);
  // Never keep half of a surrogate pair.
  if (!u.empty() && u.back() >= 0xD800 && u.back() <= 0xDBFF) u.pop_back();
  return Utf16ToUtf8(u);
}

// Linear search that returns the first match, so of several entries with the same code the earlier
// one always wins.
const NameEntry* Find(const std::vector<NameEntry>& t, int32_t code) {
  for (const NameEntry& e : t)
    if (e.code == code) return &e;
  return nullptr;
}

}  // namespace

const std::vector<NameEntry>& DefaultNameTable(NameTable table) {
  // Built once, on the first call, by static initialisation, which is thread-safe. The enum's
  // value selects the table.
  static const std::vector<NameEntry> defaults[kTableCount] = {
      BuildDefaults(NameTable::kInstruction), BuildDefaults(NameTable::kInput),
      BuildDefaults(NameTable::kOutput), BuildDefaults(NameTable::kAxisPort)};
  return defaults[size_t(table)];
}

std::string DefaultName(NameTable table, int32_t code) {
  const NameEntry* e = Find(DefaultNameTable(table), code);
  return e ? e->name : std::string();
}

NameTables::NameTables(ExtensionNameLookup extension_names) : extension_names_(std::move(extension_names)) {
  // Filling working_ here makes a new object usable at once, without a separate Reset call.
  Reset();
}

std::vector<NameEntry> NameTables::Table(NameTable table) const {
  std::shared_lock lock(mutex_);
  // Returns a copy, so the caller can keep using it while another thread renames entries.
  return working_[size_t(table)];
}

void NameTables::Reset() {
  std::unique_lock lock(mutex_);
  // Copies whole tables, so every rename made with Set is lost.
  for (size_t i = 0; i < kTableCount; ++i) working_[i] = DefaultNameTable(NameTable(i));
}

bool NameTables::Lookup(NameTable table, int32_t code, std::string& name) const {
  std::shared_lock lock(mutex_);
  const NameEntry* e = Find(working_[size_t(table)], code);
  if (!e) return false;
  name = e->name;
  return true;
}

bool NameTables::Set(NameTable table, int32_t code, const std::string& name) {
  std::unique_lock lock(mutex_);
  for (NameEntry& e : working_[size_t(table)]) {
    if (e.code == code) {
      // Only the first entry with the code is renamed. The stored text is cut by CutToField, so
      // reading it back may give less than was passed.
      e.name = CutToField(name);
      return true;
    }
  }
  return false;
}

std::string NameTables::InstructionName(int32_t code) const {
  std::string name;
  // Extension codes never consult the instruction table. Without an extension lookup, or when the
  // lookup does not know the code, the result is empty.
  if (IsExtensionCode(code))
    ExtensionName(code, name);
  else
    Lookup(NameTable::kInstruction, code, name);
  return name;
}

int32_t NameTables::InstructionCodeByName(const std::string& name) const {
  std::shared_lock lock(mutex_);
  // Compares the UTF-8 bytes exactly. An empty name matches a padding entry and yields 0 rather
  // than -1, unless an earlier entry was renamed to empty.
  for (const NameEntry& e : working_[size_t(NameTable::kInstruction)])
    if (e.name == name) return e.code;
  return -1;
}

bool NameTables::ExtensionName(int32_t code, std::string& name) const {
  return extension_names_ && extension_names_(code, name);
}

std::string NameTables::InputName(int32_t code) const {
  std::string name;
  Lookup(NameTable::kInput, code, name);
  return name;
}

std::string NameTables::OutputName(int32_t code) const {
  std::string name;
  Lookup(NameTable::kOutput, code, name);
  return name;
}

std::string NameTables::AxisPortName(int32_t code) const {
  std::string name;
  Lookup(NameTable::kAxisPort, code, name);
  return name;
}

const NameTables& DefaultNameTables() {
  // Built with no extension lookup, so an extension code gets an empty name from these tables.
  static const NameTables defaults;
  return defaults;
}

}  // namespace zel
