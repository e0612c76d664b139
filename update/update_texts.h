#pragma once
// The texts of the update check, the updater window and the about box, written once here; the
// windows show them as they stand (log lines end in "\r\n" as the log appends them).
#include <cstddef>

namespace zel {

enum class UpdateText : int {
  kWindowCaption,      // updater window caption
  kButtonUpdate,
  kButtonCancel,
  kButtonClose,
  kMainProgramMissing,
  kChecking,
  kAlreadyLatest,
  kNewVersionFormat,   // "%d.%d.%d.%d" of the announced version
  kUpdateContents,
  kLineEnd,
  kNoSuitableVersion,
  kDownloading,
  kDownloadFailed,
  kDownloadDone,
  kUpdateComplete,
  kCannotOpenPackage,
  kPackageChecksumError,
  kPackageFormatError,
  kCannotReplaceFiles,
  kUpdateFailed,
  kBusyCloseRefused,   // shown in a plain message box captioned kNoticeCaption
  kNoticeCaption,
  kAboutVersionFormat, // "%d.%d.%d.%d 版" of the running editor
  kAboutNewVersion,    // the about box's hidden button
  kCannotStartUpdater, // warning box captioned kWarningCaption
  kWarningCaption,
  // Why a check ended without an answer; each ends the log of that check.
  kCheckNoServer,
  kCheckUnreachable,
  kCheckTimedOut,      // "%d" seconds
  kCheckHttpError,     // "%d" HTTP status
  kCheckBadAnswer,
  kCheckReleaseInfoFailed,
  kCheckForUpdates,    // the editor's entry that opens the updater
  kCount
};

// The text of a code, UTF-8.
const char* UpdateTextOf(UpdateText text);

}  // namespace zel
