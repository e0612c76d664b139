#pragma once
// Making and breaking a session's link to one controller, what the controller says about itself,
// and the rule that gives a broken link up.
#include <cstdint>
#include <memory>
#include <string>

#include "link/link_session.h"
#include "platform/byte_line.h"

namespace zel {

// Opens COMn (as the ports of the installation `install_folder` name it) at the index's baud rate and
// asks for the device information. On success the three
// device words are kept and the link-health counters are reset. A port that opened but whose
// controller did not answer is closed again (last connect error 1); a port that did not open leaves
// the OS error number as the last connect error.
bool Connect(LinkSession& session, const std::string& install_folder, int port_number, int baud_index);
// The same at a baud rate given directly (the downloader's own list of rates).
bool ConnectAtBaud(LinkSession& session, const std::string& install_folder, int port_number, int baud);
// The same on a device path (the simulator's pseudo-terminal, a port chosen by path) or a serial
// device server's address.
bool ConnectDevice(LinkSession& session, const std::string& path, int port_number, int baud_index);
bool ConnectDeviceAtBaud(LinkSession& session, const std::string& path, int port_number, int baud);
// The same on a line that is already open (the simulator in-process).
bool ConnectLine(LinkSession& session, std::unique_ptr<ByteLine> line, int port_number, int baud);
void Disconnect(LinkSession& session);

constexpr int kConnectNoAnswer = 1;  // last connect error: the port opened, the controller was silent
// Text for the last connect error: the OS's description of the error number; for a line in use, a
// sentence that names the device and says another program holds it.
std::string LastConnectErrorText(const LinkSession& session);
// The notice of a failed connect: "无法连接设备！请检查：..." when the controller did not answer,
// else "无法连接设备，打开串口失败！原因：..." with the OS's reason.
extern const char* const kCannotConnectText;
extern const char* const kOpenPortFailedText;  // "%s" stands for the reason
std::string ConnectFailureText(const LinkSession& session);

// More than 20 consecutive failed exchanges: close an open port and reset the counter. Call before
// every user action that needs the controller. True when the port is open afterwards.
bool CheckLink(LinkSession& session);

// Model id of the connected controller, 0 while not connected.
uint32_t ConnectedModelId(const LinkSession& session);

// "zEL%04X".
std::string ModelName(uint32_t model_id);
// "%X.%X.%X.%d" of version bytes 3, 2, 1, 0.
std::string FirmwareVersionText(uint32_t version);
// "%04X.%02X.%02X" of date bits 31..16, 15..8, 7..0.
std::string FirmwareDateText(uint32_t date);

}  // namespace zel
