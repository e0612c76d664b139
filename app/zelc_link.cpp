// zelc commands that talk to a controller: ports, info, download, monitor, var, reg.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>
#include <vector>

#include "app/zelc.h"
#include "compile/build.h"
#include "compile/build_messages.h"
#include "compile/package.h"
#include "core/controller_rules.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "link/register_map.h"
#include "link/register_script.h"
#include "link/run_status.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/serial_access.h"
#include "platform/serial_ports.h"
#include "platform/text.h"
#include "services/device_info.h"
#include "services/build_service.h"
#include "services/download.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/instruction_text_names.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel::zelc {
namespace {

// Used when the connected model is not in the catalogue or gives no axis count.
constexpr int kDefaultAxes = 4;

// Port errors go to standard error.
class LinkReporter : public LinkObserver {
 public:
  // Link state and axis positions are ignored; only port errors are shown.
  void LinkChanged(bool, const ControllerIdentity&) override {}
  void PortError(const std::string& text) override { Err(TerminalLine(text)); }
  void AxisPulsePositionsRead(const std::array<int32_t, 16>&) override {}
};

// --baud: a rate of the connection's list (38400, 57600, 115200) or its index 0..2 as the settings
// keep it; `index` gets the index.
bool ParseBaud(const std::string& text, long long& index) {
  long long number = 0;
  if (!ParseInt(text, number)) return false;
  for (size_t i = 0; i < kConnectionBauds.size(); ++i) {
    // A number matches either a rate of the list or its position in the list, so "57600" matches
    // as a rate and a small number such as 2 matches as an index. The first position that matches
    // wins.
    if (number == kConnectionBauds[i] || number == (long long)i) {
      index = (long long)i;
      return true;
    }
  }
  return false;
}

constexpr char kBaudUsage[] = "--baud takes 38400, 57600 or 115200 (or the index 0, 1, 2)";

// Register names like `name`, the closest first: the same letters in another case, names that
// contain it or that it contains, and names a few typing slips away.
std::vector<std::string> CloseRegisterNames(const std::string& name) {
  auto lower = [](std::string text) {
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
  };
  // Edit distance computed with a single row. diagonal holds the previous row's value at j - 1
  // before it is overwritten. E.g. "posx" and "posy" are 1 apart.
  auto distance = [](const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    return row[b.size()];
  };
  const std::string wanted = lower(name);
  // E.g. a 9-letter name allows 3 edits, and any name under 6 letters allows 2.
  const size_t allowed = std::max<size_t>(2, wanted.size() / 3);
  std::vector<std::pair<size_t, std::string>> found;
  for (int i = 0; i < kRegisterCount; ++i) {
    const std::string candidate = RegisterAt(i).name;
    const std::string low = lower(candidate);
    size_t score = distance(wanted, low);
    // Containment counts as score 1 only for names of 3 or more letters, so a one- or two-letter
    // name does not match every register that contains it.
    if (wanted.size() >= 3 && (low.find(wanted) != std::string::npos || wanted.find(low) != std::string::npos))
      score = std::min<size_t>(score, 1);
    if (score <= allowed) found.emplace_back(score, candidate);
  }
  // stable_sort keeps register order among equal scores. At most six names are kept.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < found.size() && i < 6; ++i) names.push_back(found[i].second);
  return names;
}

// The command's own link: connects with the link options, the saved connection settings give what
// is not named. Closes the port when the command ends.
class Link {
 public:
  // The observer is set first, so port errors during Open reach standard error. The destructor
  // disconnects and then detaches the observer before the members go away.
  Link() { session_.SetObserver(&reporter_); }
  ~Link() {
    if (session_.IsOpen()) Disconnect(session_);
    session_.SetObserver(nullptr);
  }

