#include "services/download.h"

#include <vector>

#include "compile/build_messages.h"
#include "compile/package.h"
#include "compile/system_block.h"
#include "link/command_table.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/exchange.h"
#include "link/link_session.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

const char* const kLineDisconnected = "设备已断开。";
const char* const kLineBusy = "正在下载...";
const char* const kLineChoosePackage = "请先选择下载的程序文件。";
const char* const kLinePasswordLength = "下载密码 长度不正确。";
const char* const kLineVersionMismatch = "软件与硬件版本不匹配！";
const char* const kLineChooseTrialPackage = "请先选择测试的zelExe文件。";
const char* const kLinePackageErased = "注意：如果控制器中已下载有zelExe程序，则下载的程序会被清除！";

namespace {

enum Progress : int {
  kFileNotFound = 300,
  kWrongFileVersion = 301,
  kNoProgramData = 303,
  kHardwareMismatch = kDownloadHardwareMismatch,
  kFailed = kDownloadFailed,
  kStarted = 306,
  kNoParameterFile = 307,
  kSendingParameters = 308,
  kFailedBecause = kDownloadFailedBecause,
  kLastResult = 310,
  kNoSystemFile = 311,
  kParametersDone = 312,
  kSendingSystem = 313,
  kSystemDone = 314,
  kSendingProgram = 315,
  kConfigurationDone = 316,
  kProgramDone = 317,
  kPackageDone = 318,
  kWrongModel = kDownloadWrongModel,
  kPackageDamaged = 322,
  kPackageWithoutChecksum = 323,
};

// SplitPackage results 1..6 and their lines.
constexpr int kSplitProgress[] = {0,           kFileNotFound,     kWrongFileVersion, kWrongModel,
                                  kNoProgramData, kHardwareMismatch, kPackageDamaged};

uint8_t TransferCode(Cmd id) { return Command(id).code; }

const char* const kLineCancelled = "下载已取消。";

// The three parts in the order they go down.
enum PartIndex { kParameters = 0, kSystem = 1, kProgram = 2 };

// What the controller keeps of a part after a failed download.
enum class Held { kOld, kNew, kUnsure };
constexpr const char* kPartNames[3] = {"参数配置", "系统配置", "程序"};
constexpr const char* kHeldNames[3] = {"原有的", "新的", "不确定（结束命令未得到回复）"};

class Worker {
 public:
  Worker(LinkSession& session, DownloadRequest& request) : s_(session), r_(request) {}
  ~Worker() {
    if (r_.busy) r_.busy->store(false);
  }

  bool Run() {
    const bool keep = r_.mode != kDownloadTrial;
    PartFiles package_parts;
    const PartFiles* files = &r_.parts;
    if (r_.mode == kDownloadPackage) {
      // The package's checksum is checked with the rest before anything is sent.
      PackageChecksum checksum = PackageChecksum::kAbsent;
      const int split = SplitRequestedPackage(package_parts, checksum);
      if (split != kSplitOk) {
        Send(split > 0 && split <= kSplitDamaged ? kSplitProgress[split] : kFileNotFound);
        return false;
      }
      if (checksum == PackageChecksum::kAbsent) Send(kPackageWithoutChecksum);
      files = &package_parts;
    }
    // All parts are taken before the first byte goes, so the block progress knows its total; a
    // missing part is still reported where its transfer would start.
    have_[kParameters] = ParseConfigPayload(files->parameter_file, parts_[kParameters]);
    have_[kSystem] = ParseConfigPayload(files->system_file, parts_[kSystem]);
    have_[kProgram] = ParseProgramImage(files->program_file, parts_[kProgram]);
    const size_t block = s_.Options().block_size;
    for (int p = 0; p < 3; ++p)
      if (have_[p] && block) total_blocks_ += (parts_[p].size() + block - 1) / block;
    if (r_.mode == kDownloadPackage) {
      // A package is checked whole before its first byte: each of its parts must read, the system
      // block must have its size, else the download fails with the part's line and sends nothing.
      const int unreadable = !have_[kParameters]                                      ? kNoParameterFile
                             : !have_[kSystem] || parts_[kSystem].size() != kSystemBlockSize ? kNoSystemFile
                             : !have_[kProgram]                                       ? kNoProgramData
                                                                                      : 0;
      if (unreadable != 0) {
        Send(kStarted);
        return Fail(unreadable);
      }
    }

    Send(kStarted);
    if (!have_[kParameters]) return Fail(kNoParameterFile);
    Send(kSendingParameters);
    if (!SendPart(kParameters, Cmd::kTransferParameters)) {
      if (Cancelled()) return Fail(kDownloadCancelled);
      Send(kFailedBecause);
      return Fail(kLastResult);
    }
    if (!Finish(kParameters, Cmd::kTransferParameters, keep)) return Fail(Cancelled() ? kDownloadCancelled : kFailed);
    if (!have_[kSystem]) return Fail(kNoSystemFile);
    Send(kParametersDone);
    Send(kSendingSystem);
    if (!Transfer(kSystem, Cmd::kTransferSystemConfig, keep)) return Fail(Cancelled() ? kDownloadCancelled : kFailed);
    if (r_.mode != kDownloadConfiguration) {
      Send(kSystemDone);
      Send(kSendingProgram);
    }
    if (have_[kProgram] && !Transfer(kProgram, Cmd::kTransferProgram, keep))
      return Fail(Cancelled() ? kDownloadCancelled : kFailed);
    switch (r_.mode) {
      case kDownloadConfiguration:
        Send(kSystemDone);
        Reload(s_);  // the controller takes the new configuration; its answer changes nothing here
        Send(kConfigurationDone);
        break;
      case kDownloadPackage: Send(kPackageDone); break;
      default: Send(kProgramDone); break;
    }
    return true;
  }

