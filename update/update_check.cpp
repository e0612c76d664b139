/*
 * Implements the update check and keeps its state in the profile file data/dup.isd of the
 * installation folder. LoadUpdateState reads every key with a default, and each save opens the
 * file afresh, changes one key and writes it back. RunUpdateCheck decides by the stored date
 * whether to ask the server, requests the index page for the installed release, and when a
 * different release is announced downloads its description into a scratch file and copies
 * versions, package name, hash and tip lines into dup.isd before recording the announced number
 * and today's date. DecideUpdateOffer then compares that stored state with the installed version,
 * and LaunchUpdater starts the separate updater program.
 */
#include "update/update_check.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/profile_file.h"
#include "update/update_texts.h"

// posix_spawn is given this environment, so the updater inherits the editor's variables.
extern char** environ;

namespace zel {

namespace {

// data/dup.isd
constexpr char kSectionVersion[] = "VERSION";
constexpr char kKeyCur[] = "cur";
constexpr char kKeyGet[] = "Get";
constexpr const char* kKeyVer[4] = {"ver1", "ver2", "ver3", "ver4"};
constexpr char kSectionDate[] = "Date";
constexpr char kKeyYear[] = "year";
constexpr char kKeyMonth[] = "mon";
constexpr char kKeyDay[] = "day";
constexpr char kSectionName[] = "NAME";
constexpr char kKeyPackageName[] = "dn";
constexpr char kKeySha256[] = "sha256";
constexpr char kSectionTips[] = "UPDATE_TIP";
constexpr char kKeyTipCount[] = "num";
constexpr char kSectionFlag[] = "FLAG";
constexpr char kKeyKept[] = "dl";
constexpr char kSectionServer[] = "SERVER";
constexpr char kKeyUrl[] = "url";

// The longest value ReadString returns for each kind of entry; names and hashes share the first
// limit.
constexpr size_t kMaxNameChars = 255;
constexpr size_t kMaxTipChars = 511;
constexpr size_t kMaxUrlChars = 1023;
// A damaged or hostile release text could announce billions of lines; more than this are not copied.
constexpr int32_t kMaxTipLines = 1000;

// Counts years as 365 days and months as 30 days, for example 2024-03-01 gives 2024*365 + 60 + 1 =
// 738821.
int DayCount(const LocalDate& d) { return d.year * 365 + (d.month - 1) * 30 + d.day; }

// Lowercases both sides before comparing, so "error" or "ERROR" matches "Error".
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::string lower;
  for (char c : a) lower += char(std::tolower(static_cast<unsigned char>(c)));
  std::string other;
  for (const char* p = b; *p; ++p) other += char(std::tolower(static_cast<unsigned char>(*p)));
  return lower == other;
}

// An empty base stays empty rather than becoming "/".
std::string WithClosingSlash(const std::string& base) {
  if (base.empty() || base.back() == '/') return base;
  return base + "/";
}

// Bytes a URL cannot carry as they stand (controls, space, non-ASCII and the few others RFC 3986 leaves
// out) are percent-encoded; everything else, "/" included, stays as the server named it.
std::string EscapeUrlPath(const std::string& text) {
  // Each escaped byte becomes "%" and two uppercase hex digits, for example "a b.zip" gives
  // "a%20b.zip".
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", ch)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Reloads the file for each write, so the other keys stay as stored; false when the value cannot
// be set or the file cannot be saved.
bool SaveInt(const std::string& install_folder, const char* section, const char* key, int32_t value) {
  ProfileFile dup(UpdateStatePath(install_folder));
  return dup.WriteValue(section, key, std::to_string(value)) && dup.Save();
}

}  // namespace

LocalDate TodayLocalDate() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // struct tm counts years from 1900 and months from 0, hence the two corrections.
  return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string UpdateStatePath(const std::string& f) { return JoinPath(f, "data/dup.isd"); }
std::string UpdateScratchPath(const std::string& f) { return JoinPath(f, "data/update.dat"); }
std::string KeptPackagePath(const std::string& f) { return JoinPath(f, "tool/dup.bak"); }
std::string InstalledEditorPath(const std::string& f) { return JoinPath(f, "zelworks"); }

// Missing keys read as 0 or "", so a folder without dup.isd yields an empty state with no server
// address.
UpdateState LoadUpdateState(const std::string& install_folder) {
  ProfileFile dup(UpdateStatePath(install_folder));
  UpdateState s;
  s.cur = dup.ReadInt(kSectionVersion, kKeyCur, 0);
  s.get = dup.ReadInt(kSectionVersion, kKeyGet, 0);
  for (size_t i = 0; i < 4; ++i) s.ver[i] = dup.ReadInt(kSectionVersion, kKeyVer[i], 0);
  s.checked.year = dup.ReadInt(kSectionDate, kKeyYear, 0);
  s.checked.month = dup.ReadInt(kSectionDate, kKeyMonth, 0);
  s.checked.day = dup.ReadInt(kSectionDate, kKeyDay, 0);
  s.package_name = dup.ReadString(kSectionName, kKeyPackageName, "", kMaxNameChars);
  s.package_sha256 = dup.ReadString(kSectionName, kKeySha256, "", kMaxNameChars);
  int32_t lines = dup.ReadInt(kSectionTips, kKeyTipCount, 0);
  // A negative count reads no line, and a count above kMaxTipLines is cut off there.
  for (int32_t i = 1; i <= lines && i <= kMaxTipLines; ++i)
    s.tips.push_back(dup.ReadString(kSectionTips, std::to_string(i), "", kMaxTipChars));
  s.package_kept = dup.ReadInt(kSectionFlag, kKeyKept, 0);
  s.server_url = dup.ReadString(kSectionServer, kKeyUrl, "", kMaxUrlChars);
  return s;
}

bool SaveKeptPackageFlag(const std::string& install_folder, bool kept) {
  return SaveInt(install_folder, kSectionFlag, kKeyKept, kept ? 1 : 0);
}

bool SaveInstalledRelease(const std::string& install_folder, int32_t release) {
  return SaveInt(install_folder, kSectionVersion, kKeyCur, release);
}

bool SaveServerUrl(const std::string& install_folder, const std::string& url) {
  ProfileFile dup(UpdateStatePath(install_folder));
  return dup.WriteValue(kSectionServer, kKeyUrl, url) && dup.Save();
}

// For example "ok# 42 more" gives 42, "-7" gives -7, and "#abc" is false; `release` is written
// only on success.
bool ParseIndexAnswer(const std::string& answer, int32_t& release) {
  size_t hash = answer.find('#');
  size_t pos = hash == std::string::npos ? 0 : hash + 1;
  while (pos < answer.size() && std::isspace(static_cast<unsigned char>(answer[pos]))) ++pos;
  bool negative = false;
  if (pos < answer.size() && (answer[pos] == '+' || answer[pos] == '-')) negative = answer[pos++] == '-';
  if (pos >= answer.size() || !std::isdigit(static_cast<unsigned char>(answer[pos]))) return false;
  long long value = 0;
  for (; pos < answer.size() && std::isdigit(static_cast<unsigned char>(answer[pos])); ++pos) {
    value = value * 10 + (answer[pos] - '0');
    // Stops before the value can exceed the int32_t range, so "2147483648" is rejected; the same
    // check also rejects "-2147483648".
    if (value > INT_MAX) return false;
  }
  release = int32_t(negative ? -value : value);
  return true;
}

std::string IndexUrl(const std::string& base, int32_t cur) {
  return WithClosingSlash(base) + "index_" + std::to_string(cur) + ".php?action=Auto";
}

std::string ReleaseInfoUrl(const std::string& base, int32_t release) {
  return WithClosingSlash(base) + "update_" + std::to_string(release) + ".rar";
}

std::string PackageUrl(const std::string& base, const std::string& package_name, uint32_t tick) {
  // Without a base the name alone must never become an address of its own.
  if (base.empty()) return std::string();
  // The tick goes out as a signed number, so a tick of 3000000000 appears as -1294967296.
  return WithClosingSlash(base) + EscapeUrlPath(package_name) + "?dkj=" + std::to_string(int32_t(tick));
}

// The updater asks on any difference, a future date included; the about box asks only when the
// stored DayCount is smaller.
bool ShouldAskServer(DateRule rule, const LocalDate& stored, const LocalDate& today) {
  if (rule == DateRule::kUpdater)
    return stored.year != today.year || stored.month != today.month || stored.day != today.day;
  return DayCount(stored) < DayCount(today);
}

// All four limits are the same, so the index request and the description download each end within
// kUpdateRequestSeconds.
HttpOptions UpdateCheckHttpOptions() {
  HttpOptions options;
  options.connect_seconds = kUpdateRequestSeconds;
  options.total_seconds = kUpdateRequestSeconds;
  options.stall_seconds = kUpdateRequestSeconds;
  options.download_seconds = kUpdateRequestSeconds;
  return options;
}

// The time-out and status texts are printf formats filled into a 256-byte buffer; the other
// failures return their translated text unchanged.
std::string UpdateCheckFailureText(const UpdateCheckResult& result) {
  char text[256];
  switch (result.failure) {
    case UpdateCheckFailure::kNone: return "";
    case UpdateCheckFailure::kNoServer: return UpdateTextOf(UpdateText::kCheckNoServer);
    case UpdateCheckFailure::kUnreachable: return UpdateTextOf(UpdateText::kCheckUnreachable);
    case UpdateCheckFailure::kTimedOut:
      std::snprintf(text, sizeof text, UpdateTextOf(UpdateText::kCheckTimedOut), int(result.timeout_seconds));
      return text;
    case UpdateCheckFailure::kHttpError:
      std::snprintf(text, sizeof text, UpdateTextOf(UpdateText::kCheckHttpError), int(result.http_status));
      return text;
    case UpdateCheckFailure::kBadAnswer: return UpdateTextOf(UpdateText::kCheckBadAnswer);
    case UpdateCheckFailure::kReleaseInfoFailed: return UpdateTextOf(UpdateText::kCheckReleaseInfoFailed);
  }
  return "";
}

namespace {

// An address that is not http or https is reported as unreachable, and a broken transfer as a bad
// answer.
UpdateCheckFailure CheckFailureOf(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::kNone: return UpdateCheckFailure::kNone;
    case HttpFailure::kBadAddress:
    case HttpFailure::kUnreachable: return UpdateCheckFailure::kUnreachable;
    case HttpFailure::kTimedOut: return UpdateCheckFailure::kTimedOut;
    case HttpFailure::kHttpStatus: return UpdateCheckFailure::kHttpError;
    case HttpFailure::kTransfer: return UpdateCheckFailure::kBadAnswer;
  }
  return UpdateCheckFailure::kBadAnswer;
}

}  // namespace

