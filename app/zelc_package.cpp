// zelc commands on packages: build, inspect, split.
#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/zelc.h"
#include "compile/build_messages.h"
#include "compile/package.h"
#include "compile/parameter_block.h"
#include "compile/program_table.h"
#include "compile/system_block.h"
#include "core/instruction_record.h"
#include "core/qvx_header.h"
#include "link/connection.h"
#include "link/register_map.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/build_service.h"
#include "services/workspace.h"

namespace zel::zelc {
namespace {

constexpr char kPackageSuffix[] = ".zelExe";

// The three parts of a package, whole files with their own headers.
struct PackageParts {
  PackageHeader header;
  std::vector<uint8_t> parameters, system, programs;
};

// False when the bytes are not a package whose three parts lie within the file.
bool ParsePackage(const std::vector<uint8_t>& file, PackageParts& parts) {
  if (ReadPackageHeader(file, parts.header) != kSplitOk || !PackagePartsFit(parts.header, file.size()))
    return false;
  const int32_t* sizes = parts.header.part_sizes;
  auto begin = file.begin() + long(kPackageHeaderSize);
  parts.parameters.assign(begin, begin + sizes[0]);
  parts.system.assign(begin + sizes[0], begin + sizes[0] + sizes[1]);
  parts.programs.assign(begin + sizes[0] + sizes[1], begin + sizes[0] + sizes[1] + sizes[2]);
  return true;
}

bool ReadPackageFile(const std::string& argument, std::string& path, PackageParts& parts, int& status) {
  std::string name;
  if (!ResolvePackage(argument, path, name, status)) return false;
  std::vector<uint8_t> file;
  if (ReadFileBytes(path, file) != ReadResult::kOk) {
    status = Fail(Format(TextOf(Text::kCannotRead), path.c_str()));
    return false;
  }
  if (!ParsePackage(file, parts)) {
    status = Fail(Format(TextOf(Text::kBadPackage), path.c_str()));
    return false;
  }
  return true;
}

// The payload of one part file after its QVX header (record size × record count bytes).
bool PartPayload(const std::vector<uint8_t>& part, QvxHeader& header, ByteReader& payload) {
  if (!ReadQvxHeader(part.data(), part.size(), header) || header.record_size < 0 || header.record_count < 0)
    return false;
  payload = ByteReader(part.data() + kQvxHeaderSize, part.size() - kQvxHeaderSize);
  return true;
}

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
  const char* fallback = "?";
  for (int i = 0; i < kRegisterCount; ++i) {
    const RegisterEntry& entry = RegisterAt(i);
    if (entry.address != address) continue;
    if (entry.length_code == width) return entry.name;
    if (std::string(fallback) == "?") fallback = entry.name;
  }
  return fallback;
}

void PrintParameters(const std::vector<uint8_t>& part) {
  QvxHeader header;
  ByteReader items(nullptr, 0);
  if (part.size() < kQvxHeaderSize || !PartPayload(part, header, items)) {
    Out("parameters: damaged");
    return;
  }
  Out(Format("parameters: %d items", header.record_count));
  Out("  axis  width  register              value");
  for (int32_t i = 0; i < header.record_count; ++i) {
    uint8_t axis = items.U8();
    uint8_t width = items.U8();
    uint16_t address = items.U16();
    int32_t value = items.I32();
    if (!items.Ok()) {
      Out("  (cut short)");
      return;
    }
    Out(Format("  %-4u  %-5u  %-20s  %d (0x%X)", unsigned(axis), unsigned(width),
               RegisterNameAt(address, width).c_str(), value, uint32_t(value)));
  }
}

void PrintProgramTable(const std::vector<uint8_t>& part) {
  if (part.size() < kQvxHeaderSize + kTableProgramsOffset + 4) {
    Out("program table: damaged");
    return;
  }
  const uint8_t* block = part.data() + kQvxHeaderSize;
  const size_t block_size = part.size() - kQvxHeaderSize;
  const uint16_t n = GetU16(block + kTableProgramCountOffset);
  const uint32_t variable_offset = GetU32(block + kTableVariableTableOffset);
  const uint32_t v = GetU32(block + kTableVariableCountOffset);
  Out(Format("program table: tag 0x%08X, size %u, %u programs, %u variable initial values",
             GetU32(block + kTableTagOffset), unsigned(GetU16(block + kTableSizeOffset)), unsigned(n), v));
  Out("  build time: " + TimeText(GetU32(block + kTableTimeOffset)));
  for (int thread = 0; thread < 2; ++thread) {
    std::string ids;
    for (int slot = 0; slot < kSlotsPerThread; ++slot)
      ids += Format(" %u", GetU32(block + kTableThreadsOffset + 4 * size_t(thread * kSlotsPerThread + slot)));
    Out(Format("  main thread %d:", thread + 1) + ids);
  }
  ByteReader entries(block + kTableProgramsOffset, block_size - kTableProgramsOffset);
  for (unsigned i = 0; i < n; ++i) {
    uint32_t size = entries.U32();
    uint32_t id = entries.U32();
    uint32_t offset = entries.U32();
    uint32_t instructions = entries.U32();
    if (!entries.Ok()) {
      Out("  (program entries cut short)");
      return;
    }
    Out(Format("  program ID %u: size %u, offset %u, %u instructions", id, size, offset, instructions));
  }
  if (variable_offset > block_size) {
    Out("  (variable table outside the block)");
    return;
  }
  ByteReader variables(block + variable_offset, block_size - variable_offset);
  for (uint32_t i = 0; i < v; ++i) {
    int32_t id = variables.I32();
    variables.Skip(4);
    double value = variables.F64();
    if (!variables.Ok()) {
      Out("  (variable table cut short)");
      return;
    }
    Out(Format("  G%d = %g", id, value));
  }
}

void PrintSystemBlock(const std::vector<uint8_t>& part) {
  namespace offset = system_block_offset;
  QvxHeader header;
  ByteReader payload(nullptr, 0);
  if (part.size() < kQvxHeaderSize + kSystemBlockSize || !PartPayload(part, header, payload)) {
    Out("system block: damaged");
    return;
  }
  const uint8_t* block = part.data() + kQvxHeaderSize;
  Out(Format("system block: tag 0x%08X, size %u, build time ", GetU32(block), GetU32(block + offset::kBlockSize)) +
      TimeText(GetU32(block + offset::kBuildTime)));
  Out(Format("  interpolation: accel %g, speed 1 %g, speed 2 %g", GetF64(block + offset::kInterAccel),
             GetF64(block + offset::kInterVel1), GetF64(block + offset::kInterVel2)));
  for (int axis = 0; axis < kAxisCountMax; ++axis) {
    const double distance = GetF64(block + offset::kDistanceFactor + 8 * size_t(axis));
    const double time = GetF64(block + offset::kTimeFactor + 8 * size_t(axis));
    if (distance == 0.0 && time == 0.0) continue;
    Out(Format("  axis %d: controller axis %u, distance factor %g, time factor %g", axis,
               unsigned(GetU16(block + offset::kAxisMap + 2 * size_t(axis))), distance, time));
  }
}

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
  std::string line = "未给出 --t1/--t2，生成已保存的程序选择：";
  for (int thread = 0; thread < 2; ++thread) {
    std::string names;
    for (int k = 0; k < kSlotsPerThread; ++k) {
      const std::string& name = saved.slot_programs[size_t(thread * kSlotsPerThread + k)];
      if (!name.empty()) names += (names.empty() ? "" : ",") + name;
    }
    line += Format("%s主线程%d %s", thread ? "；" : "", thread + 1, names.empty() ? "（无）" : names.c_str());
  }
  return line;
}