 private:
  void Send(int code) {
    if (!r_.progress) return;
    r_.progress(code, code == kLastResult ? s_.LastResultText() : DownloadLineText(code));
  }
  // The end of a failed download: its line, and after anything was sent for keeping, which parts
  // the controller now holds.
  bool Fail(int code) {
    Send(code);
    if (sent_anything_ && r_.mode != kDownloadTrial && r_.progress) r_.progress(kDownloadPartsHeld, PartsHeldLine());
    return false;
  }
  std::string PartsHeldLine() const {
    std::string line = Tr("控制器中：");
    for (int p = 0; p < 3; ++p)
      line += TrArgs(p < 2 ? "%1为%2，" : "%1为%2。", {Tr(kPartNames[p]), Tr(kHeldNames[int(held_[p])])});
    return line;
  }
  bool Cancelled() const { return r_.cancel && r_.cancel->load(); }
  // The package in memory: the caller's bytes, else the file read once; then split and checked.
  int SplitRequestedPackage(PartFiles& parts, PackageChecksum& checksum) const {
    std::vector<uint8_t> read;
    const std::vector<uint8_t>* bytes = r_.package_bytes.get();
    if (!bytes) {
      std::string path = r_.package_path;
      // A name that could leave the build folder is no package of ours.
      if (path.empty() && !r_.install_folder.empty() && IsSafeFileName(r_.package_name))
        path = PackagePath(r_.install_folder, r_.package_name);
      if (path.empty()) return kSplitCannotOpen;
      const int result = ReadPackageFile(path, read);
      if (result != kSplitOk) return result;
      bytes = &read;
    }
    return SplitPackage(*bytes, r_.expected_model, s_.Identity().firmware, parts, &checksum);
  }
  bool SendPart(PartIndex part, Cmd id) {
    sent_anything_ = true;
    TransferControl control;
    control.cancel = r_.cancel;
    if (r_.blocks) {
      const size_t before = done_blocks_;
      control.block_done = [this, before](size_t acknowledged, size_t) {
        done_blocks_ = before + acknowledged;
        r_.blocks(done_blocks_, total_blocks_);
      };
    }
    const std::vector<uint8_t>& data = parts_[part];
    return SendBlocks(s_, data.data(), data.size(), TransferCode(id), r_.password.data(), control);
  }
  // A cancel that came while the blocks went stops before the finish: the part is not applied. A
  // finish that went unanswered may or may not have been applied.
  bool Finish(PartIndex part, Cmd id, bool keep) {
    if (Cancelled()) return false;
    r_.finish_failed = true;
    const bool line_was_open = s_.IsOpen();
    if (FinishTransfer(s_, TransferCode(id), keep)) {
      r_.finish_failed = false;
      held_[part] = Held::kNew;
      return true;
    }
    // Unanswered, or the line lost while the answer was awaited: the controller may have applied it.
    const std::string text = s_.LastResultText();
    if (text == ResultCodeText(kResultTimeout) || (line_was_open && text == ResultCodeText(kResultDisconnected)))
      held_[part] = Held::kUnsure;
    return false;
  }
  bool Transfer(PartIndex part, Cmd id, bool keep) { return SendPart(part, id) && Finish(part, id, keep); }

