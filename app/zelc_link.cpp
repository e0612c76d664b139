// zelc commands that talk to a controller: ports, info, download, monitor, var, reg.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "app/zelc.h"
#include "compile/build_messages.h"
#include "compile/encoder.h"
#include "compile/package.h"
#include "compile/parameter_block.h"
#include "compile/program_queue.h"
#include "compile/special_programs.h"
#include "compile/system_block.h"
#include "core/instruction_record.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/download.h"
#include "link/exchange.h"
#include "link/register_map.h"
#include "link/serial_port.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/serial_ports.h"
#include "platform/text.h"
#include "settings/catalogues.h"
#include "settings/instruction_text_names.h"
#include "settings/system_settings.h"
#include "ui/connection_texts.h"

namespace zel::zelc {
namespace {

constexpr int kDefaultAxes = 4;

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// The reason of a failed exchange as the pages show it.
std::string ExchangeFailure() {
  std::string text = TerminalLine(LastResultText());
  return text.empty() ? TextOf(Text::kCommandFailed) : text;
}

// Connects with the link options; the saved connection settings give what is not named. Closes the
// port when the command ends.
class Link {
 public:
  ~Link() {
    if (IsConnected()) Disconnect();
  }

  // kExitOk when connected; else the status of the line or usage already printed.
  int Open(const Arguments& args) {
    SetPortErrorHandler([](const std::string&, const std::string& text) { Err(TerminalLine(text)); });
    const SystemSettings& saved = GlobalSystemSettings();
    long long baud = saved.baud, id = saved.devID, port = saved.com;
    if (args.Has("--baud") && (!ParseInt(args.Get("--baud"), baud) || baud < 0 || baud > 2))
      return UsageError("--baud takes 0, 1 or 2");
    if (args.Has("--id") && (!ParseInt(args.Get("--id"), id) || id < 1 || id > 247))
      return UsageError("--id takes 1..247");
    if (args.Has("--port") && args.Has("--device")) return UsageError("--port and --device exclude each other");
    if (args.Has("--port") && (!ParseInt(args.Get("--port"), port) || port < 1 || port > 255))
      return UsageError("--port takes a port number 1..255");
    SetDeviceId(uint8_t(id));
    bool connected;
    if (args.Has("--device")) {
      connected = ConnectDevice(args.Get("--device"), 0, int(baud));
    } else {
      if (SerialDevicePath(int(port)).empty()) return Fail(Format(TextOf(Text::kNoSuchPort), int(port)));
      connected = Connect(int(port), int(baud));
    }
    if (connected) return kExitOk;
    if (LastConnectError() == 1) return Fail(connection_texts::kCannotConnect);
    return Fail(Replace(connection_texts::kOpenPortFailed, "%1", LastConnectErrorText()));
  }
};

int AxisCountOfConnected() {
  const ControllerModel* model = GlobalModelCatalogue().Find(ConnectedModelId());
  return model && model->axes > 0 ? model->axes : kDefaultAxes;
}

// A download progress bar on a terminal: blocks acknowledged so far against all blocks of the three
// parts. It watches the block requests on their way to the line; a block sent again counts once.
class ProgressTransport : public FrameTransport {
 public:
  explicit ProgressTransport(size_t total_blocks) : total_(total_blocks) {}

  bool IsOpen() const override { return SerialPort().IsOpen(); }
  bool WriteFrame(const uint8_t* frame, size_t size) override {
    const uint8_t* packet = frame + 2;
    if (size > 2 + kBlkIndex + 2 && packet[kPktLength] > kFinishPacketLength) {
      uint8_t code = packet[kPktCode];
      if (code >= 0x81 && code <= 0x83) {
        int index = GetU16(packet + kBlkIndex);
        int& seen = blocks_[code];
        if (index + 1 > seen) seen = index + 1;
      }
    }
    return SerialPort().WriteFrame(frame, size);
  }
  int ReadReply(uint8_t* packet, int wait_periods) override {
    int size = SerialPort().ReadReply(packet, wait_periods);
    Draw();
    return size;
  }

  // Erases the bar before a line is printed.
  void Clear() {
    if (drawn_) std::fputs("\r\033[K", stdout);
    drawn_ = false;
  }

 private:
  void Draw() {
    size_t done = 0;
    for (const auto& part : blocks_) done += size_t(part.second);
    if (done > total_) done = total_;
    constexpr size_t kWidth = 40;
    size_t filled = total_ ? done * kWidth / total_ : kWidth;
    std::string bar = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
    std::fputs((bar + Format("%zu/%zu", done, total_)).c_str(), stdout);
    std::fflush(stdout);
    drawn_ = true;
  }

