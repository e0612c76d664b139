/*
 * Builds zelload's multi-controller download: the start checks, a FleetRequest whose per-session
 * closures configure the downloader line and run RunPackageDownload, and the texts of the results
 * table. The package bytes and parsed password are captured once and shared by every target's
 * download closure.
 */
#include "pages/zelload/fleet.h"

#include <cstdio>

#include "link/connection.h"
#include "link/link_session.h"
#include "pages/zelload/downloader.h"
#include "services/download.h"

namespace zel {

const char* const kFleetCaption = "多台下载";
const char* const kFleetChoosePortsLine = "请勾选要下载的串口。";

bool CheckFleetStart(size_t ticked, bool busy, const std::string& path, const std::string& password_field,
                     std::string& line) {
  DownloadPassword password;
  // No ticked port is checked first; the rest is the single downloader's checks with the
  // connection taken as present, and the parsed password is discarded.
  if (ticked == 0) line = kFleetChoosePortsLine;
  else return CheckDownloadStart(true, busy, path, password_field, password, line);
  return false;
}

FleetRequest ZelloadFleetRequest(std::vector<FleetTarget> targets, const std::string& package_path,
                                 std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& password_field,
                                 int baud, int device_id, bool fast_line) {
  FleetRequest request;
  request.targets = std::move(targets);
  request.package_path = package_path;
  request.password = password_field;
  request.baud = baud;
  // Narrowed to one byte; the downloader's ids run up to 247, which fits.
  request.device_id = uint8_t(device_id);
  request.fast = fast_line;
  request.configure = [fast_line](LinkSession& session) { UseDownloaderLine(session, fast_line); };
  DownloadPassword password;
  PasswordFromField(password_field, password);
  // One read of the package for every controller.
  if (!bytes)
    if (auto read = std::make_shared<std::vector<uint8_t>>(); ReadPackageFile(package_path, *read) == kSplitOk)
      bytes = std::move(read);
  // Captures by value so the closure stays usable after this function returns.
  request.download = [package_path, bytes, password](LinkSession& session, const FleetStep& step) {
    PackageDownload download;
    download.path = package_path;
    download.bytes = bytes;
    download.password = password;
    download.cancel = step.cancel;
    download.progress = step.progress;
    download.blocks = step.blocks;
    return RunPackageDownload(session, download);
  };
  return request;
}

std::vector<size_t> FailedTargets(const std::vector<FleetResult>& results) {
  std::vector<size_t> failed;
  // Any result other than success counts, including waiting or running ones.
  for (size_t i = 0; i < results.size(); ++i)
    if (results[i].outcome != FleetOutcome::kSucceeded) failed.push_back(i);
  return failed;
}

FleetRowTexts FleetRowTextsOf(const FleetResult& result) {
  FleetRowTexts texts;
  if (result.model_id != 0) {
    texts.model = ModelName(result.model_id);
    texts.firmware = FirmwareVersionText(result.firmware);
  }
  texts.result = FleetOutcomeText(result.outcome);
  // The reason is appended only to finished, unsuccessful results; `held` follows after a space in
  // every state.
  if (result.outcome != FleetOutcome::kSucceeded && result.outcome != FleetOutcome::kRunning && !result.reason.empty())
    texts.result += "：" + result.reason;
  if (!result.held.empty()) texts.result += " " + result.held;
  // Time appears once a controller has left waiting and running, with one decimal, e.g. 12.34
  // becomes "12.3 s".
  if (result.outcome != FleetOutcome::kWaiting && result.outcome != FleetOutcome::kRunning) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", result.seconds);
    texts.time = time;
  }
  return texts;
}

}  // namespace zel
