// zelc: the command line, the installation folder and the start-up load, then one command.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "services/startup_load.h"
#include "app/zelc.h"
#include "link/traffic_log.h"
#include "platform/file.h"
#include "platform/lock_wait.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "platform/program_version.h"
#include "platform/translation.h"

namespace zel::zelc {
namespace {

using Handler = int (*)(Workspace& home, const Arguments& args);

// What a command does with the installation before it runs: nothing where it does not exist yet; a
// start-up load that changes nothing for commands that only read it (and write elsewhere, or only the
// connection settings they are told to); the editor's start-up load, which mends, for the others.
enum class Startup { kNone, kReadOnly, kMend };

// One row per command: its words, the options taking a value, the bare flags, the positional count,
// its start-up and its usage line.
struct CommandRow {
  const char* name;
  Handler handler;
  std::vector<const char*> options;
  std::vector<const char*> flags;
  size_t min_positional;
  size_t max_positional;
  Startup startup;
  const char* usage;
};

const std::vector<const char*> kLinkOptions = {"--port", "--device", "--baud", "--id"};
// --fast: replies end at their last byte (a complete valid frame), not at a silent gap.
const std::vector<const char*> kLinkFlags = {"--fast"};

std::vector<const char*> With(std::vector<const char*> base, std::initializer_list<const char*> more) {
  base.insert(base.end(), more);
  return base;
}

const std::vector<CommandRow>& Commands() {
  static const std::vector<CommandRow> rows = {
      {"show", ShowCommand, {}, {}, 1, 1, Startup::kReadOnly, "show PROGRAM"},
      {"describe", DescribeCommand, {}, {}, 2, 2, Startup::kReadOnly, "describe PROGRAM LINE"},
      {"export", ExportCommand, {}, {}, 2, 2, Startup::kReadOnly, "export PROGRAM FILE"},
      {"dump", DumpCommand, {}, {}, 1, 2, Startup::kReadOnly, "dump PROGRAM [FILE]"},
      {"load", LoadCommand, {}, {"--force"}, 2, 2, Startup::kMend, "load FILE PROGRAM [--force]"},
      {"build", BuildCommand, {"--name", "--t1", "--t2"}, {"--force"}, 0, 0, Startup::kMend,
       "build --name PKG [--t1 P1,P2,...] [--t2 P9,...] [--force]"},
      {"inspect", InspectCommand, {}, {}, 1, 1, Startup::kReadOnly, "inspect PKG"},
      {"split", SplitCommand, {"--out"}, {}, 1, 1, Startup::kReadOnly, "split PKG [--out DIR]"},
      {"ports", PortsCommand, {}, {}, 0, 0, Startup::kReadOnly, "ports"},
      {"connection", ConnectionCommand, {"--port", "--baud", "--id", "--model", "--fast"}, {}, 0, 0, Startup::kReadOnly,
       "connection [--port N] [--baud RATE] [--id 1..247] [--model CODE] [--fast 0|1]"},
      {"info", InfoCommand, kLinkOptions, kLinkFlags, 0, 0, Startup::kReadOnly,
       "info [--port N | --device PATH] [--baud RATE] [--id 1..247] [--fast]"},
      {"download", DownloadCommand, With(kLinkOptions, {"--password", "--ports", "--jobs"}),
       With(kLinkFlags, {"--config"}), 0, 1, Startup::kMend,
       "download (PKG | --config) [--port N | --device PATH] [--baud RATE] [--id 1..247] [--fast] "
       "[--password XXXXXXXX|-]\n"
       "  zelc download PKG (--ports 1,3,5-8 | --device A --device B ...) [--jobs N] [link options]"},
      {"monitor", MonitorCommand, With(kLinkOptions, {"--watch"}), kLinkFlags, 0, 0, Startup::kReadOnly,
       "monitor [--port N | --device PATH] [--baud RATE] [--id 1..247] [--fast] [--watch MS]"},
      {"var", VarCommand, kLinkOptions, kLinkFlags, 2, 3, Startup::kReadOnly,
       "var get ID | var set ID VALUE  [link options]"},
      {"reg", RegCommand, kLinkOptions, kLinkFlags, 1, 4, Startup::kReadOnly,
       "reg rd NAME | reg wr NAME VALUE [AXIS] | reg run [FILE]  [link options]"},
      {"run", RunCommand, With(kLinkOptions, {"--thread"}), kLinkFlags, 1, 1, Startup::kReadOnly,
       "run start|stop|pause|resume|estop|reset [--thread 1|2] [link options]"},
      {"preview", PreviewCommand, {"--svg", "--csv", "--axes", "--inputs", "--at"}, {}, 1, 1, Startup::kReadOnly,
       "preview PROGRAM|PKG [--svg FILE] [--csv FILE] [--axes XY] [--inputs 0,3,...] [--at SECONDS]"},
      {"demo-install", DemoInstallCommand, {}, {}, 1, 1, Startup::kNone, "demo-install DIR"},
  };
  return rows;
}

void PrintUsage() {
  Err("usage: zelc [--home DIR] [--trace FILE] [--wait SECONDS] COMMAND ...");
  for (const CommandRow& row : Commands()) Err(std::string("  zelc ") + row.usage);
  Err("  --lang zh|en|system: the language of the messages (else the saved interface language)");
}

int Usage(const std::string& reason) {
  Err("zelc: " + reason);
  PrintUsage();
  return kExitUsage;
}

bool Listed(const std::vector<const char*>& list, const std::string& word) {
  for (const char* item : list)
    if (word == item) return true;
  return false;
}

// False (with the reason) for an unknown option, an option without its value or a wrong count.
bool ParseArguments(const CommandRow& row, const std::vector<std::string>& words, Arguments& args,
                    std::string& reason) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      if (Listed(row.flags, word)) {
        args.flags.insert(word);
      } else if (Listed(row.options, word)) {
        if (i + 1 >= words.size()) {
          reason = word + " needs a value";
          return false;
        }
        args.options[word] = words[++i];
        args.repeated[word].push_back(words[i]);
      } else {
        reason = "unknown option " + word + " for " + row.name;
        return false;
      }
    } else {
      args.positional.push_back(word);
    }
  }
  if (args.positional.size() < row.min_positional || args.positional.size() > row.max_positional) {
    reason = std::string("wrong number of arguments for ") + row.name;
    return false;
  }
  return true;
}

