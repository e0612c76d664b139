#pragma once
// Texts of the build and download messages, one table shared by the build page, the debug page and the
// downloader: a worker sends a code (and the job it is about), the page turns it into a line here.
#include <string>

#include "compile/build_message_sink.h"

namespace zel {

// Message codes sent by the build worker and the download worker that are not the encoder's own.
enum BuildMessageCode : int {
  kMsgBuildSucceeded = 200,
  kMsgBuildFailed = 201,
  kMsgPackageName = 202,    // job->program carries the package name
  kMsgPackageFolder = 203,
  kMsgBuildTime = 204,
  kMsgLastResultText = 310, // the link's last-result text at the time the line is made
  kMsgIrqProgramInterpolates = 700,   // job->program names the program at fault (700..703)
  kMsgPowerProgramInterpolates = 701,
  kMsgEmstopProgramInterpolates = 702,
  kMsgResetProgramInterpolates = 703,
};

// What two texts show besides the job: the installation folder (203) and the link's last result
// text (310).
struct BuildMessageContext {
  std::string install_folder;
  std::string last_result;
};

// The line shown for a message code; empty for a code without text (the page adds no line then).
// `job` may be null; the names and lines it would give are then empty.
std::string BuildMessageText(int code, const BuildMessageJob* job, const BuildMessageContext& context = {});

// Lines of the build button that refuse a build before any worker starts, and its overwrite question.
enum class BuildRefusal {
  kNoPackageName,         // empty (or unusable) target file name
  kModelMix,              // programs of different models chosen
  kNoProgram,             // all 16 program fields empty
  kSameProgramInThreads,  // one program in both main threads
};
const char* BuildRefusalText(BuildRefusal refusal);
constexpr const char* kOverwriteCaption = "提示";
constexpr const char* kOverwriteQuestion = "文件已经存在，是否覆盖？";

}  // namespace zel
