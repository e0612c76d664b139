/*
 * Maps COM numbers to device paths and back, and builds the list of ports offered to the user.
 * ComNumberOfDevice and SerialDevicePath share the kFamilies table, which gives each device family
 * a block of 32 numbers. ports.ini is read again through PortsIniEntries on every call, and its
 * entries take precedence over the table in both SerialDevicePath and ListSerialPorts.
 * ListSerialPorts scans /dev and keeps ttyS nodes only when sysfs reports a nonzero type. It then
 * lays the ports.ini entries over them, and the std::map keyed by number keeps the result sorted.
 */
#include "platform/serial_ports.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/tcp_line.h"

namespace zel {

namespace {

// The blocks must not overlap: ttyUSB3 maps to 33 + 3 = 36, so ttyS may use only numbers 1 to 32.
struct DeviceFamily {
  const char* prefix;  // in /dev
  int first_number;    // COM number of index 0
  int count;           // numbers reserved for the family
};

constexpr DeviceFamily kFamilies[] = {
    {"ttyS", 1, 32},
    {"ttyUSB", 33, 32},
    {"ttyACM", 65, 32},
};

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// At most six plain digits, with no sign and no spaces, so atoi can neither overflow nor read past
// a stray character.
bool ParseIndex(const std::string& digits, int& value) {
  if (digits.empty() || digits.size() > 6) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  value = std::atoi(digits.c_str());
  return true;
}

std::string ComName(int number) { return "COM" + std::to_string(number); }

std::map<int, SerialPortEntry> PortsIniEntries(const std::string& install_folder) {
  std::string text;
  std::map<int, SerialPortEntry> entries;
  // A missing, unreadable or oversized file (the limit is 1 << 20 bytes) gives an empty map, and
  // the fixed rule alone then applies.
  if (ReadFileText(InstallPath(install_folder, "\\data\\ports.ini"), text, 1 << 20) != ReadResult::kOk) return entries;
  // A relative path names a device file inside the installation (the simulator's link).
  for (SerialPortEntry e : ParsePortsIni(text)) {
    // ParsePortsIni drops empty values, so e.path[0] is in range. A value such as "sim/pty0" is
    // joined to the installation folder.
    if (e.path[0] != '/' && !IsNetworkAddress(e.path)) e.path = JoinPath(install_folder, e.path);
    entries[e.number] = e;
  }
  return entries;
}

}  // namespace

int ComNumberOfDevice(const std::string& path) {
  const std::string dev = "/dev/";
  if (path.compare(0, dev.size(), dev) != 0) return 0;
  std::string leaf = path.substr(dev.size());
  for (const DeviceFamily& f : kFamilies) {
    std::string prefix = f.prefix;
    if (leaf.compare(0, prefix.size(), prefix) != 0) continue;
    int index = 0;
    // A leaf that matches a prefix but has a bad or too-large index gives 0 without trying later
    // families. For example, ttyS32 gives 0, not COM33, because that number belongs to ttyUSB0.
    if (!ParseIndex(leaf.substr(prefix.size()), index) || index >= f.count) return 0;
    return f.first_number + index;
  }
  return 0;
}

std::vector<SerialPortEntry> ParsePortsIni(const std::string& text) {
  std::vector<SerialPortEntry> out;
  std::istringstream in(text);
  std::string line;
  bool in_ports = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Any other header ends the section. The comparison is exact, so "[ports]" is not matched.
      in_ports = line == "[PORTS]";
      continue;
    }
    if (!in_ports) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    int number = 0;
    // Rejects keys such as "COM0", "COMx", "com3" (the comparison is case-sensitive) and "COM5="
    // with nothing after it.
    if (key.size() < 4 || key.compare(0, 3, "COM") != 0 || !ParseIndex(key.substr(3), number) || number < 1 ||
        value.empty())
      continue;
    auto same = std::find_if(out.begin(), out.end(), [&](const SerialPortEntry& e) { return e.number == number; });
    if (same != out.end()) continue;  // the first key of a name counts, as with profile strings
    // A network address may be followed by the name the port lists show for it.
    std::string name = ComName(number);
    if (IsNetworkAddress(value)) {
      const size_t space = value.find_first_of(" \t");
      if (space != std::string::npos) {
        name = Trim(value.substr(space));
        value.resize(space);
      }
    }
    out.push_back({number, name, value});
  }
  return out;
}

std::string SerialDevicePath(const std::string& install_folder, int number) {
  std::map<int, SerialPortEntry> ini = PortsIniEntries(install_folder);
  auto it = ini.find(number);
  if (it != ini.end()) return it->second.path;
  // With no ports.ini entry, COM40 gives /dev/ttyUSB7. The device file is not checked for
  // existence.
  for (const DeviceFamily& f : kFamilies)
    if (number >= f.first_number && number < f.first_number + f.count)
      return std::string("/dev/") + f.prefix + std::to_string(number - f.first_number);
  return {};
}

std::vector<SerialPortEntry> ListSerialPorts(const std::string& install_folder) {
  std::map<int, SerialPortEntry> ports;
  if (DIR* dir = opendir("/dev")) {
    while (dirent* e = readdir(dir)) {
      std::string path = std::string("/dev/") + e->d_name;
      int number = ComNumberOfDevice(path);
      if (number == 0) continue;
      // Legacy ttyS nodes exist whether or not a UART is behind them: list only those whose driver
      // found a UART (type other than 0, "unknown").
      if (std::string(e->d_name).compare(0, 4, "ttyS") == 0) {
        std::string type;
        // Reads at most 64 bytes of the sysfs type. A missing file, an empty value or "0" hides
        // the node.
        if (ReadFileText(std::string("/sys/class/tty/") + e->d_name + "/type", type, 64) != ReadResult::kOk ||
            Trim(type).empty() || Trim(type) == "0")
          continue;
      }
      ports[number] = {number, ComName(number), path};
    }
    closedir(dir);
  }
  // ports.ini entries replace scanned devices that have the same number and add numbers that were
  // not found.
  for (const auto& [number, entry] : PortsIniEntries(install_folder)) ports[number] = entry;
  std::vector<SerialPortEntry> out;
  for (const auto& [number, entry] : ports) out.push_back(entry);
  return out;
}

}  // namespace zel
