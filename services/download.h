#pragma once
// Downloading a package into the controller over a link session: parameter configuration, system
// configuration and program image, each as a block transfer closed by a finish packet, with progress
// codes 300..323 and their lines. The button procedures of the build page, as functions.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compile/package.h"
#include "link/link_session.h"

namespace zel {

enum DownloadMode : int {
  kDownloadTrial = 0,          // the parts of the last build, not kept
  kDownloadPackage = 1,        // a package, split in memory
  kDownloadConfiguration = 2,  // the parts of a configuration build, then Reload
};

using DownloadPassword = std::array<uint8_t, 8>;

// Progress codes a caller tells apart: the package is for another model, or for another firmware
// (nothing was sent); "下载失败！原因：", followed by the reason as code 310.
constexpr int kDownloadHardwareMismatch = 304;
constexpr int kDownloadFailed = 305;  // "下载失败。"
constexpr int kDownloadFailedBecause = 309;
constexpr int kDownloadWrongModel = 319;
// A download stopped between blocks by its cancel flag: "下载已取消。"
constexpr int kDownloadCancelled = 320;
// After a failed download that sent something to keep: which parts the controller now holds, e.g.
// "控制器中：参数配置为新的，系统配置为原有的，程序为原有的。"
constexpr int kDownloadPartsHeld = 321;

struct DownloadRequest {
  // One progress code and its line, sent synchronously (code 310 carries the session's last-result
  // text of that moment).
  std::function<void(int code, const std::string& line)> progress;
  // Blocks acknowledged so far against all blocks of the parts this download sends.
  std::function<void(size_t done, size_t total)> blocks;
  // Set from any thread: the download stops before its next block; the part under way is not
  // finished, so the controller keeps what it held of it.
  const std::atomic<bool>* cancel = nullptr;
  uint32_t expected_model = 0;             // connected model id at the start
  int mode = kDownloadPackage;
  std::atomic<bool>* busy = nullptr;       // set by the starter, cleared by the worker at every end
  // Package mode: the package's bytes when the caller has them (one read for any number of downloads
  // at once), else the file `package_path`, else "build/NAME.zelExe" of `install_folder`. The file is
  // read once and split in memory; a download writes and reads nothing else on disk.
  std::shared_ptr<const std::vector<uint8_t>> package_bytes;
  std::string package_name;                // without folder and extension
  std::string package_path;
  std::string install_folder;              // whose build folder holds `package_name`
  // Trial and configuration modes: the intermediate files the build made, in memory. A missing or
  // damaged part is reported where its transfer would start.
  PartFiles parts;
  DownloadPassword password{};             // eight zero bytes when none
  // Set by the worker before it reports a failed part: true when the part's finish packet failed,
  // false when its blocks did (the downloader words the two apart).
  bool finish_failed = false;
};

// The worker procedure; true only when every part went through. Runs on the caller's thread.
bool DownloadWorker(LinkSession& session, DownloadRequest& request);

// The line of a progress code (the build message table, and the download's own 320); 310 gives "".
std::string DownloadLineText(int code);

// Lines the download buttons add instead of starting the worker.
extern const char* const kLineDisconnected;       // "设备已断开。"
extern const char* const kLineBusy;               // "正在下载..."
extern const char* const kLineChoosePackage;      // "请先选择下载的程序文件。"
extern const char* const kLinePasswordLength;     // "下载密码 长度不正确。"
extern const char* const kLineVersionMismatch;    // "软件与硬件版本不匹配！"
extern const char* const kLineChooseTrialPackage; // "请先选择测试的zelExe文件。"
extern const char* const kLinePackageErased;      // "注意：如果控制器中已下载有zelExe程序，则下载的程序会被清除！"

// A password field: exactly 8 characters (each stored as the low byte of its UTF-16 code) or empty
// (eight zero bytes). False for any other length.
bool PasswordFromField(const std::string& field, DownloadPassword& password);

// The checks of a button before its worker starts. Each returns true when the worker may start
// (the request is then filled and *busy set), else false with the line to add.
// "下载zelExe程序"
bool PreparePackageDownload(LinkSession& session, const std::string& package_name, const std::string& password_field,
                            std::atomic<bool>& busy, DownloadRequest& request, std::string& line);
// "下载当前系统配置": the link's checks (port, busy, firmware major 2 and minor above 2). The page
// then examines and compiles the special programs and builds both configuration files before it
// calls StartConfigurationDownload.
bool CheckConfigurationDownload(LinkSession& session, const std::atomic<bool>& busy, std::string& line);
// Firmware of the connected controller accepted for a configuration download.
bool FirmwareAcceptsConfiguration(uint32_t firmware_version);
// `parts`: what the configuration build made.
void StartConfigurationDownload(LinkSession& session, const PartFiles& parts, const DownloadPassword& password,
                                std::atomic<bool>& busy, DownloadRequest& request);
// "测试程序": the parts of the last build (empty parts when there was none).
bool PrepareTrialDownload(LinkSession& session, const std::string& package_name, const PartFiles& last_build,
                          std::atomic<bool>& busy, DownloadRequest& request, std::string& line);

}  // namespace zel
