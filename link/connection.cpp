/*
 * Turns an opened line into a connected session and describes the outcome. Each Connect entry
 * point only resolves a baud index, a device path or an attached line, then hands off to
 * Established. Established reads the device information, sets the last connect error and keeps the
 * identity words. The failure texts, CheckLink and ConnectedModelId then read what it left on the
 * session.
 */
#include "link/connection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/controller_rules.h"
#include "link/commands.h"
#include "platform/serial_access.h"
#include "platform/serial_ports.h"
#include "platform/tcp_line.h"
#include "platform/translation.h"

namespace zel {

const char* const kCannotConnectText =
    "无法连接设备！请检查：\r\n\t\t\t\t\t\t1、串口、波特率和设备ID是否选择正确。\r\n\t\t\t\t\t\t2、控制器是否与电脑连接。"
    "\r\n\t\t\t\t\t\t3、上述都没问题，将控制器重新上电后再试一次。";
const char* const kOpenPortFailedText = "无法连接设备，打开串口失败！原因：\r\n\r\n  %s";

namespace {

// CheckLink compares with >, so the link is given up on the 21st consecutive failure, not the
// 20th.
constexpr int kBrokenLinkFailures = 20;
// A controller that has just been powered or reset may answer its first query a little late: the
// connect grants ten wait periods, not the poll's one.
constexpr int kConnectWaitPeriods = 10;

// Always passes four arguments; the date's three-field format simply ignores the fourth.
std::string Format(const char* format, unsigned a, unsigned b, unsigned c, unsigned d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

// After the line opened (or did not): asks for the device information and keeps it.
bool Established(LinkSession& session, bool opened) {
  if (!opened) {
    session.SetLastConnectError(session.LastOpenError());
    return false;
  }
  // Counters are cleared before the query and again after it either way, so the connect's own
  // attempts never count toward the broken-link rule.
  session.ResetCounters();
  DeviceInfo info;
  if (!ReadDeviceInfo(session, info, kConnectWaitPeriods)) {
    session.SetLastConnectError(kConnectNoAnswer);
    // A port that opened but stayed silent is closed, so the session is never left open without a
    // known identity.
    session.Close();
    session.ResetCounters();
    return false;
  }
  session.SetLastConnectError(0);
  session.ResetCounters();
  session.SetConnected({info.model_id, info.firmware_version, info.firmware_date});
  return true;
}

}  // namespace

bool Connect(LinkSession& session, const std::string& install_folder, int port_number, int baud_index) {
  return ConnectAtBaud(session, install_folder, port_number, BaudOfIndex(baud_index));
}

bool ConnectAtBaud(LinkSession& session, const std::string& install_folder, int port_number, int baud) {
  return ConnectDeviceAtBaud(session, SerialDevicePath(install_folder, port_number), port_number, baud);
}

bool ConnectDevice(LinkSession& session, const std::string& path, int port_number, int baud_index) {
  return ConnectDeviceAtBaud(session, path, port_number, BaudOfIndex(baud_index));
}

bool ConnectDeviceAtBaud(LinkSession& session, const std::string& path, int port_number, int baud) {
  return Established(session, session.OpenDevice(path, port_number, baud));
}

// The line is attached whatever its state; IsOpen then decides whether Established treats it as
// opened.
bool ConnectLine(LinkSession& session, std::unique_ptr<ByteLine> line, int port_number, int baud) {
  session.AttachLine(std::move(line), port_number, baud);
  return Established(session, session.IsOpen());
}

void Disconnect(LinkSession& session) { session.Close(); }

std::string LastConnectErrorText(const LinkSession& session) {
  const int error = session.LastConnectError();
  // A line in use says so and names the device, so does a serial device server; other errors give the
  // system's text.
  if (error == EBUSY || error == ENOTTY || IsNetworkAddress(session.DevicePath()))
    return DescribePortOpenError(session.DevicePath(), error);
  return SystemErrorText(error);
}

std::string ConnectFailureText(const LinkSession& session) {
  if (session.LastConnectError() == kConnectNoAnswer) return Tr(kCannotConnectText);
  std::string text = Tr(kOpenPortFailedText);
  // The reason is spliced in place of "%s" rather than passed to printf, so a reason that itself
  // holds % signs appears unchanged.
  return text.replace(text.find("%s"), 2, LastConnectErrorText(session));
}

bool CheckLink(LinkSession& session) {
  if (session.ConsecutiveFailures() > kBrokenLinkFailures) {
    if (session.IsOpen()) Disconnect(session);
    session.ResetConsecutiveFailures();
  }
  return session.IsOpen();
}

uint32_t ConnectedModelId(const LinkSession& session) {
  return session.IsOpen() ? session.Identity().model_id : 0;
}

std::string ModelName(uint32_t model_id) {
  char text[16];
  // For example model 0x1A2 gives "zEL01A2"; ids above 0xFFFF print with more digits.
  std::snprintf(text, sizeof text, "zEL%04X", unsigned(model_id));
  return text;
}

std::string FirmwareVersionText(uint32_t v) {
  return Format("%X.%X.%X.%d", (v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::string FirmwareDateText(uint32_t date) {
  // BCD digits print as hex, so each nibble shows as one decimal digit: 0x12345678 gives
  // "1234.56.78".
  return Format("%04X.%02X.%02X", date >> 16, (date >> 8) & 0xFF, date & 0xFF);
}

}  // namespace zel