// Returns without writing dup.isd when the date rule does not ask, no server is set, the request
// fails, or the description download fails; otherwise it saves once at the end.
UpdateCheckResult RunUpdateCheck(const std::string& install_folder, DateRule rule, const LocalDate& today,
                                 const HttpOptions& http) {
  UpdateCheckResult result;
  UpdateState state = LoadUpdateState(install_folder);
  // Starts from the stored announcement, so a skipped or unparsable check still compares cur with
  // the last known Get.
  int32_t announced = state.get;
  if (ShouldAskServer(rule, state.checked, today)) {
    if (state.server_url.empty()) {
      result.failure = UpdateCheckFailure::kNoServer;
      result.newer_announced = state.cur != announced;
      return result;
    }
    result.asked = true;
    const HttpTextResult reply = HttpGet(IndexUrl(state.server_url, state.cur), http);
    result.failure = CheckFailureOf(reply.failure);
    result.http_status = reply.status;
    // Recorded whatever the failure, though only a kTimedOut result uses it.
    result.timeout_seconds = http.total_seconds;
    const std::string& answer = reply.text;
    // Every failed HttpGet carries the error text, so this test excludes all failed requests; a
    // body that is itself "Error" counts as a failure too.
    if (!EqualsIgnoringCase(answer, kHttpErrorText)) {
      result.answered = true;
      // A text without a release number keeps the previous one, and is told.
      if (!ParseIndexAnswer(answer, announced)) result.failure = UpdateCheckFailure::kBadAnswer;
      ProfileFile dup(UpdateStatePath(install_folder));
      // For example cur 7 and an answer of 9 download update_9.rar; an answer equal to cur skips
      // the description.
      if (announced != state.cur) {
        std::string scratch = UpdateScratchPath(install_folder);
        if (DownloadToFile(ReleaseInfoUrl(state.server_url, announced), scratch, {}, http) !=
            DownloadStatus::kOk) {
          result.release_info_failed = true;
          result.failure = UpdateCheckFailure::kReleaseInfoFailed;
          // Returns before Save, so dup.isd keeps its old Get and date and the next check asks
          // again.
          return result;
        }
        ProfileFile info(scratch);
        for (size_t i = 0; i < 4; ++i)
          dup.WriteValue(kSectionVersion, kKeyVer[i],
                         info.ReadString(kSectionVersion, kKeyVer[i], "0", kMaxNameChars));
        dup.WriteValue(kSectionName, kKeyPackageName,
                       info.ReadString(kSectionName, kKeyPackageName, "", kMaxNameChars));
        // Always written, so a hash announced for an earlier release never judges this one.
        dup.WriteValue(kSectionName, kKeySha256, info.ReadString(kSectionName, kKeySha256, "", kMaxNameChars));
        int32_t lines = info.ReadInt(kSectionTips, kKeyTipCount, 0);
        // A negative count is stored as 0 and a large one as kMaxTipLines, so dup.isd never names
        // more lines than are copied.
        lines = lines < 0 ? 0 : lines > kMaxTipLines ? kMaxTipLines : lines;
        dup.WriteValue(kSectionTips, kKeyTipCount, std::to_string(lines));
        for (int32_t i = 1; i <= lines; ++i)
          dup.WriteValue(kSectionTips, std::to_string(i),
                         info.ReadString(kSectionTips, std::to_string(i), "", kMaxTipChars));
        // Removed only after a successful copy; the earlier failure path returns without reaching
        // this line.
        RemoveFile(scratch);
      }
      // Written even when announced equals cur, which records that the installation is current as
      // of today.
      dup.WriteValue(kSectionVersion, kKeyGet, std::to_string(announced));
      dup.WriteValue(kSectionDate, kKeyYear, std::to_string(today.year));
      dup.WriteValue(kSectionDate, kKeyMonth, std::to_string(today.month));
      dup.WriteValue(kSectionDate, kKeyDay, std::to_string(today.day));
      dup.Save();
    }
  }
  // Computed after any update of announced, so it reflects the number just stored.
  result.newer_announced = state.cur != announced;
  return result;
}

UpdateOffer DecideUpdateOffer(const UpdateState& state, const FourPartVersion& installed) {
  if (state.get == state.cur) return UpdateOffer::kAlreadyLatest;
  const auto& v = state.ver;
  const auto& m = installed.part;
  // The last two parts are compared one by one, as the server's numbering expects.
  if (v[0] == m[0] && v[1] == m[1] && v[2] <= m[2] && v[3] <= m[3]) return UpdateOffer::kAlreadyLatest;
  if (int32_t(m[0]) >= v[0]) return UpdateOffer::kOffer;
  return UpdateOffer::kNoneSuits;
}

bool LaunchUpdater(const std::string& install_folder) {
  std::string program = JoinPath(install_folder, "tool/update");
  // Checking execute permission first makes a missing updater return false without trying to spawn
  // it.
  if (access(program.c_str(), X_OK) != 0) return false;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn reports failure by its return value rather than errno, so only nonzero is tested.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap it whenever it ends, so it never lingers as a zombie of the editor.
  std::thread([pid] {
    int status = 0;
    // Retries a wait interrupted by a signal; the thread ends once the updater has been reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace zel
