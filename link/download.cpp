/*
 * Prepares and runs a controller download. The Prepare and Check functions test the link, the
 * shared busy flag and the user's inputs, leaving a message in `line` on refusal. Start fills the
 * request and raises the busy flag, which the Worker's destructor lowers however Run ends. Run
 * sends the parameter, system configuration and program payloads in that order, each as blocks
 * followed by a finish, and reports each step as a progress code.
 */
#include "link/download.h"

#include <vector>

#include "compile/build_messages.h"
#include "compile/package.h"
#include "link/command_table.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/exchange.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {

const char* const kLineDisconnected = "设备已断开。";
const char* const kLineBusy = "正在下载...";
const char* const kLineChoosePackage = "请先选择下载的程序文件。";
const char* const kLinePasswordLength = "下载密码 长度不正确。";
const char* const kLineVersionMismatch = "软件与硬件版本不匹配！";
const char* const kLineChooseTrialPackage = "请先选择测试的zelExe文件。";
const char* const kLinePackageErased = "注意：如果控制器中已下载有zelExe程序，则下载的程序会被清除！";

namespace {

// Codes handed to the request's progress callback, one per step or failure; there is no 302.
enum Progress : int {
  kFileNotFound = 300,
  kWrongFileVersion = 301,
  kNoProgramData = 303,
  kHardwareMismatch = 304,
  kFailed = 305,
  kStarted = 306,
  kNoParameterFile = 307,
  kSendingParameters = 308,
  kFailedBecause = 309,
  kLastResult = 310,
  kNoSystemFile = 311,
  kParametersDone = 312,
  kSendingSystem = 313,
  kSystemDone = 314,
  kSendingProgram = 315,
  kConfigurationDone = 316,
  kProgramDone = 317,
  kPackageDone = 318,
  kWrongModel = 319,
};

// SplitPackage results 1..5 and their lines.
constexpr int kSplitProgress[] = {0, kFileNotFound, kWrongFileVersion, kWrongModel, kNoProgramData, kHardwareMismatch};

uint8_t TransferCode(Cmd id) { return Command(id).code; }

class Worker {
 public:
  explicit Worker(DownloadRequest& request) : r_(request) {}
  // Lowering busy here covers every early return of Run; busy is null unless Start filled the
  // request.
  ~Worker() {
    if (r_.busy) r_.busy->store(false);
  }

  bool Run() {
    const std::string tmp = TempFolderPath();
    // Only a trial download passes keep = false to its finish packets.
    const bool keep = r_.mode != kDownloadTrial;
    if (r_.mode == kDownloadPackage) {
      // A name that could leave the build folder is no package of ours.
      int split = IsSafeFileName(r_.package_name) ? SplitPackage(PackagePath(r_.package_name), r_.expected_model)
                                                  : kSplitCannotOpen;
      if (split != kSplitOk) {
        // Index 0 is unused; a result outside 1..5 is reported as kFileNotFound.
        Send(split > 0 && split <= 5 ? kSplitProgress[split] : kFileNotFound);
        return false;
      }
    }
    Send(kStarted);
    std::vector<uint8_t> payload;
    if (!ReadParameterPayload(tmp, payload)) return Fail(kNoParameterFile);
    Send(kSendingParameters);
    const uint8_t* password = r_.password.data();
    if (!SendBlocks(payload.data(), payload.size(), TransferCode(Cmd::kTransferParameters), password)) {
      // Two lines: kFailedBecause, then kLastResult, whose text comes from the provider
      // DownloadWorker registered.
      Send(kFailedBecause);
      return Fail(kLastResult);
    }
    // A failed finish gives only the generic kFailed.
    if (!FinishTransfer(TransferCode(Cmd::kTransferParameters), keep)) return Fail(kFailed);
    if (!ReadSystemPayload(tmp, payload)) return Fail(kNoSystemFile);
    Send(kParametersDone);
    Send(kSendingSystem);
    if (!Transfer(payload, Cmd::kTransferSystemConfig, keep)) return Fail(kFailed);
    if (r_.mode != kDownloadConfiguration) {
      Send(kSystemDone);
      Send(kSendingProgram);
    }
    // A missing program image is skipped, not a failure; only a failed transfer of one aborts the
    // download.
    if (ReadProgramImage(TempFilePath(kProgramFileName), payload) &&
        !Transfer(payload, Cmd::kTransferProgram, keep))
      return Fail(kFailed);
    switch (r_.mode) {
      case kDownloadConfiguration:
        // In configuration mode kSystemDone comes only here, after the program step.
        Send(kSystemDone);
        Reload();  // the controller takes the new configuration; its answer changes nothing here
        Send(kConfigurationDone);
        break;
      case kDownloadPackage: Send(kPackageDone); break;
      default: Send(kProgramDone); break;
    }
    return true;
  }