  // kExitOk when connected; else the status of the line or usage already printed.
  int Open(const Workspace& home, const Arguments& args) {
    const SystemSettings& saved = home.System();
    // Defaults come from the saved settings, with the baud as an index. The port and id options
    // override them below.
    long long baud = saved.baud, id = saved.devID, port = saved.com;
    if (args.Has("--baud") && !ParseBaud(args.Get("--baud"), baud))
      return UsageError(kBaudUsage);
    if (args.Has("--id") && (!ParseInt(args.Get("--id"), id) || !IsValidDeviceId(int(id))))
      return UsageError("--id takes 1..247");
    if (args.Has("--port") && args.Has("--device")) return UsageError("--port and --device exclude each other");
    if (args.Has("--port") && (!ParseInt(args.Get("--port"), port) || port < 1 || port > 255))
      return UsageError("--port takes a port number 1..255");
    // The device id and the end-at-frame option are set on the session before it connects, so the
    // first exchange already uses them.
    session_.SetDeviceId(uint8_t(id));
    ExchangeOptions options = session_.Options();
    options.end_at_frame = saved.fastLine != 0 || args.Flag("--fast");
    session_.SetOptions(options);
    bool connected;
    if (args.Has("--device")) {
      connected = ConnectDevice(session_, args.Get("--device"), 0, int(baud));
    } else {
      // A port with no device path gives the no-such-port line before any attempt to open it.
      if (SerialDevicePath(home.Folder(), int(port)).empty()) return Fail(Format(TextOf(Text::kNoSuchPort), int(port)));
      connected = Connect(session_, home.Folder(), int(port), int(baud));
    }
    if (connected) return kExitOk;
    const int error = session_.LastConnectError();
    // A controller that did not answer gets the session's own failure text. Any other error is
    // reported as a failure to open the port, with the device and the error described.
    if (error == kConnectNoAnswer) return Fail(ConnectFailureText(session_));
    const std::string device = args.Has("--device") ? args.Get("--device") : SerialDevicePath(home.Folder(), int(port));
    std::string text = Tr(kOpenPortFailedText);
    // The description replaces the first "%s" in the translated text.
    return Fail(text.replace(text.find("%s"), 2, DescribePortOpenError(device, error)));
  }

  LinkSession& Session() { return session_; }

 private:
  LinkReporter reporter_;
  LinkSession session_;
};

int AxisCountOfConnected(const Workspace& home, const LinkSession& session) {
  // Gives the model's axis count when it is known and positive, else kDefaultAxes.
  const ControllerModel* model = home.Models().Find(ConnectedModelId(session));
  return model && model->axes > 0 ? model->axes : kDefaultAxes;
}

// A download progress bar on a terminal: blocks acknowledged so far against all blocks of the parts.
class ProgressBar {
 public:
  void Draw(size_t done, size_t total) {
    if (done > total) done = total;
    constexpr size_t kWidth = 40;
    // A total of 0 draws a full bar.
    size_t filled = total ? done * kWidth / total : kWidth;
    std::string bar = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
    // The count follows the bar on the same line, e.g. "[##########....] 24/96", and \r returns to
    // the line's start for the next draw.
    std::fputs((bar + Format("%zu/%zu", done, total)).c_str(), stdout);
    std::fflush(stdout);
    drawn_ = true;
  }
  // Erases the bar before a line is printed.
  void Clear() {
    // Does nothing unless the bar was drawn, so output that is not a terminal never gets escape
    // codes.
    if (drawn_) std::fputs("\r\033[K", stdout);
    drawn_ = false;
  }