// The installation folder of --home: it must exist and be readable and searchable.
int ChooseHome(const std::string& home) {
  if (!PathExists(home)) return Fail(Format(TextOf(Text::kHomeMissing), home.c_str()));
  if (!IsDirectory(home)) return Fail(Format(TextOf(Text::kNotAFolder), home.c_str()));
  if (access(home.c_str(), R_OK | X_OK) != 0) return Fail(Format(TextOf(Text::kHomeUnreadable), home.c_str()));
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(home, error);
  std::string folder = error ? home : absolute.lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  SetInstallFolder(folder);
  return kExitOk;
}

// --trace FILE: every exchange of the command, one line each as it ends, in the order on the line.
bool StartTrace(const std::string& path) {
  static std::FILE* file = nullptr;
  file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  SetProcessTrafficSink([](const TrafficRecord& record) {
    std::fputs((TrafficLine(record) + "\n").c_str(), file);
    std::fflush(file);
  });
  return true;
}

// The messages of this run in `language`; Chinese, with a line that says so, when its texts are missing.
void ChooseLanguage(UiLanguage language) {
  const UiLanguage resolved = ResolveUiLanguage(language);
  if (!UseUiLanguage(ProgramFolder(), resolved))
    Err("zelc: cannot read " + TranslationFile(ProgramFolder(), resolved) + "; messages stay Chinese");
}

}  // namespace

int UsageError(const std::string& reason) { return Usage(reason); }