// "--t1 A,B,C" into the slots of one main thread; false when more than 8 are named.
bool FillThreadSlots(const std::string& list, int thread, BuildButtonInput& input) {
  size_t slot = 0;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string name = list.substr(start, comma - start);
    if (!name.empty()) {
      if (slot >= size_t(kSlotsPerThread)) return false;
      input.program_fields[size_t(thread * kSlotsPerThread) + slot++] = name;
    }
    start = comma + 1;
  }
  return true;
}

}  // namespace

bool ResolvePackage(const std::string& argument, std::string& path, std::string& name, int& status) {
  name.clear();
  if (argument.find('/') != std::string::npos) {
    path = argument;
  } else {
    std::string plain = argument;
    if (plain.size() > 7 && plain.compare(plain.size() - 7, 7, kPackageSuffix) == 0) plain.resize(plain.size() - 7);
    if (!IsSafeFileName(plain)) {
      status = Fail(Format(TextOf(Text::kBadProgramName), argument.c_str()));
      return false;
    }
    path = PackagePath(Home().Folder(), plain);
  }
  if (!CheckReadableFile(path, status)) return false;
  // The package name when the file lies in the build folder.
  std::error_code error;
  std::filesystem::path file = std::filesystem::canonical(path, error);
  std::filesystem::path build = std::filesystem::canonical(Home().Path("\\build"), error);
  if (!error && file.parent_path() == build && file.extension() == kPackageSuffix) name = file.stem().string();
  return true;
}