 private:
  bool drawn_ = false;
};

std::atomic<bool> g_cancel_download{false};
void OnDownloadInterrupt(int) { g_cancel_download = true; }

// Runs the download worker with its progress lines, and the bar when standard output is a terminal.
// Ctrl-C stops the download between blocks with its line.
int RunDownload(const Workspace& home, LinkSession& session, DownloadRequest& request) {
  request.install_folder = home.Folder();
  ProgressBar bar;
  const bool terminal = isatty(STDOUT_FILENO);
  // Block counts drive the bar only on a terminal. Progress lines are printed either way, empty
  // ones are skipped, and the bar is cleared first so a line never lands on top of it.
  if (terminal) request.blocks = [&bar](size_t done, size_t total) { bar.Draw(done, total); };
  request.progress = [&bar](int, const std::string& line) {
    if (line.empty()) return;
    bar.Clear();
    Out(TerminalLine(line));
  };
  // Reset before each download. The handlers are swapped in only around the worker and restored
  // afterwards.
  g_cancel_download = false;
  request.cancel = &g_cancel_download;
  struct sigaction stop {}, saved_int{}, saved_term{};
  stop.sa_handler = OnDownloadInterrupt;
  sigaction(SIGINT, &stop, &saved_int);
  sigaction(SIGTERM, &stop, &saved_term);
  bool ok = DownloadWorker(session, request);
  sigaction(SIGINT, &saved_int, nullptr);
  sigaction(SIGTERM, &saved_term, nullptr);
  // Clears the bar after the worker returns, so later output starts on a clean line.
  bar.Clear();
  return ok ? kExitOk : kExitFailed;
}

class LineSink : public BuildMessageSink {
 public:
  // Messages with an empty text are dropped.
  void Send(int code, const BuildMessageJob* job) override {
    std::string line = BuildMessageText(code, job);
    if (!line.empty()) Out(TerminalLine(line));
  }
};

// "下载当前系统配置": the special programs are examined and compiled, both configuration files built,
// then the configuration goes down and the controller reloads.
int DownloadConfiguration(const Workspace& home, LinkSession& session, const Arguments& args) {
  std::atomic<bool> busy{false};
  std::string line;
  // The controller is checked before anything is built, and a refusal gives its line.
  if (!CheckConfigurationDownload(session, busy, line)) return Fail(line);
  DownloadPassword password;
  // The password is checked before the build, so a bad password costs no compilation.
  if (!PasswordFromField(PasswordArgument(args), password)) return Fail(kLinePasswordLength);
  if (const std::string problem = BuildSettingsProblem(home); !problem.empty()) return Fail(problem);
  LineSink sink;
  const uint32_t model = ConnectedModelId(session);
  Build build(SnapshotBuildInput(home, model, uint32_t(std::time(nullptr))));
  bool compiled = false;
  const bool made = build.RunConfiguration(model, sink, &compiled);
  // Printed whenever compilation happened, even when the configuration was not made.
  if (compiled) Out(kLinePackageErased);
  if (!made) return kExitFailed;
  DownloadRequest request;
  StartConfigurationDownload(session, build.Output(), password, busy, request);
  return RunDownload(home, session, request);
}

// Read by the monitor loop and set by its signal handler; sig_atomic_t makes the write from the
// handler well defined.
volatile sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

bool PollMonitor(LinkSession& session, const SettingsTextNames& names, int axes) {
  std::vector<double> positions;
  std::array<uint16_t, 2> inputs{};
  std::array<uint16_t, 3> outputs{};
  std::vector<uint8_t> status;
  float feed = 0;
  // All five reads must succeed before anything is printed, so a failed poll prints no partial
  // block.
  if (!ReadAxisPositions(session, positions) || !ReadInputs(session, inputs) || !ReadOutputs(session, outputs) ||
      !ReadRunStatus(session, status) || !ReadFeedRate(session, feed))
    return false;
  Out(Tr("轴名称  位置"));
  // Prints at most as many axes as positions were read.
  for (int axis = 0; axis < axes && size_t(axis) < positions.size(); ++axis)
    Out(names.AxisName(axis) + Format("  %0.03lf", positions[size_t(axis)]));
  // The high word is printed first. E.g. inputs {0x0001, 0x8000} print as 0x80000001.
  Out(Format("输入：0x%04X%04X", inputs[1], inputs[0]));
  Out(Format("输出：0x%04X%04X%04X", outputs[2], outputs[1], outputs[0]));
  // A status byte past the end of what was read counts as not set.
  auto byte = [&status](size_t at) { return at < status.size() && status[at] != 0; };
  for (int thread = 0; thread < 2; ++thread)
    Out(Format("主线程%d：", thread + 1) + Tr(byte(kStatusThreadRunning + size_t(thread)) ? "运行" : "停止"));
  Out(std::string(Tr("暂停：")) + Tr(byte(kStatusPaused) ? "是" : "否") + Tr("  急停：") +
      Tr(byte(kStatusEmergencyStop) ? "是" : "否"));
  Out(Format("进给倍率：%0.2lf", double(feed)));
  return true;
}

}  // namespace

// The download password: "--password -" reads it from standard input (without echo on a terminal),
// so that it need not stand on the command line where other users' process lists show it.
std::string PasswordArgument(const Arguments& args) {
  // Any value other than "-" is the password itself. An absent option gives an empty password.
  std::string password = args.Get("--password");
  if (password != "-") return password;
  termios saved{};
  // Echo is turned off only when standard input is a terminal whose attributes can be read. The
  // prompt goes to standard error, so standard output stays clean for a pipe.
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // TCSAFLUSH drops input typed before the prompt appears.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fputs(Tr("下载密码："), stderr);
  }
  password.clear();
  std::getline(std::cin, password);
  // Drops a carriage return left by a Windows line ending.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (terminal) {
    // Echo is restored, and a newline goes to standard error because the Enter key was not echoed.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
  }
  return password;
}

bool ParseBaudRate(const std::string& text, int& baud) {
  long long index = 0;
  if (!ParseBaud(text, index)) return false;
  // Turns the index found by ParseBaud into a rate, as the fleet download needs.
  baud = BaudOfIndex(int(index));
  return true;
}

int WithLink(const Workspace& home, const Arguments& args, const std::function<int(LinkSession&)>& action) {
  Link link;
  const int status = link.Open(home, args);
  // The action runs only on an open link. The link closes when link leaves scope, after the action
  // returns.
  return status == kExitOk ? action(link.Session()) : status;
}

