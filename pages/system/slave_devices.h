#pragma once
// "从设备": the slave device definitions in "\dini", one GBK INI file per device named by the device
// name it holds. The page adds a device from a typed text and rewrites (or renames) the selected one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/slave_device.h"

namespace zel {

class SlaveDevicesPresenter {
 public:
  explicit SlaveDevicesPresenter(std::string install_folder);

  // Reads the device list again; the selection follows the selected name.
  void Refresh();
  const std::vector<std::string>& Devices() const { return devices_; }
  void Select(int index) { selected_ = index >= 0 && index < int(devices_.size()) ? index : -1; }
  int Selected() const { return selected_; }
  // The selected device's file as text, and the addresses of each register kind it offers.
  std::string Text() const;
  std::vector<int32_t> Addresses(SlaveRegisterKind kind) const;

  // "新增": "" when the device was added (and is now selected), else the refusal.
  std::string Add(const std::string& text);
  // "修改": rewrites the selected device from the text, under a new name when the text names
  // another; "" when stored (or nothing is selected), else the refusal.
  std::string Modify(const std::string& text);
  // "删除": removes the selected device's file; false when nothing is selected or it stays.
  bool Delete();

 private:
  std::string SelectedPath() const;
  // The file a device of this name is written to; empty when the name cannot name one.
  std::string DevicePath(const std::string& name) const;
  // The device name held by the text, read the way every reader of the file reads it.
  std::string NameInText(const std::string& gbk_text) const;
  // Index of a listed device of this name in any letter case, or -1.
  int FindDevice(const std::string& name) const;
  void SelectName(const std::string& name);

  std::string folder_;
  std::vector<std::string> devices_;
  int selected_ = -1;
};

}  // namespace zel