// Waits on a lock another program holds (the installation's build lock, its settings folder, the
// registry) say so after a second and give up after `seconds` with the command failing.
void UseLockWait(int seconds) {
  LockWaitPolicy policy;
  policy.give_up_after = std::chrono::seconds(seconds);
  policy.waiting = [seconds](LockWaitEvent event, long holder) {
    if (event == LockWaitEvent::kWaiting) Err(LockWaitingText(holder));
    if (event == LockWaitEvent::kGaveUp) Err(LockGaveUpText(seconds));
  };
  SetLockWaitPolicy(std::move(policy));
}

int Main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  size_t next = 0;
  std::string home;
  std::string trace;
  std::string wait = std::to_string(kDefaultLockWaitSeconds);
  std::string lang;
  while (next < words.size() &&
         (words[next] == "--home" || words[next] == "--trace" || words[next] == "--wait" || words[next] == "--lang")) {
    if (next + 1 >= words.size()) {
      if (words[next] == "--lang") return Usage("--lang needs a language: zh, en or system");
      return Usage(words[next] == "--home" ? "--home needs a folder" : words[next] == "--trace" ? "--trace needs a file"
                                                                                                  : "--wait needs seconds");
    }
    std::string& value = words[next] == "--home" ? home : words[next] == "--trace" ? trace : words[next] == "--wait" ? wait : lang;
    value = words[next + 1];
    next += 2;
  }
  long long wait_seconds = 0;
  if (!ParseInt(wait, wait_seconds) || wait_seconds < 1 || wait_seconds > 86400)
    return Usage("--wait takes 1 to 86400 seconds");
  UseLockWait(int(wait_seconds));
  if (!lang.empty()) {
    UiLanguage language = UiLanguage::kChinese;
    if (!ParseUiLanguage(lang, language)) return Usage("--lang takes zh, en or system");
    ChooseLanguage(language);
  }
  if (next >= words.size()) return Usage("no command");
  if (words[next] == "--help" || words[next] == "help") {
    PrintUsage();
    return kExitOk;
  }
  const CommandRow* row = nullptr;
  for (const CommandRow& candidate : Commands())
    if (words[next] == candidate.name) row = &candidate;
  if (!row) return Usage("unknown command " + words[next]);

  Arguments args;
  std::string reason;
  if (!ParseArguments(*row, std::vector<std::string>(words.begin() + long(next) + 1, words.end()), args, reason))
    return Usage(reason);

  if (!trace.empty() && !StartTrace(trace)) return Fail(Format(TextOf(Text::kCannotWrite), trace.c_str()));
  if (!home.empty()) {
    int status = ChooseHome(home);
    if (status != kExitOk) return status;
  } else if (row->startup != Startup::kNone && access(InstallFolder().c_str(), R_OK | X_OK) != 0) {
    return Fail(Format(TextOf(Text::kHomeUnreadable), InstallFolder().c_str()));
  }
  if (lang.empty()) ChooseLanguage(ReadSavedUiLanguage(InstallFolder()));
  Workspace workspace(InstallFolder());
  if (row->startup != Startup::kNone) {
    // A folder that is no installation is refused before the start-up load creates anything in it.
    const std::string models = workspace.Path("\\data\\sd8.isd");
    if (!PathExists(models)) return Fail(Format(TextOf(Text::kFileMissing), models.c_str()));
    const StartupWrites writes = row->startup == Startup::kMend ? StartupWrites::kMend : StartupWrites::kReadOnly;
    if (RunStartupLoad(workspace, {}, writes) != StartupResult::kOk) return Fail(Tr(kStartupFailedText));
    for (const SettingsProblem& problem : workspace.LoadProblems()) Err(SettingsProblemText(problem));
  }
  return row->handler(workspace, args);
}

}  // namespace zel::zelc

int main(int argc, char** argv) {
  if (zel::PrintVersionIfAsked(argc, argv, "zelc")) return 0;
  return zel::zelc::Main(argc, argv);
}