 private:
  void Send(int code) {
    if (r_.progress) r_.progress(code);
  }
  bool Fail(int code) {
    Send(code);
    return false;
  }
  bool Transfer(const std::vector<uint8_t>& data, Cmd id, bool keep) {
    // The finish is sent only once every block succeeded.
    return SendBlocks(data.data(), data.size(), TransferCode(id), r_.password.data()) &&
           FinishTransfer(TransferCode(id), keep);
  }

  DownloadRequest& r_;
};

// The checks every download button starts with.
bool LinkReady(const std::atomic<bool>& busy, std::string& line) {
  // The link is checked first, so a lost link is reported even while a download runs.
  if (!CheckLink()) {
    line = kLineDisconnected;
    return false;
  }
  if (busy.load()) {
    line = kLineBusy;
    return false;
  }
  return true;
}

void Start(int mode, const std::string& name, const DownloadPassword& password, std::atomic<bool>& busy,
           DownloadRequest& request) {
  request.mode = mode;
  request.package_name = name;
  request.password = password;
  // Taken now, so SplitPackage compares the package against the controller connected when the
  // download starts.
  request.expected_model = ConnectedModelId();
  request.busy = &busy;
  busy.store(true);
}

}  // namespace

bool DownloadWorker(DownloadRequest& request) {
  SetLastResultTextProvider(&LastResultText);
  return Worker(request).Run();
}

bool PasswordFromField(const std::string& field, DownloadPassword& password) {
  // Each UTF-16 unit keeps only its low byte, so U+4E2D becomes 0x2D. The field must hold exactly
  // as many units as the password has bytes, or be empty, which leaves the zero-filled password
  // and succeeds.
  std::u16string units = Utf8ToUtf16(field);
  password.fill(0);
  if (units.empty()) return true;
  if (units.size() != password.size()) return false;
  for (size_t i = 0; i < units.size(); ++i) password[i] = uint8_t(units[i] & 0xFF);
  return true;
}

bool PreparePackageDownload(const std::string& package_name, const std::string& password_field,
                            std::atomic<bool>& busy, DownloadRequest& request, std::string& line) {
  if (!LinkReady(busy, line)) return false;
  if (package_name.empty()) {
    line = kLineChoosePackage;
    return false;
  }
  DownloadPassword password;
  if (!PasswordFromField(password_field, password)) {
    line = kLinePasswordLength;
    return false;
  }
  Start(kDownloadPackage, package_name, password, busy, request);
  return true;
}

bool FirmwareAcceptsConfiguration(uint32_t firmware_version) {
  // The major byte must be exactly 2 and the minor above 2: 0x02030000 passes, while 0x02020000
  // and 0x03000000 do not.
  return ((firmware_version >> 24) & 0xFF) == 2 && ((firmware_version >> 16) & 0xFF) > 2;
}

// Starts nothing; on true the caller goes on to StartConfigurationDownload.
bool CheckConfigurationDownload(const std::atomic<bool>& busy, std::string& line) {
  if (!LinkReady(busy, line)) return false;
  if (!FirmwareAcceptsConfiguration(FirmwareVersion())) {
    line = kLineVersionMismatch;
    return false;
  }
  return true;
}

void StartConfigurationDownload(const DownloadPassword& password, std::atomic<bool>& busy, DownloadRequest& request) {
  // No package name: Run splits a package only in package mode.
  Start(kDownloadConfiguration, {}, password, busy, request);
}

bool PrepareTrialDownload(const std::string& package_name, std::atomic<bool>& busy, DownloadRequest& request,
                          std::string& line) {
  if (!LinkReady(busy, line)) return false;
  if (package_name.empty()) {
    line = kLineChooseTrialPackage;
    return false;
  }
  // Trial downloads use the zero-filled password.
  Start(kDownloadTrial, package_name, DownloadPassword{}, busy, request);
  return true;
}

}  // namespace zel