int PortsCommand(Workspace& home, const Arguments&) {
  // With no ports listed, nothing is printed and the command still succeeds.
  for (const SerialPortEntry& port : ListSerialPorts(home.Folder())) Out(port.name + "  " + port.path);
  return kExitOk;
}

// The saved connection (section DEVICE of the system settings): shown, or changed by the options given.
// The model is the one new programs are written for and the editor's device page shows.
int ConnectionCommand(Workspace& home, const Arguments& args) {
  SystemSettings& saved = home.System();
  // The saved values are the defaults, and each option checked below replaces one of them.
  long long port = saved.com, baud = saved.baud, id = saved.devID, model = saved.devType, fast = saved.fastLine;
  if (args.Has("--port") && (!ParseInt(args.Get("--port"), port) || port < 1 || port > 255))
    return UsageError("--port takes a port number 1..255");
  if (args.Has("--baud") && !ParseBaud(args.Get("--baud"), baud))
    return UsageError(kBaudUsage);
  if (args.Has("--id") && (!ParseInt(args.Get("--id"), id) || !IsValidDeviceId(int(id))))
    return UsageError("--id takes 1..247");
  if (args.Has("--model") &&
      (!ParseInt(args.Get("--model"), model) || !home.Models().Find(uint32_t(model))))
    return UsageError("--model takes a model code of the catalogue, e.g. 0x804A");
  if (args.Has("--fast") && (!ParseInt(args.Get("--fast"), fast) || fast < 0 || fast > 1))
    return UsageError("--fast takes 0 or 1");
  // Only the keys given change: another program may be changing the others at the same time.
  auto change = [&](SystemSettings& ss) {
    if (args.Has("--port")) ss.com = uint8_t(port);
    if (args.Has("--baud")) ss.baud = uint8_t(baud);
    if (args.Has("--id")) ss.devID = int32_t(id);
    if (args.Has("--model")) ss.devType = int32_t(model);
    if (args.Has("--fast")) ss.fastLine = int32_t(fast);
  };
  // Nothing is written when no option is given; the line below then just shows the saved
  // connection.
  if (!args.options.empty() && !EditDevice(SystemSettingsPath(home.Folder()), saved, change))
    return Fail(Format(TextOf(Text::kCannotWrite), SystemSettingsPath(home.Folder()).c_str()));
  // Shows the baud as a rate, not an index, and "-" when no model is set.
  Out(Format("COM%d  baud %d  id %d  %s%s", saved.com, BaudOfIndex(saved.baud), saved.devID,
             saved.devType > 0 ? ModelDisplayName(uint32_t(saved.devType)).c_str() : "-",
             saved.fastLine ? "  fast" : ""));
  return kExitOk;
}

int InfoCommand(Workspace& home, const Arguments& args) {
  Link link;
  int status = link.Open(home, args);
  if (status != kExitOk) return status;
  const LinkSession& session = link.Session();
  for (const auto& row : DeviceInfoLines(session, home.Models().Find(ConnectedModelId(session))))
    Out(row.first + row.second);
  return kExitOk;
}

int DownloadCommand(Workspace& home, const Arguments& args) {
  const bool configuration = args.Flag("--config");
  // Exactly one of a package or --config: both, or neither, is a usage error.
  if (configuration == !args.positional.empty()) return UsageError("download takes a package or --config");
  std::string path, name;
  int status = kExitOk;
  if (!configuration) {
    if (!ResolvePackage(home, args.positional[0], path, name, status)) return status;
    // A resolved package with no name lies outside the build folder and is refused.
    if (name.empty()) return Fail(Format(TextOf(Text::kPackageOutsideBuild), path.c_str()));
  }
  if (IsFleetDownload(args)) {
    // A configuration download goes to one controller only.
    if (configuration) return UsageError("--config goes to one controller at a time");
    return FleetDownloadCommand(home, args, path);
  }
  Link link;
  status = link.Open(home, args);
  if (status != kExitOk) return status;
  if (configuration) return DownloadConfiguration(home, link.Session(), args);

  std::atomic<bool> busy{false};
  DownloadRequest request;
  std::string line;
  // Prepared with the package name, not the path.
  if (!PreparePackageDownload(link.Session(), name, PasswordArgument(args), busy, request, line)) return Fail(line);
  return RunDownload(home, link.Session(), request);
}

