#pragma once
// The link to one controller: connect, disconnect, what the controller says about itself, and the
// rule that gives a broken link up.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "settings/catalogues.h"

namespace zel {

// Baud index of the settings: 0 = 38400, 1 = 57600, any other = 115200.
int BaudOfIndex(int baud_index);

// Opens COMn at the index's baud rate and asks for the device information. On success the three
// device words are kept and the link-health counters are reset. A port that opened but whose
// controller did not answer is closed again (last connect error 1); a port that did not open leaves
// the OS error number as the last connect error.
bool Connect(int port_number, int baud_index);
// The same at a baud rate given directly (the downloader's own list of rates).
bool ConnectAtBaud(int port_number, int baud);
// The same on a device path (the simulator's pseudo-terminal, a port chosen by path).
bool ConnectDevice(const std::string& path, int port_number, int baud_index);
void Disconnect();
bool IsConnected();

// 1 when the controller did not answer, otherwise the OS error number of the failed open.
int LastConnectError();
// Text for the last connect error: the OS's description of the error number.
std::string LastConnectErrorText();

// More than 20 consecutive failed exchanges: close an open port and reset the counter. Call before
// every user action that needs the controller. True when the port is open afterwards.
bool CheckLink();

uint32_t ConnectedModelId();
uint32_t FirmwareVersion();
uint32_t FirmwareDate();

// "zEL%04X".
std::string ModelName(uint32_t model_id);
// Models whose lowest hexadecimal digit is A have analog inputs, outputs and PWM.
bool HasAnalogFunctions(uint32_t model_id);
// "%X.%X.%X.%d" of version bytes 3, 2, 1, 0.
std::string FirmwareVersionText(uint32_t version);
// "%04X.%02X.%02X" of date bits 31..16, 15..8, 7..0.
std::string FirmwareDateText(uint32_t date);

// Label/value lines of the connection dialog for the connected controller; `model` is the catalogue
// entry of the connected model id (nullptr when the catalogue has none: counts show as 0).
std::vector<std::pair<std::string, std::string>> DeviceInfoLines(const ControllerModel* model);

}  // namespace zel