  size_t total_;
  std::map<uint8_t, int> blocks_;
  bool drawn_ = false;
};

size_t BlocksOf(size_t bytes) {
  const size_t block = CurrentExchangeOptions().block_size;
  return block ? (bytes + block - 1) / block : 0;
}

// Blocks the three parts of the temporary build files take (after a split or a configuration build).
size_t BlocksOfTempFiles() {
  std::vector<uint8_t> payload;
  size_t blocks = 0;
  if (ReadParameterPayload(TempFolderPath(), payload)) blocks += BlocksOf(payload.size());
  if (ReadSystemPayload(TempFolderPath(), payload)) blocks += BlocksOf(payload.size());
  if (ReadProgramImage(TempFilePath(kProgramFileName), payload)) blocks += BlocksOf(payload.size());
  return blocks;
}

// Runs the download worker with its progress lines, and the bar when standard output is a terminal.
int RunDownload(DownloadRequest& request, size_t total_blocks) {
  std::unique_ptr<ProgressTransport> bar;
  if (isatty(STDOUT_FILENO) && total_blocks > 0) {
    bar = std::make_unique<ProgressTransport>(total_blocks);
    SetExchangeTransport(bar.get());
  }
  request.progress = [&bar](int code) {
    std::string line = BuildMessageText(code, nullptr);
    if (line.empty()) return;
    if (bar) bar->Clear();
    Out(TerminalLine(line));
  };
  bool ok = DownloadWorker(request);
  if (bar) {
    bar->Clear();
    SetExchangeTransport(nullptr);
  }
  return ok ? kExitOk : kExitFailed;
}

class LineSink : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    std::string line = BuildMessageText(code, job);
    if (!line.empty()) Out(TerminalLine(line));
  }
};

// The download password: "--password -" reads it from standard input (without echo on a terminal),
// so that it need not stand on the command line where other users' process lists show it.
std::string PasswordArgument(const Arguments& args) {
  std::string password = args.Get("--password");
  if (password != "-") return password;
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fputs("下载密码：", stderr);
  }
  password.clear();
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
  }
  return password;
}

// "下载当前系统配置": the special programs are examined and compiled, both configuration files built,
// then the configuration goes down and the controller reloads.
int DownloadConfiguration(const Arguments& args) {
  std::atomic<bool> busy{false};
  std::string line;
  if (!CheckConfigurationDownload(busy, line)) return Fail(line);
  DownloadPassword password;
  if (!PasswordFromField(PasswordArgument(args), password)) return Fail(kLinePasswordLength);
  LineSink sink;
  ClearProgramQueue();
  int special = CheckSpecialPrograms(sink);
  if (special == kSpecialProgramRefused) return kExitFailed;
  const uint32_t model = ConnectedModelId();
  if (special == kSpecialProgramsQueued) {
    if (CompilePrograms(sink, int32_t(model)) != 0) return kExitFailed;
    Out(kLinePackageErased);
  }
  WriteParameterBlock(model);
  if (!WriteSystemBlock(sink)) return kExitFailed;
  DownloadRequest request;
  StartConfigurationDownload(password, busy, request);
  return RunDownload(request, BlocksOfTempFiles());
}

// A register value shown signed by its width.
std::string RegisterValueText(const uint16_t* words, int length_code) {
  uint64_t raw = 0;
  for (int w = 0; w < length_code; ++w) raw |= uint64_t(words[w]) << (16 * w);
  switch (length_code) {
    case 1: return Format("%d(0x%X)", int(int16_t(raw)), unsigned(raw));
    case 2: return Format("%d(0x%X)", int32_t(uint32_t(raw)), unsigned(raw));
    default: {
      int64_t value = int64_t(raw << 16) >> 16;  // sign of bit 47
      return Format("%lld(0x%llX)", (long long)value, (unsigned long long)raw);
    }
  }
}

// One "rd NAME": per-axis registers for all axes, single-value ones with axis 0.
bool ReadRegisterLine(const RegisterEntry& entry, std::string& line) {
  const int length = entry.length_code;
  std::vector<uint16_t> words;
  if (entry.IsGlobal()) {
    if (!ReadRegister(entry.address, uint8_t(length), 0, words) || words.size() < size_t(length)) return false;
    line = std::string(entry.name) + " = " + RegisterValueText(words.data(), length);
    return true;
  }
  if (!ReadRegister(entry.address, 5, uint8_t(length), words)) return false;
  line.clear();
  for (size_t axis = 0; (axis + 1) * size_t(length) <= words.size() && axis < size_t(kAxisCountMax); ++axis)
    line += Format("%s[%c] = ", entry.name, kAxisLetters[axis]) +
            RegisterValueText(words.data() + axis * size_t(length), length) + ", ";
  return true;
}

