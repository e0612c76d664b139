/*
 * Downloads one package into many controllers in parallel and reports each controller's progress.
 * FleetRun hands out target indices from an atomic counter to at most `jobs` threads. Each thread
 * connects its own LinkSession, runs the download, disconnects and reports through Report. The
 * package bytes are shared read-only by all sessions.
 */
#include "services/fleet_download.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "compile/package.h"
#include "compile/package_reader.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "platform/file.h"
#include "services/download.h"
#include "platform/translation.h"

namespace zel {

namespace {

constexpr const char* kBadPackageText = "文件不是zelExe程序文件或已损坏：";
constexpr const char* kCannotReadText = "无法读取文件：";

// One line of a text that may span lines (the shared message texts end in line breaks).
std::string OneLine(const std::string& text) {
  // Breaks and tabs become one space, a leading run is dropped and trailing spaces are trimmed:
  // "a\r\n\tb\n" gives "a b".
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\t') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

class FleetRun {
 public:
  FleetRun(const FleetRequest& request, FleetListener& listener)
      : request_(request), listener_(listener), results_(request.targets.size()) {
    // The package is read once; every controller's download splits the same bytes in memory.
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    // Nothing is read when a custom download is set and no bytes were given. A failed read leaves
    // package_ null, and each package download then reads package_path itself and reports its own
    // failure.
    if (request.package_bytes) package_ = request.package_bytes;
    else if (!request.download && ReadPackageFile(request.package_path, *bytes) == kSplitOk) package_ = std::move(bytes);
  }

  std::vector<FleetResult> Run() {
    const size_t count = request_.targets.size();
    // A jobs value of 0, or more than the targets, means one thread per target. With 9 targets and
    // jobs 4, 4 threads start, each taking the next index until the counter passes 8; no targets
    // start no threads.
    const size_t jobs = request_.jobs == 0 || request_.jobs > count ? count : request_.jobs;
    std::vector<std::thread> workers;
    for (size_t w = 0; w < jobs; ++w)
      workers.emplace_back([this, count] {
        for (size_t target = next_++; target < count; target = next_++) Download(target);
      });
    for (std::thread& worker : workers) worker.join();
    return results_;
  }

 private:
  void Report(size_t target, FleetResult& result) {
    FleetResult copy;
    {
      // The listener is called outside the lock with a copy, so listeners on several workers do
      // not serialise on the mutex.
      std::lock_guard<std::mutex> hold(mutex_);
      results_[target] = result;
      copy = result;
    }
    listener_.Changed(target, copy);
  }

  void Download(size_t target) {
    const FleetTarget& t = request_.targets[target];
    const auto start = std::chrono::steady_clock::now();
    FleetResult result;
    auto finish = [&](FleetOutcome outcome) {
      result.outcome = outcome;
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      Report(target, result);
    };
    // A cancel seen before a target starts ends it as failed with the cancel line, with no connect
    // and no running report.
    if (request_.cancel && request_.cancel->load()) {
      result.reason = DownloadLineText(kDownloadCancelled);
      return finish(FleetOutcome::kFailed);
    }
    result.outcome = FleetOutcome::kRunning;
    Report(target, result);

    LinkSession session;
    session.SetDeviceId(request_.device_id);
    // A configure callback replaces the default options entirely, the fast-line setting included.
    if (request_.configure) {
      request_.configure(session);
    } else {
      ExchangeOptions options = session.Options();
      options.end_at_frame = request_.fast;
      session.SetOptions(options);
    }
    if (!ConnectDeviceAtBaud(session, t.path, t.port_number, request_.baud)) {
      result.reason = OneLine(ConnectFailureText(session));
      return finish(FleetOutcome::kNotConnected);
    }
    const ControllerIdentity identity = session.Identity();
    result.model_id = identity.model_id;
    result.firmware = identity.firmware;
    Report(target, result);

    bool refused = false;
    bool reason_follows = false;  // "下载失败！原因：" comes before its reason: one line of both
    std::string last;
    FleetStep step;
    step.cancel = request_.cancel;
    // Empty lines are dropped, and the parts-held line is kept as `held`, never as the reason. A
    // code-309 line is joined with the next one, so 309 followed by 310 makes one reason line.
    step.progress = [&](int code, const std::string& line) {
      if (line.empty()) return;
      listener_.Line(target, OneLine(line));
      if (code == kDownloadPartsHeld) {
        result.held = line;
        return;
      }
      // A wrong-model or hardware-mismatch line marks the target refused rather than failed.
      if (code == kDownloadWrongModel || code == kDownloadHardwareMismatch) refused = true;
      last = reason_follows ? last + OneLine(line) : OneLine(line);
      reason_follows = code == kDownloadFailedBecause;
    };
    step.blocks = [&](size_t done, size_t total) { listener_.Blocks(target, done, total); };
    const bool ok = request_.download ? request_.download(session, step) : SuiteDownload(session, step);
    Disconnect(session);
    if (!ok) result.reason = last;
    finish(ok ? FleetOutcome::kSucceeded : refused ? FleetOutcome::kRefused : FleetOutcome::kFailed);
  }

  // The editor's package download.
  bool SuiteDownload(LinkSession& session, const FleetStep& step) {
    std::atomic<bool> busy{false};
    DownloadRequest download;
    std::string refusal;
    // A local busy flag keeps sessions from blocking one another. The name only passes the
    // empty-name check, since no install folder is set to form a path from it. A refusal goes out
    // as code 0.
    if (!PreparePackageDownload(session, "fleet", request_.password, busy, download, refusal)) {
      step.progress(0, refusal);
      return false;
    }
    download.package_bytes = package_;
    download.package_path = request_.package_path;
    download.cancel = step.cancel;
    download.progress = step.progress;
    download.blocks = step.blocks;
    return DownloadWorker(session, download);
  }

  const FleetRequest& request_;
  std::shared_ptr<const std::vector<uint8_t>> package_;
  FleetListener& listener_;
  std::mutex mutex_;
  std::vector<FleetResult> results_;
  std::atomic<size_t> next_{0};
};

}  // namespace

// Reads the file, then rejects a damaged checksum before the parts are parsed. An absent checksum
// only adds a notice, and the checked bytes move into shared storage.
FleetPackageCheck CheckFleetPackage(const std::string& package_path) {
  FleetPackageCheck check;
  std::vector<uint8_t> file;
  if (ReadFileBytes(package_path, file) != ReadResult::kOk) {
    check.reason = kCannotReadText + package_path;
    return check;
  }
  const PackageChecksum checksum = CheckPackageChecksum(file);
  if (checksum == PackageChecksum::kDamaged) {
    check.reason = std::string(kPackageDamagedLine) + " " + package_path;
    return check;
  }
  PackageParts parts;
  if (!ReadPackageParts(file, parts)) {
    check.reason = kBadPackageText + package_path;
    return check;
  }
  if (checksum == PackageChecksum::kAbsent) check.notice = kPackageWithoutChecksumLine;
  check.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(file));
  check.ok = true;
  return check;
}

std::vector<FleetResult> RunFleetDownload(const FleetRequest& request, FleetListener& listener) {
  return FleetRun(request, listener).Run();
}

std::string FleetSummaryText(const std::vector<FleetResult>& results) {
  size_t ok = 0;
  // Only succeeded counts as success: 9 results with 6 succeeded give 6 and 3.
  for (const FleetResult& result : results) ok += result.outcome == FleetOutcome::kSucceeded;
  return TrArgs("%1 台成功，%2 台未成功。", {std::to_string(ok), std::to_string(results.size() - ok)});
}

const char* FleetOutcomeText(FleetOutcome outcome) {
  switch (outcome) {
    case FleetOutcome::kWaiting: return Tr("等待");
    case FleetOutcome::kRunning: return Tr("下载中");
    case FleetOutcome::kSucceeded: return Tr("成功");
    case FleetOutcome::kNotConnected: return Tr("未连接");
    case FleetOutcome::kRefused: return Tr("型号不符");
    case FleetOutcome::kFailed: return Tr("失败");
  }
  return "";
}

}  // namespace zel
