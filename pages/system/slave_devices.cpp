#include "pages/system/slave_devices.h"

#include <algorithm>

#include "ext/ext_registry.h"
#include "pages/system/system_texts.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {
namespace {

// The file as the suite writes its settings files: GBK with CR LF line ends, whatever line ends the
// edit field gives.
std::string DeviceFileBytes(const std::string& text) {
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') lines += '\r';
    lines += text[i];
  }
  return ToGbk(lines);
}

}  // namespace

SlaveDevicesPresenter::SlaveDevicesPresenter(std::string install_folder) : folder_(std::move(install_folder)) {
  Refresh();
}

void SlaveDevicesPresenter::Refresh() {
  const std::string selected = selected_ >= 0 ? devices_[size_t(selected_)] : std::string();
  devices_ = ListSlaveDevices(folder_);
  selected_ = -1;
  if (!selected.empty()) SelectName(selected);
}

void SlaveDevicesPresenter::SelectName(const std::string& name) {
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i] == name) selected_ = int(i);
}

int SlaveDevicesPresenter::FindDevice(const std::string& name) const {
  for (size_t i = 0; i < devices_.size(); ++i)
    if (SameIgnoringCase(devices_[i], name)) return int(i);
  return -1;
}

std::string SlaveDevicesPresenter::DevicePath(const std::string& name) const {
  // The page's own temporary file is no device: the next add or modify would delete it.
  const std::string path = SlaveDeviceFilePath(folder_, name);
  return path == SlaveDeviceTempPath(folder_) ? std::string() : path;
}

std::string SlaveDevicesPresenter::SelectedPath() const {
  return selected_ < 0 ? std::string() : SlaveDeviceFilePath(folder_, devices_[size_t(selected_)]);
}

std::string SlaveDevicesPresenter::Text() const {
  std::string bytes;
  const std::string path = SelectedPath();
  if (path.empty() || ReadFileText(path, bytes) != ReadResult::kOk) return std::string();
  return FromGbk(bytes);
}

std::vector<int32_t> SlaveDevicesPresenter::Addresses(SlaveRegisterKind kind) const {
  const std::string path = SelectedPath();
  if (path.empty()) return {};
  return ReadSlaveDevice(path).Addresses(kind);
}

std::string SlaveDevicesPresenter::NameInText(const std::string& gbk_text) const {
  // The text goes through the temporary file so it is read exactly as the device file will be; the
  // file is gone before any device file is written, whatever the device is called.
  const std::string temp = SlaveDeviceTempPath(folder_);
  MakeFolder(InstallPath(folder_, "\\dini"));
  if (!WriteFileAtomic(temp, gbk_text)) return std::string();
  std::string name = ReadSlaveDevice(temp).name;
  RemoveFile(temp);
  return name;
}

std::string SlaveDevicesPresenter::Add(const std::string& text) {
  if (text.empty()) return sys_text::kNoContent;
  const std::string gbk = DeviceFileBytes(text);
  const std::string name = NameInText(gbk);
  if (name.empty()) return sys_text::kNoDeviceName;
  if (FindDevice(name) >= 0) return sys_text::kDeviceNameExists;
  // The name chooses the file only through the safe path: one that would leave "\dini" is refused.
  const std::string path = DevicePath(name);
  if (path.empty() || !WriteFileAtomic(path, gbk)) return sys_text::kIllegalDeviceName;
  Refresh();
  SelectName(name);
  return std::string();
}

std::string SlaveDevicesPresenter::Modify(const std::string& text) {
  if (selected_ < 0) return std::string();
  if (text.empty()) return sys_text::kNoContent;
  const std::string gbk = DeviceFileBytes(text);
  const std::string name = NameInText(gbk);
  // Refused like an added device: an empty name would otherwise replace the definition by a file
  // called only ".ini".
  if (name.empty()) return sys_text::kNoDeviceName;
  const std::string old_name = devices_[size_t(selected_)];
  const std::string old_path = SelectedPath();
  const bool renamed = !SameIgnoringCase(name, old_name);
  if (renamed && FindDevice(name) >= 0) return sys_text::kDeviceNameExists;
  const std::string path = DevicePath(name);
  if (path.empty() || !WriteFileAtomic(path, gbk)) return sys_text::kCannotOpenFile;
  if (path != old_path) RemoveFile(old_path);
  Refresh();
  SelectName(name);
  return std::string();
}



bool SlaveDevicesPresenter::Delete() {
  const std::string path = SelectedPath();
  if (path.empty() || !RemoveFile(path)) return false;
  const int index = selected_;
  selected_ = -1;
  Refresh();
  Select(std::min(index, int(devices_.size()) - 1));
  return true;
}

}  // namespace zel
