// zelc commands on packages: build, inspect, split.
#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/zelc.h"
#include "compile/build_messages.h"
#include "compile/package.h"
#include "compile/package_reader.h"
#include "core/instruction_record.h"
#include "core/qvx_header.h"
#include "link/connection.h"
#include "link/register_map.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/build_service.h"
#include "services/workspace.h"
#include "platform/translation.h"

namespace zel::zelc {
namespace {

// Seven characters long, which matches the 7 that ResolvePackage uses when it strips this suffix
// from a bare name.
constexpr char kPackageSuffix[] = ".zelExe";

// Resolves the argument to a file, reads it, checks its checksum and then splits it into parts. On
// false, status holds the exit code already reported. The checksum check comes first, so a damaged
// package is reported as damaged before the part reader can call it a bad package.
bool ReadPackageFile(const Workspace& home, const std::string& argument, std::string& path, PackageParts& parts, int& status) {
  std::string name;
  if (!ResolvePackage(home, argument, path, name, status)) return false;
  std::vector<uint8_t> file;
  if (ReadFileBytes(path, file) != ReadResult::kOk) {
    status = Fail(Format(TextOf(Text::kCannotRead), path.c_str()));
    return false;
  }
  if (!CheckPackageWhole(file, path, status)) return false;
  if (!ReadPackageParts(file, parts)) {
    status = Fail(Format(TextOf(Text::kBadPackage), path.c_str()));
    return false;
  }
  return true;
}

// The seconds are read as a Unix time in UTC, so 0 gives "1970-01-01 00:00:00 UTC". The formatted
// text is 23 characters, which fits the 32-byte buffer.
std::string TimeText(uint32_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// The register map name of a parameter item's address; the entry of the item's width when the
// address has several.
std::string RegisterNameAt(uint16_t address, int width) {
  // If no entry has the item's width, this keeps the name of the first entry at the address. It
  // stays "?" when no entry has the address at all.
  const char* fallback = "?";
  for (int i = 0; i < kRegisterCount; ++i) {
    const RegisterEntry& entry = RegisterAt(i);
    if (entry.address != address) continue;
    if (entry.length_code == width) return entry.name;
    if (std::string(fallback) == "?") fallback = entry.name;
  }
  return fallback;
}

// Prints the announced count even when fewer items were read. A result that is neither ok nor
// damaged still lists the items read, followed by a cut-short line.
void PrintParameters(const std::vector<uint8_t>& part) {
  int32_t announced = 0;
  std::vector<ParameterItem> items;
  const PartReadResult result = ReadParameterItems(part, announced, items);
  if (result == PartReadResult::kDamaged) {
    Out("parameters: damaged");
    return;
  }
  Out(Format("parameters: %d items", announced));
  Out("  axis  width  register              value");
  for (const ParameterItem& item : items) {
    // Shows the value both signed and as the hex of the same bits, so -1 prints as "-1
    // (0xFFFFFFFF)".
    Out(Format("  %-4u  %-5u  %-20s  %d (0x%X)", unsigned(item.axis), unsigned(item.width),
               RegisterNameAt(item.address, item.width).c_str(), item.value, uint32_t(item.value)));
  }
  if (result != PartReadResult::kOk) Out("  (cut short)");
}

// The header, thread slots and program entries print even when the read fell short. Variable
// initial values print only when the variable table lies within the block.
void PrintProgramTable(const std::vector<uint8_t>& part) {
  ProgramTableRead table;
  const PartReadResult result = ReadProgramTablePart(part, table);
  if (result == PartReadResult::kDamaged) {
    Out("program table: damaged");
    return;
  }
  Out(Format("program table: tag 0x%08X, size %u, %u programs, %u variable initial values", table.tag,
             unsigned(table.block_size), unsigned(table.program_count), table.variable_count));
  Out("  build time: " + TimeText(table.build_time));
  for (int thread = 0; thread < 2; ++thread) {
    std::string ids;
    // Thread slots are stored thread-major: slot k of main thread 2 is at index kSlotsPerThread +
    // k.
    for (int slot = 0; slot < kSlotsPerThread; ++slot) ids += Format(" %u", table.threads[size_t(thread * kSlotsPerThread + slot)]);
    Out(Format("  main thread %d:", thread + 1) + ids);
  }
  for (const ProgramTableEntryRead& entry : table.programs) {
    Out(Format("  program ID %u: size %u, offset %u, %u instructions", entry.id, entry.code_size, entry.code_offset,
               entry.instruction_count));
  }
  // Returns before the variables, because for this result and the next the variable list is not
  // printed.
  if (result == PartReadResult::kEntriesCutShort) {
    Out("  (program entries cut short)");
    return;
  }
  if (result == PartReadResult::kVariablesOutside) {
    Out("  (variable table outside the block)");
    return;
  }
  for (const VariableInitValue& value : table.variables) Out(Format("  G%d = %g", value.id, value.value));
  if (result == PartReadResult::kVariablesCutShort) Out("  (variable table cut short)");
}

void PrintSystemBlock(const std::vector<uint8_t>& part) {
  SystemBlockRead block;
  // Unlike the parameter and program-table parts, this block shows nothing partial: any result
  // other than ok is reported as damaged.
  if (ReadSystemBlockPart(part, block) != PartReadResult::kOk) {
    Out("system block: damaged");
    return;
  }
  Out(Format("system block: tag 0x%08X, size %u, build time ", block.tag, block.block_size) + TimeText(block.build_time));
  Out(Format("  interpolation: accel %g, speed 1 %g, speed 2 %g", block.inter_accel, block.inter_vel1, block.inter_vel2));
  for (size_t axis = 0; axis < block.axes.size(); ++axis) {
    const SystemBlockAxisRead& a = block.axes[axis];
    // Axes whose distance and time factors are both zero are left out of the listing.
    if (a.distance_factor == 0.0 && a.time_factor == 0.0) continue;
    Out(Format("  axis %zu: controller axis %u, distance factor %g, time factor %g", axis, unsigned(a.controller_axis),
               a.distance_factor, a.time_factor));
  }
}

// Prints each build message that has text as a terminal line and records whether the
// build-succeeded message arrived. BuildCommand reads that flag after Wait as one of its three
// conditions for success.
class PrintingSink : public BuildMessageSink {
 public:
  explicit PrintingSink(const std::string& install_folder) { context_.install_folder = install_folder; }
  void Send(int code, const BuildMessageJob* job) override {
    if (code == kMsgBuildSucceeded) succeeded = true;
    std::string line = BuildMessageText(code, job, context_);
    if (!line.empty()) Out(TerminalLine(line));
  }
  std::atomic<bool> succeeded{false};

 private:
  BuildMessageContext context_;
};

// Which programs a build without --t1/--t2 takes: the selection the editor or the last build saved.
std::string SavedSelectionLine(const BuildSelection& saved) {
  // The line is written in Chinese and passed through Tr, so it follows the chosen message
  // language.
  std::string line = Tr("未给出 --t1/--t2，生成已保存的程序选择：");
  for (int thread = 0; thread < 2; ++thread) {
    std::string names;
    for (int k = 0; k < kSlotsPerThread; ++k) {
      const std::string& name = saved.slot_programs[size_t(thread * kSlotsPerThread + k)];
      if (!name.empty()) names += (names.empty() ? "" : ",") + name;
    }
    // The separator goes only before the second thread. A thread with no programs shows the "none"
    // text instead of a name list.
    line += Format("%s主线程%d %s", thread ? Tr("；") : "", thread + 1, names.empty() ? Tr("（无）") : names.c_str());
  }
  return line;
}

// "--t1 A,B,C" into the slots of one main thread; false when more than 8 are named.
bool FillThreadSlots(const std::string& list, int thread, BuildButtonInput& input) {
  // Splits the list on commas and skips empty names, so "A,,B," fills two slots. An empty list
  // fills none and returns true. With thread 1, "A,B" lands at indices kSlotsPerThread and
  // kSlotsPerThread + 1.
  size_t slot = 0;
  size_t start = 0;
  // The condition start <= size lets the piece after the last comma be read. For the last piece,
  // comma equals size, so start becomes size + 1 and the loop ends.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string name = list.substr(start, comma - start);
    if (!name.empty()) {
      // One name past kSlotsPerThread fails the whole list, and the slots already filled are left
      // as they are.
      if (slot >= size_t(kSlotsPerThread)) return false;
      input.program_fields[size_t(thread * kSlotsPerThread) + slot++] = name;
    }
    start = comma + 1;
  }
  return true;
}

}  // namespace

bool ResolvePackage(const Workspace& home, const std::string& argument, std::string& path, std::string& name, int& status) {
  name.clear();
  // An argument containing '/' is taken as a path as it stands. Anything else is treated as a
  // package name, e.g. "demo.zelExe" becomes "demo" under the installation's package path.
  if (argument.find('/') != std::string::npos) {
    path = argument;
  } else {
    std::string plain = argument;
    if (plain.size() > 7 && plain.compare(plain.size() - 7, 7, kPackageSuffix) == 0) plain.resize(plain.size() - 7);
    if (!IsSafeFileName(plain)) {
      status = Fail(Format(TextOf(Text::kBadProgramName), argument.c_str()));
      return false;
    }
    path = PackagePath(home.Folder(), plain);
  }
  if (!CheckReadableFile(path, status)) return false;
  // The package name when the file lies in the build folder.
  std::error_code error;
  std::filesystem::path file = std::filesystem::canonical(path, error);
  std::filesystem::path build = std::filesystem::canonical(home.Path("\\build"), error);
  // Name stays empty unless the resolved file sits directly in the build folder with the package
  // suffix.
  if (!error && file.parent_path() == build && file.extension() == kPackageSuffix) name = file.stem().string();
  return true;
}

// A damaged checksum fails the command with the path. A missing checksum is accepted, with a
// notice printed only when the header reads and the parts fit the file. An intact checksum passes
// silently.
bool CheckPackageWhole(const std::vector<uint8_t>& file, const std::string& path, int& status) {
  switch (CheckPackageChecksum(file)) {
    case PackageChecksum::kDamaged: status = Fail(std::string(kPackageDamagedLine) + " " + path); return false;
    case PackageChecksum::kAbsent: {
      // Only a package has a notice to give; other files are refused by the reader.
      PackageHeader header;
      if (ReadPackageHeader(file, header) == kSplitOk && PackagePartsFit(header, file.size()))
        Err(TerminalLine(kPackageWithoutChecksumLine));
      return true;
    }
    case PackageChecksum::kIntact: return true;
  }
  return true;
}

bool PackagePayloadSizes(const std::string& path, size_t sizes[3]) {
  std::vector<uint8_t> file;
  PackageParts parts;
  if (ReadFileBytes(path, file) != ReadResult::kOk || !ReadPackageParts(file, parts)) return false;
  sizes[0] = PartPayloadSize(parts.parameter_file);
  sizes[1] = PartPayloadSize(parts.system_file);
  // The program part's payload is its size less the QVX header; a part no larger than the header
  // counts as 0.
  sizes[2] = parts.program_file.size() > kQvxHeaderSize ? parts.program_file.size() - kQvxHeaderSize : 0;
  return true;
}

// The package name defaults to the saved one. Giving either --t1 or --t2 takes the slots only from
// the lists given; with neither, the saved selection is used and announced.
int BuildCommand(Workspace& home, const Arguments& args) {
  BuildButtonInput input;
    const BuildSelection saved = home.Selection();
  input.package_field = args.Get("--name", saved.package_name);
  if (args.Has("--t1") || args.Has("--t2")) {
    if (!FillThreadSlots(args.Get("--t1"), 0, input) || !FillThreadSlots(args.Get("--t2"), 1, input))
      return UsageError("at most 8 programs per main thread");
  } else {
    input.program_fields = saved.slot_programs;
    Out(SavedSelectionLine(saved));
  }

  PrintingSink sink(home.Folder());
  bool written = false;
  BuildButtonHooks hooks;
  hooks.sink = &sink;
  hooks.refusal_line = [](const std::string& line) { Out(TerminalLine(line)); };
  // Without --force, overwriting an existing package is refused, which surfaces as kNotConfirmed.
  hooks.confirm_overwrite = [&args] { return args.Flag("--force"); };
  hooks.finished = [&written](BuildOutcome, const std::string& package) { written = !package.empty(); };

  BuildService builds;
  // Any result other than kStarted means no build began, so the command fails without waiting.
  BuildButtonResult result = builds.Press(home, input, hooks);
  if (result == BuildButtonResult::kNotConfirmed) return Fail(TextOf(Text::kOverwriteNeedsForce));
  if (result != BuildButtonResult::kStarted) return kExitFailed;
  const bool made = builds.Wait() == BuildOutcome::kMade;
  // Success needs all three: the outcome is kMade, a package path was reported to finished, and
  // the sink saw the success message.
  return made && written && sink.succeeded ? kExitOk : kExitFailed;
}

int InspectCommand(Workspace& home, const Arguments& args) {
  std::string path;
  PackageParts parts;
  int status = kExitOk;
  if (!ReadPackageFile(home, args.positional[0], path, parts, status)) return status;
  Out("package: " + path);
  Out(Format("header: format %d, minor %d, record size %d, record count %d", parts.header.qvx.format,
             parts.header.qvx.minor, parts.header.qvx.record_size, parts.header.qvx.record_count));
  Out(Format("model: %s (0x%04X)", ModelName(uint32_t(parts.header.model)).c_str(), uint32_t(parts.header.model)));
  // The version's top two bytes are shown as firmware and minor, so 0x05020000 reads as firmware
  // 5, minor 2.
  Out(Format("version: 0x%08X (firmware %u, minor %u or later)", parts.header.version, (parts.header.version >> 24) & 0xFF,
             (parts.header.version >> 16) & 0xFF));
  // These are whole part sizes, headers included, unlike the payload sizes from
  // PackagePayloadSizes.
  Out(Format("sizes: parameters %zu, system %zu, programs %zu", parts.parameter_file.size(), parts.system_file.size(),
             parts.program_file.size()));
  PrintParameters(parts.parameter_file);
  PrintProgramTable(parts.program_file);
  PrintSystemBlock(parts.system_file);
  return kExitOk;
}

int SplitCommand(Workspace& home, const Arguments& args) {
  std::string path;
  PackageParts parts;
  int status = kExitOk;
  if (!ReadPackageFile(home, args.positional[0], path, parts, status)) return status;
  // Without --out, the parts go to the installation's temporary folder, which is created if it is
  // missing.
  const std::string folder = args.Get("--out", TempFolderPath(home.Folder()));
  if (!IsDirectory(folder) && !MakeFolder(folder)) return Fail(Format(TextOf(Text::kCannotWrite), folder.c_str()));
  // What splits into this folder that were killed left behind is ours by its names.
  RemoveStaleTemporaryFiles(folder);
  const std::pair<const char*, const std::vector<uint8_t>*> files[] = {
      {kParameterFileName, &parts.parameter_file}, {kSystemFileName, &parts.system_file}, {kProgramFileName, &parts.program_file}};
  for (const auto& file : files) {
    const std::string target = JoinPath(folder, file.first);
    // Each part is written atomically. The first failure stops the command, and parts written
    // before it stay in the folder.
    if (!WriteFileAtomic(target, *file.second)) return Fail(Format(TextOf(Text::kCannotWrite), target.c_str()));
    Out(Format(TextOf(Text::kSplitWritten), target.c_str()));
  }
  return kExitOk;
}

}  // namespace zel::zelc
