#include "link/connection.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/link_state.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/serial_port.h"

namespace zel {

namespace {

constexpr int kBrokenLinkFailures = 20;
constexpr int kNoAnswer = 1;

std::atomic<int> g_last_connect_error{0};
std::atomic<uint32_t> g_model_id{0};
std::atomic<uint32_t> g_firmware{0};
std::atomic<uint32_t> g_date{0};

void Publish(bool connected) {
  LinkState state;
  state.connected = connected;
  state.model_id = uint16_t(connected ? g_model_id.load() : 0);
  state.firmware = g_firmware.load();
  state.firmware_date = g_date.load();
  SetLinkState(state);
}

std::string Format(const char* format, unsigned a, unsigned b, unsigned c, unsigned d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

bool Established(bool opened) {
  if (!opened) {
    g_last_connect_error = SerialPort().LastOpenError();
    g_model_id = 0;
    Publish(false);
    return false;
  }
  ResetLinkCounters();
  DeviceInfo info;
  if (!ReadDeviceInfo(info)) {
    g_last_connect_error = kNoAnswer;
    SerialPort().ClosePort();
    g_model_id = 0;
    ResetLinkCounters();
    Publish(false);
    return false;
  }
  g_last_connect_error = 0;
  g_model_id = info.model_id;
  g_firmware = info.firmware_version;
  g_date = info.firmware_date;
  ResetLinkCounters();
  Publish(true);
  return true;
}

}  // namespace

int BaudOfIndex(int baud_index) {
  switch (baud_index) {
    case 0: return 38400;
    case 1: return 57600;
    default: return 115200;
  }
}

bool Connect(int port_number, int baud_index) { return ConnectAtBaud(port_number, BaudOfIndex(baud_index)); }

bool ConnectAtBaud(int port_number, int baud) { return Established(SerialPort().OpenPort(port_number, baud)); }

bool ConnectDevice(const std::string& path, int port_number, int baud_index) {
  return Established(SerialPort().OpenDevice(path, port_number, BaudOfIndex(baud_index)));
}

void Disconnect() {
  SerialPort().ClosePort();
  g_model_id = 0;
  Publish(false);
}

bool IsConnected() { return SerialPort().IsOpen(); }

int LastConnectError() { return g_last_connect_error.load(); }
std::string LastConnectErrorText() { return std::strerror(g_last_connect_error.load()); }

bool CheckLink() {
  if (ConsecutiveFailures() > kBrokenLinkFailures) {
    if (SerialPort().IsOpen()) Disconnect();
    ResetConsecutiveFailures();
  }
  return SerialPort().IsOpen();
}

uint32_t ConnectedModelId() { return SerialPort().IsOpen() ? g_model_id.load() : 0; }
uint32_t FirmwareVersion() { return g_firmware.load(); }
uint32_t FirmwareDate() { return g_date.load(); }

std::string ModelName(uint32_t model_id) {
  char text[16];
  std::snprintf(text, sizeof text, "zEL%04X", unsigned(model_id));
  return text;
}

bool HasAnalogFunctions(uint32_t model_id) { return (model_id & 0xF) == 0xA; }

std::string FirmwareVersionText(uint32_t v) {
  return Format("%X.%X.%X.%d", (v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::string FirmwareDateText(uint32_t date) {
  return Format("%04X.%02X.%02X", date >> 16, (date >> 8) & 0xFF, date & 0xFF);
}

std::vector<std::pair<std::string, std::string>> DeviceInfoLines(const ControllerModel* model) {
  ControllerModel none;
  const ControllerModel& m = model ? *model : none;
  return {
      {"控制器型号：", ModelName(ConnectedModelId())},
      {"最大可控轴数：", std::to_string(m.axes)},
      {"开关量输入端口数：", std::to_string(m.inputs)},
      {"开关量输出端口数：", std::to_string(m.outputs)},
      {"模拟量输入通道数：", std::to_string(m.analogInputs)},
      {"模拟量输出通道数：", std::to_string(m.analogOutputs)},
      {"PWM通道数：", std::to_string(m.pwmOutputs)},
      {"控制器版本：", FirmwareVersionText(FirmwareVersion())},
      {"更新日期：", FirmwareDateText(FirmwareDate())},
  };
}

}  // namespace zel