int MonitorCommand(Workspace& home, const Arguments& args) {
  long long period = 0;
  // Without --watch the period stays 0, which means a single poll.
  if (args.Has("--watch") && (!ParseInt(args.Get("--watch"), period) || period < 1))
    return UsageError("--watch takes a period in milliseconds");
  Link link;
  int status = link.Open(home, args);
  if (status != kExitOk) return status;
  LinkSession& session = link.Session();
  const SettingsTextNames names = TextNamesOf(home, static_cast<int32_t>(ConnectedModelId(session)));
  const int axes = AxisCountOfConnected(home, session);
  // A single poll: success, or the session's failure text.
  if (period == 0) return PollMonitor(session, names, axes) ? kExitOk : Fail(FailureText(session));
  // The handlers stay installed after the loop; the loop ends once g_stop is set.
  signal(SIGINT, OnStopSignal);
  signal(SIGTERM, OnStopSignal);
  // A failed poll is shown and the watch goes on, as the monitor page does; it ends on Ctrl-C, or
  // when the line is gone.
  while (!g_stop) {
    if (!PollMonitor(session, names, axes)) {
      if (!session.IsOpen()) return Fail(FailureText(session));
      Err(FailureText(session));
    }
    Out("");
    // Sleeps in slices of at most 10 ms, so Ctrl-C ends the wait quickly. E.g. a period of 25
    // sleeps 10, 10, then 5.
    for (long long waited = 0; waited < period && !g_stop; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(10, period - waited)));
  }
  return kExitOk;
}

int VarCommand(Workspace& home, const Arguments& args) {
  const std::string& action = args.positional[0];
  const bool set = action == "set";
  // get takes two positional words and set takes three.
  if ((action != "get" && !set) || args.positional.size() != (set ? 3u : 2u))
    return UsageError("var get ID | var set ID VALUE");
  long long id = 0;
  double value = 0;
  if (!ParseInt(args.positional[1], id)) return UsageError("ID must be a number: " + args.positional[1]);
  if (set && !ParseReal(args.positional[2], value)) return UsageError("VALUE must be a number: " + args.positional[2]);
  // The id range is checked before the link is opened, so a bad id never touches the port.
  if (!IsVariableId(id)) return Fail(kVariableIdOutOfRange);
  Link link;
  int status = link.Open(home, args);
  if (status != kExitOk) return status;
  LinkSession& session = link.Session();
  if (set && !WriteVariable(session, uint16_t(id), value)) return Fail(FailureText(session));
  // After a write the value is read back: what the controller keeps (integers truncated).
  if (!ReadVariable(session, uint16_t(id), value)) return Fail(FailureText(session));
  if (set && !IsFloatVariable(int(id)))
    Out(Format("G%lld 是整数变量：%s 按整数保存。", id, args.positional[2].c_str()));
  // Printed with up to ten significant digits.
  Out(Format("G%lld = %.10g", id, value));
  return kExitOk;
}

int RegCommand(Workspace& home, const Arguments& args) {
  const std::string& action = args.positional[0];
  // run takes at most one file.
  const bool run = action == "run" && args.positional.size() <= 2;
  if (!(action == "rd" && args.positional.size() == 2) && !(action == "wr" && args.positional.size() >= 3) && !run)
    return UsageError("reg rd NAME | reg wr NAME VALUE [AXIS] | reg run [FILE]");
  std::string text;
  if (run) {
    // The command box text, by default the one the register page keeps (GBK).
    const std::string path = args.positional.size() == 2 ? args.positional[1] : home.Path("\\data\\d13.dat");
    int status = kExitOk;
    if (!CheckReadableFile(path, status)) return status;
    std::string gbk;
    if (ReadFileText(path, gbk) != ReadResult::kOk) return Fail(Format(TextOf(Text::kCannotRead), path.c_str()));
    // The file is read as GBK text and converted with FromGbk before it is run.
    text = FromGbk(gbk);
  } else {
    // The rd and wr words are joined back into one command line, action included. E.g. "reg wr X 5
    // 1" runs "wr X 5 1".
    for (const std::string& word : args.positional) text += (text.empty() ? "" : " ") + word;
  }
  // An unknown register name fails before the link is opened, and close names are offered when any
  // are found.
  if (!run && FindRegister(args.positional[1].c_str()) < 0) {
    std::string names;
    for (const std::string& close : CloseRegisterNames(args.positional[1])) names += (names.empty() ? "" : ", ") + close;
    return Fail(Format("没有名为“%s”的寄存器。", args.positional[1].c_str()) +
                (names.empty() ? std::string() : Tr("相近的名称：") + names));
  }
  Link link;
  int status = link.Open(home, args);
  if (status != kExitOk) return status;
  // Each line the commands produce is printed as it comes.
  return RunRegisterCommands(link.Session(), text, [](const std::string& line) { Out(line); }) ? kExitOk
                                                                                                 : kExitFailed;
}

}  // namespace zel::zelc
