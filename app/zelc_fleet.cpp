// zelc download into several controllers at once: a live line per controller while they run, a table
// at the end. Exit status 0 only when every controller took the package.
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app/zelc.h"
#include "core/controller_rules.h"
#include "link/connection.h"
#include "platform/serial_ports.h"
#include "services/fleet_download.h"
#include "services/workspace.h"
#include "settings/system_settings.h"

namespace zel::zelc {
namespace {

// Columns a terminal gives a UTF-8 text: CJK and full-width characters take two.
size_t DisplayWidth(const std::string& text) {
  // Columns are counted one character at a time. The lead byte gives the sequence length and its
  // payload bits, and each following byte adds six bits. E.g. "中" is E4 B8 AD: the length is 3,
  // the code is 0x4E2D, which lies in 0x2E80..0xA4CF, so it takes two columns.
  size_t width = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
    // The i + k bound keeps a sequence cut short at the end of the text from reading past it.
    for (size_t k = 1; k < length && i + k < text.size(); ++k) code = code << 6 | (text[i + k] & 0x3F);
    width += code >= 0x1100 && (code <= 0x115F || (code >= 0x2E80 && code <= 0xA4CF) || (code >= 0xAC00 && code <= 0xD7A3) ||
                                (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFF60) ||
                                (code >= 0xFFE0 && code <= 0xFFE6))
                 ? 2
                 : 1;
    i += length;
  }
  return width;
}

// The text's longest beginning of at most `width` columns, whole characters only.
std::string Cut(const std::string& text, size_t width) {
  size_t used = 0, i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Each character is measured on its own, so the cut never splits a multi-byte sequence.
    const size_t columns = DisplayWidth(text.substr(i, length));
    if (used + columns > width) break;
    used += columns;
    i += length;
  }
  return text.substr(0, i);
}

size_t TerminalColumns() {
  winsize size{};
  // Gives the terminal width less one column. Gives 79 when standard output is not a terminal or
  // reports no width.
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col - 1 : 79;
}

std::string Pad(const std::string& text, size_t width) {
  const size_t have = DisplayWidth(text);
  // Measures in columns, not bytes, so labels with two-column characters still line up.
  return have >= width ? text : text + std::string(width - have, ' ');
}

// "1,3,5-8" → 1 3 5 6 7 8; false for anything else (empty items, a range backwards, numbers out of 1..255).
bool ParsePortList(const std::string& text, std::vector<int>& numbers) {
  size_t start = 0;
  // The <= test makes a trailing comma produce an empty last item, which ParseInt rejects. E.g.
  // "1," fails, and so does an empty text.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    const size_t dash = item.find('-');
    long long first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!ParseInt(item, first)) return false;
      last = first;
    } else if (!ParseInt(item.substr(0, dash), first) || !ParseInt(item.substr(dash + 1), last)) {
      return false;
    }
    // E.g. "8-5" fails on first > last, "0" fails on first < 1 and "300" fails on last > 255. A
    // repeated number such as "1,1" passes here; the duplicate-path check in FleetDownloadCommand
    // refuses it later.
    if (first < 1 || last > 255 || first > last) return false;
    for (long long n = first; n <= last; ++n) numbers.push_back(int(n));
    start = comma + 1;
  }
  return !numbers.empty();
}

// Set from the signal handler and read by the download through request.cancel. It is atomic
// because the handler and the workers run apart.
std::atomic<bool> g_cancel{false};
void OnInterrupt(int) { g_cancel = true; }

// The live view: on a terminal one line per controller, redrawn in place; otherwise every progress
// line as it comes, named by its controller.
class LiveLines : public FleetListener {
 public:
  // Keeps a reference to targets, so the vector must outlive this object; in FleetDownloadCommand
  // it is request.targets.
  LiveLines(const std::vector<FleetTarget>& targets, bool terminal) : targets_(targets), terminal_(terminal) {
    rows_.resize(targets.size());
    for (const FleetTarget& t : targets) label_width_ = std::max(label_width_, DisplayWidth(t.label));
    // The first draw prints every row without moving the cursor up, which reserves the lines that
    // later redraws overwrite.
    if (terminal_) Redraw(true);
  }

