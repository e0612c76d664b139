#pragma once
// The downloader of the machine floor: its lists and model table, its line settings, the checks of
// its buttons and the download of a package given by its path, worded as the downloader words it.
// Qt-free; the dialog ui/zelload/download_dlg.* shows it and runs the link work on its own worker.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compile/package.h"
#include "link/link_session.h"
#include "services/download.h"

namespace zel {

// The baud list in its order; 115200 is selected at start. Device ids run 1..247, 1 at start.
constexpr int kDownloaderBaudRates[] = {9600, 19200, 38400, 57600, 115200};
constexpr int kDownloaderDefaultBaudIndex = 4;
constexpr int kDownloaderMaxDeviceId = 247;

// Axes of a model by the downloader's own table; 0 for a model outside it.
int DownloaderAxisCount(uint32_t model_id);

// Replies end after 10 ms of silence at every baud rate; blocks carry 192 data bytes; the command
// echo of a reply is not compared. A block or finish that nobody answers still says so (time-out
// text), never a text left over from an earlier reply.
constexpr int kDownloaderGapMs = 10;
constexpr size_t kDownloaderBlockSize = 192;
ExchangeOptions DownloaderExchangeOptions(bool fast_line);
void UseDownloaderLine(LinkSession& session, bool fast_line);

// Message boxes and lines of the downloader.
extern const char* const kDownloaderCaption;          // "程序下载"
extern const char* const kDownloaderDisconnectedBox;  // "设备已断开！"
extern const char* const kDownloaderCannotConnectBox; // "设备无法连接！"
extern const char* const kDownloaderWrongModelLine;   // "文件与目标设备型号不符，下载失败。"
extern const char* const kDownloaderBlocksFailedLine; // "下载失败(1)！"
extern const char* const kDownloaderFinishFailedLine; // "下载失败(2)！"

// The read-only device fields; all empty while not connected.
struct DeviceFields {
  std::string model;     // "zEL%04X"
  std::string axes;      // from the downloader's table
  std::string firmware;  // "%08X"
  std::string date;      // "%04X.%02X.%02X"
};
DeviceFields DeviceFieldsOf(const ControllerIdentity& identity);

// What the header of a package says, shown before anything is sent. False with `line` when the file
// cannot be read or is no package.
struct PackageSummary {
  uint32_t model = 0;
  uint32_t version = 0;
  int32_t part_sizes[3] = {};
};
bool ReadPackageSummary(const std::string& path, PackageSummary& summary, std::string& line);
// The same from a package's bytes.
bool PackageSummaryOf(const std::vector<uint8_t>& file, PackageSummary& summary, std::string& line);
// "型号 zEL804A  版本 02031909  参数配置 104 字节  系统配置 9896 字节  程序 164 字节"
std::string PackageSummaryText(const PackageSummary& summary);
// A dropped or given file is taken as a package when its name ends in ".zelExe" (any case).
bool LooksLikePackage(const std::string& path);

// The download button's checks in their order (port, busy, path, password). True when the download
// may start (`password` filled), else false with the line to add.
bool CheckDownloadStart(bool connected, bool busy, const std::string& path, const std::string& password_field,
                        DownloadPassword& password, std::string& line);

struct PackageDownload {
  std::string path;
  // The package's bytes when they were read already (one read for many controllers); else `path`
  // is read once here.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  DownloadPassword password{};
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(const std::string& line)> line;          // on the calling thread
  // The same lines with the download sequence's progress code (0 for the downloader's own checks).
  std::function<void(int code, const std::string& line)> progress;
  std::function<void(size_t done, size_t total)> blocks;      // on the calling thread
};

// Runs on the link worker: asks for the device information again, refuses a package of another
// model before anything is sent, then downloads it through the suite's download sequence, split in
// memory from the bytes checked here. True when every part went through.
bool RunPackageDownload(LinkSession& session, const PackageDownload& download);

}  // namespace zel