std::vector<std::vector<std::string>> SplitCommands(const std::string& text) {
  std::vector<std::vector<std::string>> commands(1);
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) commands.back().push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ';') {
      end_word();
      if (!commands.back().empty()) commands.emplace_back();
    } else if (c == ' ' || c == '\t' || c == ',') {
      end_word();
    } else {
      word += c;
    }
  }
  end_word();
  if (commands.back().empty()) commands.pop_back();
  return commands;
}

volatile sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

bool PollMonitor(const SettingsTextNames& names, int axes) {
  std::vector<double> positions;
  std::array<uint16_t, 2> inputs{};
  std::array<uint16_t, 3> outputs{};
  std::vector<uint8_t> status;
  float feed = 0;
  if (!ReadAxisPositions(positions) || !ReadInputs(inputs) || !ReadOutputs(outputs) || !ReadRunStatus(status) ||
      !ReadFeedRate(feed))
    return false;
  Out("轴名称  位置");
  for (int axis = 0; axis < axes && size_t(axis) < positions.size(); ++axis)
    Out(names.AxisName(axis) + Format("  %0.03lf", positions[size_t(axis)]));
  Out(Format("输入：0x%04X%04X", inputs[1], inputs[0]));
  Out(Format("输出：0x%04X%04X%04X", outputs[2], outputs[1], outputs[0]));
  auto byte = [&status](size_t at) { return at < status.size() && status[at] != 0; };
  for (int thread = 0; thread < 2; ++thread)
    Out(Format("主线程%d：", thread + 1) + (byte(12 + size_t(thread)) ? "运行" : "停止"));
  Out(std::string("暂停：") + (byte(16) ? "是" : "否") + "  急停：" + (byte(17) ? "是" : "否"));
  Out(Format("进给倍率：%0.2lf", double(feed)));
  return true;
}

}  // namespace

bool RunRegisterCommands(const std::string& text, void (*line)(const std::string&)) {
  int number = 0;
  for (const std::vector<std::string>& words : SplitCommands(text)) {
    ++number;
    const bool write = words[0] == "wr";
    const bool read = words[0] == "rd";
    const int index = words.size() >= 2 ? FindRegister(words[1].c_str()) : -1;
    double value = 0;
    long long axis = 0;
    const bool shape_ok = (read && words.size() == 2) ||
                          (write && (words.size() == 3 || words.size() == 4) && ParseReal(words[2], value) &&
                           std::isfinite(value) && std::fabs(value) < 9.2e18 &&
                           (words.size() == 3 || (ParseInt(words[3], axis) && axis >= 0 && axis < 256)));
    if (index < 0 || !shape_ok) {
      line(Format(TextOf(Text::kSyntaxError), number));
      return false;
    }
    const RegisterEntry& entry = RegisterAt(index);
    if (read) {
      std::string shown;
      if (!ReadRegisterLine(entry, shown)) {
        line(ExchangeFailure());
        return false;
      }
      line(shown);
    } else {
      int64_t raw = int64_t(value);
      if (entry.length_code < 3) raw = int64_t(int32_t(uint32_t(uint64_t(raw))));
      if (!WriteRegister(entry.address, uint8_t(entry.length_code), uint8_t(axis), raw)) {
        line(ExchangeFailure());
        return false;
      }
      line(Format(TextOf(Text::kCommandDone), number));
    }
  }
  return true;
}

int PortsCommand(const Arguments&) {
  for (const SerialPortEntry& port : ListSerialPorts()) Out(port.name + "  " + port.path);
  return kExitOk;
}

// The saved connection (section DEVICE of the system settings): shown, or changed by the options given.
// The model is the one new programs are written for and the editor's device page shows.
int ConnectionCommand(const Arguments& args) {
  SystemSettings& saved = GlobalSystemSettings();
  long long port = saved.com, baud = saved.baud, id = saved.devID, model = saved.devType;
  if (args.Has("--port") && (!ParseInt(args.Get("--port"), port) || port < 1 || port > 255))
    return UsageError("--port takes a port number 1..255");
  if (args.Has("--baud") && (!ParseInt(args.Get("--baud"), baud) || baud < 0 || baud > 2))
    return UsageError("--baud takes 0, 1 or 2");
  if (args.Has("--id") && (!ParseInt(args.Get("--id"), id) || id < 1 || id > 247))
    return UsageError("--id takes 1..247");
  if (args.Has("--model") &&
      (!ParseInt(args.Get("--model"), model) || !GlobalModelCatalogue().Find(uint32_t(model))))
    return UsageError("--model takes a model code of the catalogue, e.g. 0x804A");
  if (!args.options.empty()) {
    saved.com = uint8_t(port);
    saved.baud = uint8_t(baud);
    saved.devID = int32_t(id);
    saved.devType = int32_t(model);
    if (!SaveDevice(SystemSettingsPath(), saved))
      return Fail(Format(TextOf(Text::kCannotWrite), SystemSettingsPath().c_str()));
  }
  Out(Format("COM%d  baud %d  id %d  %s", saved.com, saved.baud, saved.devID,
             saved.devType > 0 ? ModelDisplayName(uint32_t(saved.devType)).c_str() : "-"));
  return kExitOk;
}