  void Changed(size_t target, const FleetResult& result) override {
    std::lock_guard<std::mutex> hold(mutex_);
    Row& row = rows_[target];
    row.result = result;
    // A reason replaces the row's text only once the target is past running and waiting and
    // actually has a reason.
    if (result.outcome != FleetOutcome::kRunning && result.outcome != FleetOutcome::kWaiting && !result.reason.empty())
      row.line = result.reason;
    if (terminal_) Redraw(false);
    else if (result.outcome != FleetOutcome::kRunning) Out(targets_[target].label + ": " + FleetOutcomeText(result.outcome));
  }
  void Line(size_t target, const std::string& line) override {
    std::lock_guard<std::mutex> hold(mutex_);
    rows_[target].line = line;
    if (terminal_) Redraw(false);
    else Out(targets_[target].label + ": " + line);
  }
  void Blocks(size_t target, size_t done, size_t total) override {
    std::lock_guard<std::mutex> hold(mutex_);
    rows_[target].done = done;
    rows_[target].total = total;
    // Bars move ten times a second at most; state changes and lines redraw at once.
    const auto now = std::chrono::steady_clock::now();
    // The counts are stored even when the redraw is skipped, so the next redraw shows the latest
    // numbers.
    if (!terminal_ || now - drawn_at_ < std::chrono::milliseconds(100)) return;
    Redraw(false);
  }

 private:
  struct Row {
    FleetResult result;
    std::string line;
    size_t done = 0, total = 0;
  };

  void Redraw(bool first) {
    std::string text;
    // ESC[nA moves the cursor up n lines to the first row. Each row is then cleared with ESC[K and
    // rewritten. This works only because every row ends in exactly one newline and none wraps.
    if (!first) text += "\033[" + std::to_string(rows_.size()) + "A";
    for (size_t i = 0; i < rows_.size(); ++i) {
      const Row& row = rows_[i];
      constexpr size_t kBar = 20;
      // E.g. 30 of 120 blocks gives 30*20/120 = 5 hashes. The min keeps done from overfilling the
      // bar past total, and a total of 0 draws an empty bar.
      const size_t filled = row.total ? std::min(row.done, row.total) * kBar / row.total : 0;
      // A row longer than the terminal would wrap and the next redraw would start too low.
      text += "\r\033[K" + Cut(Pad(targets_[i].label, label_width_) + "  [" + std::string(filled, '#') +
                                    std::string(kBar - filled, '.') + "] " +
                                    Pad(FleetOutcomeText(row.result.outcome), 8) + " " + row.line,
                                columns_) +
              "\n";
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    // Updated after every redraw, including those for state changes and lines, so the throttle
    // counts from the last draw of any kind.
    drawn_at_ = std::chrono::steady_clock::now();
  }

  const std::vector<FleetTarget>& targets_;
  const bool terminal_;
  std::mutex mutex_;
  std::vector<Row> rows_;
  size_t label_width_ = 0;
  // Read once at construction; a terminal resized later keeps the old width.
  size_t columns_ = TerminalColumns();
  std::chrono::steady_clock::time_point drawn_at_{};
};

void PrintTable(const std::vector<FleetTarget>& targets, const std::vector<FleetResult>& results) {
  // The header is the first row of cells, so the column widths cover the headings too.
  std::vector<std::vector<std::string>> cells = {{"控制器", "型号", "固件", "结果", "用时"}};
  for (size_t i = 0; i < targets.size(); ++i) {
    const FleetResult& r = results[i];
    std::string outcome = FleetOutcomeText(r.outcome);
    // Any outcome other than success gets its reason appended when there is one.
    if (r.outcome != FleetOutcome::kSucceeded && !r.reason.empty()) outcome += "：" + r.reason;
    cells.push_back({targets[i].label, r.model_id ? ModelName(r.model_id) : "-",
                     r.model_id ? FirmwareVersionText(r.firmware) : "-", outcome, Format("%.1f s", r.seconds)});
  }
  // The result column comes last in print, so a long reason does not push the others apart.
  const size_t order[] = {0, 1, 2, 4, 3};
  std::vector<size_t> width(5, 0);
  for (const auto& row : cells)
    for (size_t c = 0; c < 5; ++c) width[c] = std::max(width[c], DisplayWidth(row[c]));
  for (size_t r = 0; r < cells.size(); ++r) {
    std::string line;
    // The last printed column is not padded, so lines carry no trailing spaces.
    for (size_t k = 0; k < 5; ++k) line += k + 1 < 5 ? Pad(cells[r][order[k]], width[order[k]] + 2) : cells[r][order[k]];
    Out(line);
    if (r == 0) continue;
    // r - 1 because row 0 of cells is the header.
    const FleetResult& result = results[r - 1];
    // Indented by the first column plus its gap, so the held text starts under the model column.
    if (!result.held.empty()) Out(std::string(width[0] + 2, ' ') + TerminalLine(result.held));
  }
  Out(FleetSummaryText(results));
}

}  // namespace

