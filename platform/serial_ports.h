#pragma once
// Serial ports by their "COMn" number, as the settings keep them. Device files map to numbers by a
// fixed rule: /dev/ttyS<k> is COM(k+1), /dev/ttyUSB<k> COM(33+k), /dev/ttyACM<k> COM(65+k). The file
// <inst>/data/ports.ini, section PORTS, "COM<n>=<path>", of the installation `install_folder` adds or
// overrides entries (a simulator's pseudo-terminal, a /dev/serial/by-id link); a relative path there is
// taken from the installation folder. A value may instead be the address of a port on a serial device
// server (tcp://HOST:PORT or rfc2217://HOST:PORT, see tcp_line.h), followed by the name the port lists
// show for it: "COM101=rfc2217://10.0.0.7:4001 Press line 3".
#include <string>
#include <vector>

namespace zel {

struct SerialPortEntry {
  int number = 0;    // n of COMn; 0 when the entry names no number
  std::string name;  // "COM%d", or the name ports.ini gives a network address
  std::string path;  // device file, or the address of a port on a serial device server
};

// Number of a device path under the fixed rule, or 0 for a path outside it.
int ComNumberOfDevice(const std::string& path);

// Entries of a ports.ini text (section PORTS, keys COM<n>, n >= 1, non-empty paths).
std::vector<SerialPortEntry> ParsePortsIni(const std::string& text);

// Device path for COMn: the ports.ini entry when there is one, else the rule's device; empty when
// n is outside the rule (and not in ports.ini).
std::string SerialDevicePath(const std::string& install_folder, int number);

// The ports to offer the user, sorted by number: devices of the rule that exist (ttyS only with a
// driver behind them), then overridden or added by ports.ini.
std::vector<SerialPortEntry> ListSerialPorts(const std::string& install_folder);

}  // namespace zel
