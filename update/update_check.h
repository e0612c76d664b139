#pragma once
// The update check shared by the updater and the editor's about box, and the state they keep in
// "data/dup.isd" of the installation folder.
//
// The server's base address is the key "url" of section "SERVER" in "data/dup.isd", for example
//   [SERVER]
//   url=http://updates.example.com/softUpdate/zelworks/update/
// Without it (the default) no request is made and every check takes the "Error" path.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/elf_version.h"
#include "update/http_client.h"

namespace zel {

struct LocalDate {
  int year = 0, month = 0, day = 0;
};
LocalDate TodayLocalDate();

// What "data/dup.isd" holds.
struct UpdateState {
  int32_t cur = 0;                  // release number of the installed version
  int32_t get = 0;                  // newest release number announced by the server
  std::array<int32_t, 4> ver{};     // four-part version of release "get"
  LocalDate checked;                // date of the last successful check
  std::string package_name;         // "dn", the package's name on the server
  std::string package_sha256;       // SHA-256 the server announced for the package ("" = none)
  std::vector<std::string> tips;    // lines describing release "get"
  int32_t package_kept = 0;         // "dl": 1 while a package that failed to install waits
  std::string server_url;           // base address, "" when none is set
};

std::string UpdateStatePath(const std::string& install_folder);       // data/dup.isd
std::string UpdateScratchPath(const std::string& install_folder);     // data/update.dat
std::string KeptPackagePath(const std::string& install_folder);       // tool/dup.bak
std::string InstalledEditorPath(const std::string& install_folder);   // zelworks

UpdateState LoadUpdateState(const std::string& install_folder);
bool SaveKeptPackageFlag(const std::string& install_folder, bool kept);         // "dl"
bool SaveInstalledRelease(const std::string& install_folder, int32_t release);  // "cur"
bool SaveServerUrl(const std::string& install_folder, const std::string& url);

// The release number announced by an index answer: the decimal number at the start of the text after
// the first "#" (of the whole text without "#"). False when the text does not start with a number.
bool ParseIndexAnswer(const std::string& answer, int32_t& release);

// The base address with a closing "/" and the three resources below it.
std::string IndexUrl(const std::string& base, int32_t cur);
std::string ReleaseInfoUrl(const std::string& base, int32_t release);
std::string PackageUrl(const std::string& base, const std::string& package_name, uint32_t tick);

enum class DateRule {
  kUpdater,   // ask when the stored date is not today
  kAboutBox,  // ask only when the stored date is earlier than today (a future date asks nothing)
};
bool ShouldAskServer(DateRule rule, const LocalDate& stored, const LocalDate& today);

// Why a check ended without a usable answer.
enum class UpdateCheckFailure {
  kNone,
  kNoServer,         // no server address is set: nothing was asked
  kUnreachable,      // the server could not be reached
  kTimedOut,         // it did not answer in time
  kHttpError,        // it answered with an HTTP error status
  kBadAnswer,        // its index answer does not start with a release number
  kReleaseInfoFailed,  // the "update_%d.rar" download failed: nothing was written
};

struct UpdateCheckResult {
  bool asked = false;            // the server was asked
  bool answered = false;         // ... and the answer was not "Error"
  bool release_info_failed = false;  // the "update_%d.rar" download failed: nothing was written
  bool newer_announced = false;  // "cur" differs from "Get" afterwards: the window gets the result
  UpdateCheckFailure failure = UpdateCheckFailure::kNone;
  long http_status = 0;          // of a kHttpError
  long timeout_seconds = 0;      // the limit a kTimedOut request ran into
};

// The time-outs of a check: each of its two requests (the index, the release description) ends within
// kUpdateRequestSeconds, so a whole check ends within kUpdateCheckSeconds whatever the server does.
inline constexpr long kUpdateRequestSeconds = 10;
inline constexpr long kUpdateCheckSeconds = 2 * kUpdateRequestSeconds;
HttpOptions UpdateCheckHttpOptions();

// Runs the check (on a worker thread; it blocks for the requests).
UpdateCheckResult RunUpdateCheck(const std::string& install_folder, DateRule rule, const LocalDate& today,
                                 const HttpOptions& http = UpdateCheckHttpOptions());

// The log line that tells why a check failed ("" for kNone).
std::string UpdateCheckFailureText(const UpdateCheckResult& result);

// What to tell the user about the announced version against the installed one.
enum class UpdateOffer {
  kAlreadyLatest,
  kOffer,      // a newer (or different) version suits: "更新" is enabled
  kNoneSuits,  // the announced version needs a newer major version first
};
UpdateOffer DecideUpdateOffer(const UpdateState& state, const FourPartVersion& installed);

// Starts the updater "tool/update" of the installation without waiting for it; false when it cannot
// be started.
bool LaunchUpdater(const std::string& install_folder);

}  // namespace zel