// Several controllers means --ports, or --device given more than once.
bool IsFleetDownload(const Arguments& args) { return args.Has("--ports") || args.All("--device").size() > 1; }

int FleetDownloadCommand(Workspace& home, const Arguments& args, const std::string& path) {
  const SystemSettings& saved = home.System();
  FleetRequest request;
  // The settings keep the baud as an index, which is turned into a rate here; ParseBaudRate
  // overwrites it with a rate when --baud is given.
  request.baud = BaudOfIndex(saved.baud);
  // jobs stays 0 when --jobs is absent. A value that is given must be at least 1.
  long long id = saved.devID, jobs = 0;
  if (args.Has("--baud") && !ParseBaudRate(args.Get("--baud"), request.baud))
    return UsageError("--baud takes 38400, 57600 or 115200 (or the index 0, 1, 2)");
  if (args.Has("--id") && (!ParseInt(args.Get("--id"), id) || !IsValidDeviceId(int(id))))
    return UsageError("--id takes 1..247");
  if (args.Has("--jobs") && (!ParseInt(args.Get("--jobs"), jobs) || jobs < 1))
    return UsageError("--jobs takes a count of at least 1");
  // --port is refused here, so a single-port option cannot be confused with the list.
  if (args.Has("--port")) return UsageError("--port names one controller; use --ports for several");
  if (args.Has("--ports") && args.Has("--device")) return UsageError("--ports and --device exclude each other");
  request.device_id = uint8_t(id);
  request.jobs = size_t(jobs);
  request.fast = saved.fastLine != 0 || args.Flag("--fast");
  request.install_folder = home.Folder();
  request.package_path = path;

  if (args.Has("--ports")) {
    std::vector<int> numbers;
    if (!ParsePortList(args.Get("--ports"), numbers)) return UsageError("--ports takes numbers and ranges, e.g. 1,3,5-8");
    const std::vector<SerialPortEntry> listed = ListSerialPorts(home.Folder());
    for (int number : numbers) {
      // An empty device path means no such port. The command stops on the first one, before any
      // controller is touched.
      const std::string device = SerialDevicePath(home.Folder(), number);
      if (device.empty()) return Fail(Format(TextOf(Text::kNoSuchPort), number));
      std::string label = "COM" + std::to_string(number);
      for (const SerialPortEntry& entry : listed)
        if (entry.number == number) label = entry.name;
      request.targets.push_back({label, device, number});
    }
  } else {
    // A --device target uses the device path as both label and path, with number 0.
    for (const std::string& device : args.All("--device")) request.targets.push_back({device, device, 0});
  }
  // Targets are compared by path, so "--ports 1,1" or the same --device twice is refused before
  // anything is sent.
  for (size_t i = 0; i < request.targets.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (request.targets[k].path == request.targets[i].path) return UsageError("controller named twice: " + request.targets[i].label);

  // Read and checked once, before any controller is touched.
  const FleetPackageCheck check = CheckFleetPackage(path);
  if (!check.ok) return Fail(check.reason);
  if (!check.notice.empty()) Err(TerminalLine(check.notice));
  request.package_bytes = check.bytes;
  request.password = PasswordArgument(args);

  // Reset before every run, since a cancel from an earlier run would otherwise stop this one at
  // once.
  g_cancel = false;
  request.cancel = &g_cancel;
  // The handlers are replaced only for the run and restored afterwards, so a Ctrl-C after the
  // download acts as usual.
  struct sigaction stop {}, saved_int{}, saved_term{};
  stop.sa_handler = OnInterrupt;
  sigaction(SIGINT, &stop, &saved_int);
  sigaction(SIGTERM, &stop, &saved_term);
  // The live view redraws in place only when standard output is a terminal; otherwise it prints
  // plain lines.
  LiveLines live(request.targets, isatty(STDOUT_FILENO));
  const std::vector<FleetResult> results = RunFleetDownload(request, live);
  sigaction(SIGINT, &saved_int, nullptr);
  sigaction(SIGTERM, &saved_term, nullptr);
  // An empty line separates the live view from the table.
  Out("");
  PrintTable(request.targets, results);
  // Any controller that did not succeed makes the whole command fail.
  for (const FleetResult& result : results)
    if (result.outcome != FleetOutcome::kSucceeded) return kExitFailed;
  return kExitOk;
}

}  // namespace zel::zelc