  LinkSession& s_;
  DownloadRequest& r_;
  std::vector<uint8_t> parts_[3];
  bool have_[3] = {};
  Held held_[3] = {Held::kOld, Held::kOld, Held::kOld};
  bool sent_anything_ = false;
  size_t total_blocks_ = 0;
  size_t done_blocks_ = 0;
};

// The checks every download button starts with.
bool LinkReady(LinkSession& session, const std::atomic<bool>& busy, std::string& line) {
  if (!CheckLink(session)) {
    line = Tr(kLineDisconnected);
    return false;
  }
  if (busy.load()) {
    line = Tr(kLineBusy);
    return false;
  }
  return true;
}

void Start(LinkSession& session, int mode, const std::string& name, const DownloadPassword& password,
           std::atomic<bool>& busy, DownloadRequest& request) {
  request.mode = mode;
  request.package_name = name;
  request.password = password;
  request.expected_model = ConnectedModelId(session);
  request.busy = &busy;
  busy.store(true);
}

}  // namespace

bool DownloadWorker(LinkSession& session, DownloadRequest& request) { return Worker(session, request).Run(); }

std::string DownloadLineText(int code) {
  if (code == kDownloadCancelled) return Tr(kLineCancelled);
  if (code == kLastResult) return std::string();
  return BuildMessageText(code, nullptr);
}

bool PasswordFromField(const std::string& field, DownloadPassword& password) {
  std::u16string units = Utf8ToUtf16(field);
  password.fill(0);
  if (units.empty()) return true;
  if (units.size() != password.size()) return false;
  for (size_t i = 0; i < units.size(); ++i) password[i] = uint8_t(units[i] & 0xFF);
  return true;
}

bool PreparePackageDownload(LinkSession& session, const std::string& package_name,
                            const std::string& password_field, std::atomic<bool>& busy, DownloadRequest& request,
                            std::string& line) {
  if (!LinkReady(session, busy, line)) return false;
  if (package_name.empty()) {
    line = Tr(kLineChoosePackage);
    return false;
  }
  DownloadPassword password;
  if (!PasswordFromField(password_field, password)) {
    line = Tr(kLinePasswordLength);
    return false;
  }
  Start(session, kDownloadPackage, package_name, password, busy, request);
  return true;
}

bool FirmwareAcceptsConfiguration(uint32_t firmware_version) {
  return ((firmware_version >> 24) & 0xFF) == 2 && ((firmware_version >> 16) & 0xFF) > 2;
}

bool CheckConfigurationDownload(LinkSession& session, const std::atomic<bool>& busy, std::string& line) {
  if (!LinkReady(session, busy, line)) return false;
  if (!FirmwareAcceptsConfiguration(session.Identity().firmware)) {
    line = Tr(kLineVersionMismatch);
    return false;
  }
  return true;
}

void StartConfigurationDownload(LinkSession& session, const PartFiles& parts, const DownloadPassword& password,
                                std::atomic<bool>& busy, DownloadRequest& request) {
  Start(session, kDownloadConfiguration, {}, password, busy, request);
  request.parts = parts;
}

bool PrepareTrialDownload(LinkSession& session, const std::string& package_name, const PartFiles& last_build,
                          std::atomic<bool>& busy, DownloadRequest& request, std::string& line) {
  if (!LinkReady(session, busy, line)) return false;
  if (package_name.empty()) {
    line = Tr(kLineChooseTrialPackage);
    return false;
  }
  Start(session, kDownloadTrial, package_name, DownloadPassword{}, busy, request);
  request.parts = last_build;
  return true;
}

}  // namespace zel
