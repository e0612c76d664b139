#pragma once
// One package into many controllers at once. Each controller gets its own link session on its own
// thread, at most `jobs` of them at a time; the workers share nothing but the package's bytes, read
// and checked once before the first connect. Connect, password, model check and fast line apply per
// controller: one that is refused or fails ends by itself, the others go on. Reports arrive on the
// workers' threads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class LinkSession;

struct FleetTarget {
  std::string label;  // how lines and the table name it: "COM3", the port's name, or the address
  std::string path;   // device file or network address
  int port_number = 0;
};

enum class FleetOutcome {
  kWaiting,       // not started yet (or never, when cancelled first)
  kRunning,
  kSucceeded,
  kNotConnected,  // the line did not open or the controller did not answer
  kRefused,       // another model, or a firmware the package is not for: nothing was sent
  kFailed,        // the download started and did not go through
};

struct FleetResult {
  FleetOutcome outcome = FleetOutcome::kWaiting;
  uint32_t model_id = 0;  // of the connected controller, 0 when none answered
  uint32_t firmware = 0;
  std::string reason;     // a failure's reason, as one line
  std::string held;       // after a failure that sent something: "控制器中：..." (which parts are new)
  double seconds = 0;     // from the connect to the end
};

// What one controller's download reports: progress codes and lines (code 0 for a line without a code
// of the download sequence), and blocks acknowledged.
struct FleetStep {
  std::function<void(int code, const std::string& line)> progress;
  std::function<void(size_t done, size_t total)> blocks;
  const std::atomic<bool>* cancel = nullptr;
};

struct FleetRequest {
  std::vector<FleetTarget> targets;
  std::string package_path;  // read once; each controller gets the same bytes
  // The bytes CheckFleetPackage read and checked; when null the run reads package_path itself.
  std::shared_ptr<const std::vector<uint8_t>> package_bytes;
  std::string password;      // the password field: 8 characters or empty
  int baud = 115200;
  uint8_t device_id = 1;
  bool fast = false;         // replies end at a complete valid frame
  size_t jobs = 0;           // transfers at a time; 0: all at once
  std::string install_folder;
  const std::atomic<bool>* cancel = nullptr;  // stops every download before its next block
  // The exchange options of each session, set before its connect; the suite's own (fast line as
  // above) when empty.
  std::function<void(LinkSession& session)> configure;
  // The download on one connected controller; true when it went through. The suite's package
  // download (the editor's blocks and lines) when empty.
  std::function<bool(LinkSession& session, const FleetStep& step)> download;
};

class FleetListener {
 public:
  virtual ~FleetListener() = default;
  // A controller's state changed (started, connected, finished): its result so far.
  virtual void Changed(size_t target, const FleetResult& result) = 0;
  // A progress line of the controller's download.
  virtual void Line(size_t target, const std::string& line) = 0;
  // Blocks acknowledged against all blocks of the download.
  virtual void Blocks(size_t target, size_t done, size_t total) = 0;
};

// Reads the package once and checks it whole (checksum, parts); when it is not ok nothing may start
// and `reason` says why.
struct FleetPackageCheck {
  bool ok = false;
  std::string reason;
  std::string notice;  // a package of an older build, without checksum: said once, the download goes on
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // what was read and checked, for the request
};
FleetPackageCheck CheckFleetPackage(const std::string& package_path);

// Runs every target to its end; the results in the order of the targets.
std::vector<FleetResult> RunFleetDownload(const FleetRequest& request, FleetListener& listener);

// "成功", "未连接", "型号不符", "失败" for the table.
const char* FleetOutcomeText(FleetOutcome outcome);
// The line under the table: "6 台成功，3 台未成功。"
std::string FleetSummaryText(const std::vector<FleetResult>& results);

}  // namespace zel
