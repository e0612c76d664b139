/*
 * Wraps the suite's download sequence in the single-controller downloader's rules and wording.
 * Helpers fill the device fields from the model table, set the line options and gap, summarise a
 * package from its checksum and header, and run the download button's checks in order.
 * RunPackageDownload rereads the device identity, reads the package once (or takes bytes already
 * read) and validates it through PackageSummaryOf. It refuses a model mismatch before sending,
 * then hands those same bytes to DownloadWorker, rewording some progress codes on the way. No
 * state is kept between calls.
 */
#include "pages/zelload/downloader.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "platform/translation.h"

namespace zel {

const char* const kDownloaderCaption = "程序下载";
const char* const kDownloaderDisconnectedBox = "设备已断开！";
const char* const kDownloaderCannotConnectBox = "设备无法连接！";
const char* const kDownloaderWrongModelLine = "文件与目标设备型号不符，下载失败。";
const char* const kDownloaderBlocksFailedLine = "下载失败(1)！";
const char* const kDownloaderFinishFailedLine = "下载失败(2)！";

namespace {

struct ModelAxes {
  uint32_t model;
  int axes;
};
constexpr ModelAxes kModelAxes[] = {
    {0x804A, 4},  {0x804E, 4},  {0x806A, 6},  {0x806E, 6},  {0x808A, 8},  {0x808E, 8},  {0x810A, 10},
    {0x810E, 10}, {0x812A, 12}, {0x812E, 12}, {0x814A, 14}, {0x814E, 14}, {0x816A, 16}, {0x816E, 16},
};

// Progress codes the downloader words its own way.
constexpr int kCodeFailed = 305;
constexpr int kCodeWrongModel = 319;
constexpr int kCodePackageDone = 318;
constexpr int kCodeProgramDone = 317;

std::string Hex8(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace

// Linear scan of the table taking the first match, e.g. 0x808A gives 8; any id not listed,
// including 0, gives 0.
int DownloaderAxisCount(uint32_t model_id) {
  for (const ModelAxes& m : kModelAxes)
    if (m.model == model_id) return m.axes;
  return 0;
}

ExchangeOptions DownloaderExchangeOptions(bool fast_line) {
  ExchangeOptions options;
  options.block_size = kDownloaderBlockSize;
  // Replies are not checked against the command echo; a silent line still yields a text, and
  // frame-based endings apply only on the fast line.
  options.check_echo = false;
  options.text_on_silence = true;
  options.end_at_frame = fast_line;
  return options;
}

// Sets both the exchange options and the fixed silence gap, so every exchange on this session ends
// after kDownloaderGapMs.
void UseDownloaderLine(LinkSession& session, bool fast_line) {
  session.SetOptions(DownloaderExchangeOptions(fast_line));
  session.SetFixedGapMs(kDownloaderGapMs);
}

DeviceFields DeviceFieldsOf(const ControllerIdentity& identity) {
  DeviceFields fields;
  // A model id of 0 means no controller identity, so every field stays empty.
  if (identity.model_id == 0) return fields;
  fields.model = ModelName(identity.model_id);
  fields.axes = std::to_string(DownloaderAxisCount(identity.model_id));
  fields.firmware = Hex8(identity.firmware);
  fields.date = FirmwareDateText(identity.date);
  return fields;
}

bool ReadPackageSummary(const std::string& path, PackageSummary& summary, std::string& line) {
  std::vector<uint8_t> file;
  // An unreadable file stops here with its own line; the checksum and header are never looked at.
  if (ReadPackageFile(path, file) != kSplitOk) {
    line = DownloadLineText(300);
    return false;
  }
  return PackageSummaryOf(file, summary, line);
}

bool PackageSummaryOf(const std::vector<uint8_t>& file, PackageSummary& summary, std::string& line) {
  // The checksum first: a damaged package's header fields are not to be trusted either.
  if (CheckPackageChecksum(file) == PackageChecksum::kDamaged) {
    line = kPackageDamagedLine;
    return false;
  }
  PackageHeader header;
  const int read = ReadPackageHeader(file, header);
  // A header that fails to read, or parts that do not fit in the file's size, is refused;
  // kSplitNoProgramData picks a different line from the other failures.
  if (read != kSplitOk || !PackagePartsFit(header, file.size())) {
    line = DownloadLineText(read == kSplitNoProgramData ? 303 : 301);
    return false;
  }
  summary.model = uint32_t(header.model);
  summary.version = header.version;
  for (int p = 0; p < 3; ++p) summary.part_sizes[p] = header.part_sizes[p];
  return true;
}

std::string PackageSummaryText(const PackageSummary& s) {
  return TrArgs("型号 %1  版本 %2  参数配置 %3 字节  系统配置 %4 字节  程序 %5 字节",
                {ModelName(s.model), Hex8(s.version), std::to_string(s.part_sizes[0]), std::to_string(s.part_sizes[1]),
                 std::to_string(s.part_sizes[2])});
}

// Case-insensitive suffix test folding only ASCII capitals, so "A.ZELEXE" passes; a path no longer
// than ".zelexe" itself is refused.
bool LooksLikePackage(const std::string& path) {
  static const std::string kExtension = ".zelexe";
  if (path.size() <= kExtension.size()) return false;
  for (size_t i = 0; i < kExtension.size(); ++i) {
    char c = path[path.size() - kExtension.size() + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

bool CheckDownloadStart(bool connected, bool busy, const std::string& path, const std::string& password_field,
                        DownloadPassword& password, std::string& line) {
  // The first failing check sets the line; `password` is filled only when all earlier checks
  // passed.
  if (!connected) line = kLineDisconnected;
  else if (busy) line = kLineBusy;
  else if (path.empty()) line = kLineChoosePackage;
  else if (!PasswordFromField(password_field, password)) line = kLinePasswordLength;
  else return true;
  return false;
}

bool RunPackageDownload(LinkSession& session, const PackageDownload& download) {
  // Each text goes to both callbacks; either may be left empty.
  auto say = [&download](int code, const std::string& text) {
    if (download.line) download.line(text);
    if (download.progress) download.progress(code, text);
  };
  // Model and firmware as the controller has them now.
  DeviceInfo info;
  // When the info cannot be read, the session keeps the identity it already had and the model
  // comes from that.
  if (ReadDeviceInfo(session, info)) session.SetConnected({info.model_id, info.firmware_version, info.firmware_date});
  const uint32_t model = ConnectedModelId(session);

  // The package is read once: what is checked here is what goes down.
  std::shared_ptr<const std::vector<uint8_t>> bytes = download.bytes;
  if (!bytes) {
    auto read = std::make_shared<std::vector<uint8_t>>();
    // A read failure is reported with code 0, like the other checks made here before any progress
    // code exists.
    if (ReadPackageFile(download.path, *read) != kSplitOk) {
      say(0, DownloadLineText(300));
      return false;
    }
    bytes = std::move(read);
  }
  PackageSummary summary;
  std::string line;
  if (!PackageSummaryOf(*bytes, summary, line)) {
    say(0, line);
    return false;
  }
  // Refused before anything is sent, with the same wording the download sequence uses for this
  // code.
  if (summary.model != model) {
    say(kCodeWrongModel, kDownloaderWrongModelLine);
    return false;
  }

  DownloadRequest request;
  request.mode = kDownloadPackage;
  request.package_bytes = std::move(bytes);
  request.expected_model = model;
  request.password = download.password;
  request.cancel = download.cancel;
  request.blocks = download.blocks;
  // Captures `request` and `say` by reference, so it is valid only while this function is still
  // running.
  request.progress = [&request, &say](int code, const std::string& text) {
    switch (code) {
      case kCodeWrongModel: say(code, kDownloaderWrongModelLine); break;
      // Reads request.finish_failed at the moment of the failure to choose between the two failure
      // lines.
      case kCodeFailed: say(code, request.finish_failed ? kDownloaderFinishFailedLine : kDownloaderBlocksFailedLine); break;
      // The package's completion is reported with the text of kCodeProgramDone.
      case kCodePackageDone: say(code, DownloadLineText(kCodeProgramDone)); break;
      default: say(code, text); break;
    }
  };
  return DownloadWorker(session, request);
}

}  // namespace zel
