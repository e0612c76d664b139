#pragma once
// Slave device definitions: one GBK INI file per device in "\dini", listing for each Modbus register
// kind the register ranges "(first, last) step" the device offers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class ProfileFile;

enum class SlaveRegisterKind { kCoil, kDiscreteInput, kHoldingRegister, kInputRegister };
constexpr int kSlaveRegisterKinds = 4;

struct SlaveRegisterRange {
  int32_t first = 0;
  int32_t last = 0;
  int32_t step = 1;  // 1 or 2
};

struct SlaveDeviceDefinition {
  std::string name;  // at most 63 characters
  std::array<std::vector<SlaveRegisterRange>, kSlaveRegisterKinds> ranges;  // in file order

  const std::vector<SlaveRegisterRange>& Ranges(SlaveRegisterKind kind) const {
    return ranges[size_t(kind)];
  }
  // Every address of a kind, first to last by step, range after range (at most `limit` of them).
  std::vector<int32_t> Addresses(SlaveRegisterKind kind, size_t limit = 65536) const;
};

// Stored counts per kind are cut to this.
constexpr int kMaxSlaveRanges = 4096;

// Parses one range value; false for anything but "(" first "," last ")" [step], step 1 or 2, blanks
// and tabs allowed between the parts, decimal numbers.
bool ParseSlaveRange(const std::string& text, SlaveRegisterRange& range);

// Reads a definition file; all lists empty and an empty name when it cannot be read.
SlaveDeviceDefinition ReadSlaveDevice(const std::string& path);
SlaveDeviceDefinition ReadSlaveDevice(const ProfileFile& pf);  // from a document read before

// The definition file of a device: "\dini\" + name + ".ini". Empty when the name could leave the folder
// or name something else ("..", "a/b", "a\b", empty), so a device name typed by the user never chooses
// where a file is written.
std::string SlaveDeviceFilePath(const std::string& install_folder, const std::string& device_name);
// The temporary file the slave device page writes the typed text to.
std::string SlaveDeviceTempPath(const std::string& install_folder);
// Base names of the "*.ini" files in "\dini", sorted.
std::vector<std::string> ListSlaveDevices(const std::string& install_folder);

// Section and key prefix of each kind: COIL/C_, Discrete_Input/DI_, Hold_REG/HR_, Input_REG/IR_.
const char* SlaveSectionName(SlaveRegisterKind kind);
const char* SlaveKeyPrefix(SlaveRegisterKind kind);

}  // namespace zel