bool PackagePayloadSizes(const std::string& path, size_t sizes[3]) {
  std::vector<uint8_t> file;
  PackageParts parts;
  if (ReadFileBytes(path, file) != ReadResult::kOk || !ParsePackage(file, parts)) return false;
  const std::vector<uint8_t>* configuration[2] = {&parts.parameters, &parts.system};
  for (int i = 0; i < 2; ++i) {
    QvxHeader header;
    ByteReader payload(nullptr, 0);
    sizes[i] = PartPayload(*configuration[i], header, payload) ? size_t(header.record_size) * size_t(header.record_count) : 0;
  }
  sizes[2] = parts.programs.size() > kQvxHeaderSize ? parts.programs.size() - kQvxHeaderSize : 0;
  return true;
}

int BuildCommand(const Arguments& args) {
  BuildButtonInput input;
  Workspace& home = Home();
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
  hooks.confirm_overwrite = [&args] { return args.Flag("--force"); };
  hooks.finished = [&written](BuildOutcome, const std::string& package) { written = !package.empty(); };

  BuildService builds;
  BuildButtonResult result = builds.Press(home, input, hooks);
  if (result == BuildButtonResult::kNotConfirmed) return Fail(TextOf(Text::kOverwriteNeedsForce));
  if (result != BuildButtonResult::kStarted) return kExitFailed;
  const bool made = builds.Wait() == BuildOutcome::kMade;
  return made && written && sink.succeeded ? kExitOk : kExitFailed;
}

int InspectCommand(const Arguments& args) {
  std::string path;
  PackageParts parts;
  int status = kExitOk;
  if (!ReadPackageFile(args.positional[0], path, parts, status)) return status;
  Out("package: " + path);
  Out(Format("header: format %d, minor %d, record size %d, record count %d", parts.header.qvx.format,
             parts.header.qvx.minor, parts.header.qvx.record_size, parts.header.qvx.record_count));
  Out(Format("model: %s (0x%04X)", ModelName(uint32_t(parts.header.model)).c_str(), uint32_t(parts.header.model)));
  Out(Format("version: 0x%08X (firmware %u, minor %u or later)", parts.header.version, (parts.header.version >> 24) & 0xFF,
             (parts.header.version >> 16) & 0xFF));
  Out(Format("sizes: parameters %zu, system %zu, programs %zu", parts.parameters.size(), parts.system.size(),
             parts.programs.size()));
  PrintParameters(parts.parameters);
  PrintProgramTable(parts.programs);
  PrintSystemBlock(parts.system);
  return kExitOk;
}

int SplitCommand(const Arguments& args) {
  std::string path;
  PackageParts parts;
  int status = kExitOk;
  if (!ReadPackageFile(args.positional[0], path, parts, status)) return status;
  const std::string folder = args.Get("--out", TempFolderPath(Home().Folder()));
  if (!IsDirectory(folder) && !MakeFolder(folder)) return Fail(Format(TextOf(Text::kCannotWrite), folder.c_str()));
  const std::pair<const char*, const std::vector<uint8_t>*> files[] = {
      {kParameterFileName, &parts.parameters}, {kSystemFileName, &parts.system}, {kProgramFileName, &parts.programs}};
  for (const auto& file : files) {
    const std::string target = JoinPath(folder, file.first);
    if (!WriteFileAtomic(target, *file.second)) return Fail(Format(TextOf(Text::kCannotWrite), target.c_str()));
    Out(Format(TextOf(Text::kSplitWritten), target.c_str()));
  }
  return kExitOk;
}

}  // namespace zel::zelc
