#pragma once
// zelc, the suite without a screen: the command line, its texts and the commands, each a function
// over the same core the editor uses. Exit status: 0 success, 1 the operation failed (its message
// printed), 2 a usage error (usage printed to standard error).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zel {
class Workspace;
class LinkSession;
}

namespace zel::zelc {

enum ExitStatus : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// The words after the command name: positional arguments, "--name value" options and bare flags.
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // the last value of each option
  std::map<std::string, std::vector<std::string>> repeated;  // every value, in order
  std::set<std::string> flags;

  bool Has(const std::string& option) const { return options.count(option) != 0; }
  bool Flag(const std::string& flag) const { return flags.count(flag) != 0; }
  std::string Get(const std::string& option, const std::string& fallback = std::string()) const {
    auto it = options.find(option);
    return it == options.end() ? fallback : it->second;
  }
  std::vector<std::string> All(const std::string& option) const {
    auto it = repeated.find(option);
    return it == repeated.end() ? std::vector<std::string>() : it->second;
  }
};

// zelc's own lines (the core's message texts come from the core's tables).
enum class Text {
  kFileMissing,        // path
  kNotAFile,           // path
  kHomeUnreadable,     // path
  kHomeMissing,        // path
  kNotAFolder,         // path
  kCannotWrite,        // path
  kCannotRead,         // path
  kNoSuchLine,         // line, program
  kBadProgramName,     // name
  kBadPackage,         // path
  kPackageOutsideBuild,// path
  kNoSuchPort,         // number
  kOverwriteNeedsForce,
  kDemoFolderNotEmpty, // path
  kDemoDataMissing,    // path
  kDemoWritten,        // path
  kSplitWritten,       // path
};
const char* TextOf(Text text);

// A message text as one terminal line: the Windows line breaks and the indentation after them of the
// texts shared with the editor become single spaces, trailing breaks are dropped.
std::string TerminalLine(const std::string& text);

// Output of the commands: whole lines, UTF-8, flushed so that lines of a worker and of the main
// thread never mix and a pipe sees them at once.
void Out(const std::string& line);
void Err(const std::string& line);
// Prints TerminalLine(text) to standard error and gives kExitFailed.
int Fail(const std::string& text);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Strict number parsing (C notation for integers): false when `text` is not entirely a number.
bool ParseInt(const std::string& text, long long& value);
bool ParseReal(const std::string& text, double& value);

// A file argument the command must read: one line and false when it is missing or a folder.
bool CheckReadableFile(const std::string& path, int& status);

// PKG of the package commands: a name in the "build" folder (".zelExe" may be given) or, with a "/",
// a path. `name` is the package name when the file lies in the "build" folder, else empty. One line
// and false when the name is unusable or the file is missing or a folder.
bool ResolvePackage(const Workspace& home, const std::string& argument, std::string& path, std::string& name, int& status);
// A package's bytes checked against their checksum before anything is read from them: one line and
// false when damaged; the notice on standard error for a package without a checksum.
bool CheckPackageWhole(const std::vector<uint8_t>& file, const std::string& path, int& status);

// Bytes each part of a package sends (parameters, system, programs: the payloads after their
// headers); false when the file is no package.
bool PackagePayloadSizes(const std::string& path, size_t sizes[3]);

// The commands. `home` is the installation the command works on (--home, else zelc's own folder),
// filled by the start-up load before a command that needs it runs; `args` holds what follows the
// command name, its option sets checked against the command's table row before the call.
int ShowCommand(Workspace& home, const Arguments& args);
int DescribeCommand(Workspace& home, const Arguments& args);
int ExportCommand(Workspace& home, const Arguments& args);
// A program as UTF-8 text and back (app/zelc_dump.cpp).
int DumpCommand(Workspace& home, const Arguments& args);
int LoadCommand(Workspace& home, const Arguments& args);
int DemoInstallCommand(Workspace& home, const Arguments& args);
int BuildCommand(Workspace& home, const Arguments& args);
int InspectCommand(Workspace& home, const Arguments& args);
int SplitCommand(Workspace& home, const Arguments& args);
int PortsCommand(Workspace& home, const Arguments& args);
int ConnectionCommand(Workspace& home, const Arguments& args);
int InfoCommand(Workspace& home, const Arguments& args);
int DownloadCommand(Workspace& home, const Arguments& args);
// One package into several controllers at once (--ports, or --device given more than once); `path` is
// the package, already resolved (app/zelc_fleet.cpp).
int FleetDownloadCommand(Workspace& home, const Arguments& args, const std::string& path);
bool IsFleetDownload(const Arguments& args);
// The download password: "--password -" reads it from standard input (without echo on a terminal).
std::string PasswordArgument(const Arguments& args);
// --baud as a rate: true with the rate, false for a value outside the connection's list.
bool ParseBaudRate(const std::string& text, int& baud);
int MonitorCommand(Workspace& home, const Arguments& args);
int VarCommand(Workspace& home, const Arguments& args);
int RegCommand(Workspace& home, const Arguments& args);
int RunCommand(Workspace& home, const Arguments& args);
int PreviewCommand(Workspace& home, const Arguments& args);

// Runs `action` on a link opened with the command's link options (the saved connection settings give
// what is not named) and closes it; the action's status, or the status of a link that did not open.
int WithLink(const Workspace& home, const Arguments& args, const std::function<int(LinkSession&)>& action);

// A command's own arguments turned out wrong (a number that is not one): prints the reason and the
// usage to standard error and gives kExitUsage.
int UsageError(const std::string& reason);

}  // namespace zel::zelc