int InfoCommand(const Arguments& args) {
  Link link;
  int status = link.Open(args);
  if (status != kExitOk) return status;
  for (const auto& row : DeviceInfoLines(GlobalModelCatalogue().Find(ConnectedModelId())))
    Out(row.first + row.second);
  return kExitOk;
}

int DownloadCommand(const Arguments& args) {
  const bool configuration = args.Flag("--config");
  if (configuration == !args.positional.empty()) return UsageError("download takes a package or --config");
  std::string path, name;
  int status = kExitOk;
  if (!configuration) {
    if (!ResolvePackage(args.positional[0], path, name, status)) return status;
    if (name.empty()) return Fail(Format(TextOf(Text::kPackageOutsideBuild), path.c_str()));
  }
  Link link;
  status = link.Open(args);
  if (status != kExitOk) return status;
  if (configuration) return DownloadConfiguration(args);

  std::atomic<bool> busy{false};
  DownloadRequest request;
  std::string line;
  if (!PreparePackageDownload(name, PasswordArgument(args), busy, request, line)) return Fail(line);
  // The bar's total: the parts as the package holds them (the split writes exactly these).
  size_t sizes[3] = {0, 0, 0};
  size_t total = 0;
  if (PackagePayloadSizes(path, sizes))
    for (size_t bytes : sizes) total += BlocksOf(bytes);
  return RunDownload(request, total);
}

int MonitorCommand(const Arguments& args) {
  long long period = 0;
  if (args.Has("--watch") && (!ParseInt(args.Get("--watch"), period) || period < 1))
    return UsageError("--watch takes a period in milliseconds");
  Link link;
  int status = link.Open(args);
  if (status != kExitOk) return status;
  const SettingsTextNames names(static_cast<int32_t>(ConnectedModelId()));
  const int axes = AxisCountOfConnected();
  if (period == 0) return PollMonitor(names, axes) ? kExitOk : Fail(ExchangeFailure());
  signal(SIGINT, OnStopSignal);
  signal(SIGTERM, OnStopSignal);
  while (!g_stop) {
    if (!PollMonitor(names, axes)) return Fail(ExchangeFailure());
    Out("");
    for (long long waited = 0; waited < period && !g_stop; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(10, period - waited)));
  }
  return kExitOk;
}

int VarCommand(const Arguments& args) {
  const std::string& action = args.positional[0];
  const bool set = action == "set";
  if ((action != "get" && !set) || args.positional.size() != (set ? 3u : 2u))
    return UsageError("var get ID | var set ID VALUE");
  long long id = 0;
  double value = 0;
  if (!ParseInt(args.positional[1], id)) return UsageError("ID must be a number: " + args.positional[1]);
  if (set && !ParseReal(args.positional[2], value)) return UsageError("VALUE must be a number: " + args.positional[2]);
  if (!IsVariableId(id)) return Fail(kVariableIdOutOfRange);
  Link link;
  int status = link.Open(args);
  if (status != kExitOk) return status;
  if (set && !WriteVariable(uint16_t(id), value)) return Fail(ExchangeFailure());
  // After a write the value is read back: what the controller keeps (integers truncated).
  if (!ReadVariable(uint16_t(id), value)) return Fail(ExchangeFailure());
  Out(Format("G%lld = %.10g", id, value));
  return kExitOk;
}

int RegCommand(const Arguments& args) {
  const std::string& action = args.positional[0];
  const bool run = action == "run" && args.positional.size() <= 2;
  if (!(action == "rd" && args.positional.size() == 2) && !(action == "wr" && args.positional.size() >= 3) && !run)
    return UsageError("reg rd NAME | reg wr NAME VALUE [AXIS] | reg run [FILE]");
  std::string text;
  if (run) {
    // The command box text, by default the one the register page keeps (GBK).
    const std::string path = args.positional.size() == 2 ? args.positional[1] : InstallPath("\\data\\d13.dat");
    int status = kExitOk;
    if (!CheckReadableFile(path, status)) return status;
    std::string gbk;
    if (ReadFileText(path, gbk) != ReadResult::kOk) return Fail(Format(TextOf(Text::kCannotRead), path.c_str()));
    text = FromGbk(gbk);
  } else {
    for (const std::string& word : args.positional) text += (text.empty() ? "" : " ") + word;
  }
  Link link;
  int status = link.Open(args);
  if (status != kExitOk) return status;
  return RunRegisterCommands(text, [](const std::string& line) { Out(line); }) ? kExitOk : kExitFailed;
}

}  // namespace zel::zelc
