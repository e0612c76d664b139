#pragma once
// The thin factory pages: serial ports, tool compensation, others and maker information.
#include <array>
#include <string>

#include "core/display_texts.h"
#include "settings/factory_settings.h"

namespace zel {

// "串口": the slave ids of the RS-232 and RS-485 ports, the three baud lists and the master port's
// type. Everything is stored and TERM written on every hide.
class TermPresenter {
 public:
  explicit TermPresenter(FactorySettings& settings) : settings_(settings) {}
  static const std::array<const char*, 3>& BaudTexts();  // "38400", "57600", "115200"
  std::string AddressText(int port) const;  // port 0 RS-232, 1 RS-485
  int BaudIndex(int port) const { return settings_.term.slaveBaud[size_t(port)]; }
  int MasterType() const { return settings_.term.b485; }  // 0 "422串口", 1 "485串口"
  static constexpr char kAddressName[] = "设备号";
  // Stores the typed id; a refusal naming the range ("" when stored) leaves the id as it was.
  std::string SetAddressText(int port, const std::string& text);
  void SetBaudIndex(int port, int index);
  void SetMasterType(int type);

 private:
  FactorySettings& settings_;
};

// "刀补": 32 tool length compensations with their names.
class RecoupPresenter {
 public:
  explicit RecoupPresenter(FactorySettings& settings) : settings_(settings) {}
  static constexpr int kRows = kRecoupCount;
  static constexpr int kNameLimit = 20;
  std::string NumberText(int row) const { return std::to_string(row + 1); }
  std::string NameText(int row) const { return settings_.recoup.recoupHName[size_t(row)]; }
  std::string ValueText(int row) const;
  void Select(int row) { selected_ = row >= 0 && row < kRows ? row : -1; }
  int Selected() const { return selected_; }
  static constexpr char kValueName[] = "补偿值";
  // Stores name and value into the selected row: "" when stored, else the refusal text.
  std::string Modify(const std::string& name, const std::string& value);
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  FactorySettings& settings_;
  int selected_ = -1;
  bool dirty_ = false;
};

// "其他": start-up flags and the seven special programs. OTHER is written on every hide.
class OtherPresenter {
 public:
  static constexpr int kFlags = 6;
  static constexpr int kPrograms = 7;
  static constexpr int kStartPages = 3;
  // `start_page` is the workspace's start page, which the main window opens at start-up.
  OtherPresenter(FactorySettings& settings, int& start_page) : settings_(settings), start_page_(start_page) {}
  static std::string FlagText(int flag);
  bool Flag(int flag) const;
  void SetFlag(int flag, bool on);
  static std::string ProgramLabel(int row);  // "中断程序1: " ...
  std::string ProgramText(int row) const;    // the program's name, "无" for none
  void Select(int row) { selected_ = row >= 0 && row < kPrograms ? row : -1; }
  int Selected() const { return selected_; }
  // The chosen program into the selected row; false without a selected row.
  bool SetProgram(const std::string& name);
  bool DeleteProgram();
  // "软件启动默认界面" (hidden on the page): "主界面", "监控界面", "诊断界面".
  static std::string StartPageText(int page);
  int StartPage() const { return start_page_; }
  void SetStartPage(int page);

 private:
  int16_t& FlagRef(int flag) const;
  std::string& ProgramRef(int row) const;
  FactorySettings& settings_;
  int& start_page_;
  int selected_ = -1;
};

// "厂家信息": five texts of the about box, stored into a display-texts block.
class MakerInfoPresenter {
 public:
  static constexpr int kRows = 5;
  explicit MakerInfoPresenter(DisplayTexts& texts) : texts_(texts) {}
  static std::string Label(int row);  // "系统名称", "生产厂家", "电话", "厂家地址", "网站"
  std::string Text(int row) const;
  void Select(int row) { selected_ = row >= 0 && row < kRows ? row : -1; }
  int Selected() const { return selected_; }
  // "" when stored (or nothing selected), else "输入的字符太多！".
  std::string Modify(const std::string& text);
  bool Changed() const { return changed_; }

 private:
  DisplayTexts& texts_;
  int selected_ = -1;
  bool changed_ = false;
};

}  // namespace zel
