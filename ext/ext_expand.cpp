/*
 * Turns a line's extension data into a temporary built-in program. The first four bytes of each
 * info record are read as a signed kind, which picks a rule from a table. Each rule copies fields,
 * normalises flags or writes fixed values into a fresh record of the kind's built-in type, and the
 * three arc forms then get their centre computed from the geometry. ExpandExtensionData converts
 * every record before it claims a unique name and writes the program. If the write fails, it
 * removes the file it claimed. SavedProgramExpander finds the data attached to one line and
 * deletes only names that carry the temporary prefix.
 */
#include "ext/ext_expand.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/arc_geometry.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "settings/factory_settings.h"

namespace zel {

namespace {

// The element size of a field: 2-byte unsigned, 4-byte unsigned or 8-byte real, which WidthBytes
// turns into the step between the elements of a multi-element field.
enum class Width : uint8_t { kU16, kU32, kF64 };
enum class Op : uint8_t {
  kCopy,  // rec = info (converted to the record field's width)
  kFlag,  // rec = (info != 0)
  kOne,   // rec = 1
};

// One mapped field: `count` consecutive elements of the record's width from the info record's.
struct FieldMap {
  // Byte offset of the field in the output record; `info` is the matching byte offset in the info
  // record.
  uint16_t rec;
  Width rec_width;
  Op op;
  uint16_t info;
  Width info_width;
  uint8_t count;
};

// Same width on both sides; for example, Copy(32, F64, 12, 3) copies the reals at info bytes 12,
// 20 and 28 to record bytes 32, 40 and 48.
constexpr FieldMap Copy(uint16_t rec, Width w, uint16_t info, uint8_t count = 1) {
  return {rec, w, Op::kCopy, info, w, count};
}
// One element whose width changes; kind 8's Widen(16, U32, 6, U16) reads 16 bits at info byte 6
// and stores them as 32 bits at record byte 16.
constexpr FieldMap Widen(uint16_t rec, Width rw, uint16_t info, Width iw) { return {rec, rw, Op::kCopy, info, iw, 1}; }
constexpr FieldMap Flag(uint16_t rec, Width rw, uint16_t info, Width iw) { return {rec, rw, Op::kFlag, info, iw, 1}; }
// The info offset and width are ignored; ApplyField writes the 16-bit value 1 without reading the
// info record.
constexpr FieldMap One(uint16_t rec) { return {rec, Width::kU16, Op::kOne, 0, Width::kU16, 1}; }

constexpr Width U16 = Width::kU16;
constexpr Width U32 = Width::kU32;
constexpr Width F64 = Width::kF64;

// How an arc's centre is found (kinds 3, 4 and 6).
enum class ArcForm : uint8_t { kNone, kThreePoints, kAngle, kRadius };

// `kind` only documents the entry; ConvertInfoRecord picks the rule by its position in the table,
// so entries must stay in kind order.
struct KindRule {
  int kind;
  int type;  // the built-in instruction type
  ArcForm arc;
  std::vector<FieldMap> fields;
};

// Fields every arc shares: axes, the fixed 1 at 16 and the word at 18 (22 stays 0, centre from geometry).
#define ZEL_ARC_COMMON Copy(12, U16, 4), Copy(14, U16, 6), One(16), Copy(18, U16, 8)

// Built once on first use. Holds one entry per kind 0..16, matching kInfoKindCount, which is the
// only range check before indexing. Kind 5 is an arc with ArcForm::kNone: its centre is copied
// from info bytes 60 and 68 straight to record bytes 88 and 96, with no geometry.
const std::vector<KindRule>& KindRules() {
  static const std::vector<KindRule> rules = {
      {0, code::kEmpty, ArcForm::kNone, {}},
      {1, code::kPointToPoint, ArcForm::kNone,
       {Copy(12, U16, 4), Flag(14, U16, 6, U16), Flag(16, U16, 8, U16), Copy(18, U16, 10), Copy(32, F64, 12, 3),
        Copy(72, F64, 36)}},
      {2, code::kLine, ArcForm::kNone,
       {Copy(12, U16, 4), Copy(14, U16, 6), Copy(16, U32, 8), Flag(20, U32, 12, U32), Copy(24, U32, 16),
        Copy(32, F64, 20), Copy(40, F64, 28, 16)}},
      {3, code::kArc, ArcForm::kThreePoints,
       {ZEL_ARC_COMMON, Flag(26, U16, 10, U16), Copy(28, U32, 12), Copy(32, F64, 20, 7)}},
      {4, code::kArc, ArcForm::kAngle,
       {ZEL_ARC_COMMON, Copy(20, U16, 10), Flag(26, U16, 12, U16), Copy(28, U32, 16), Copy(32, F64, 20, 5)}},
      {5, code::kArc, ArcForm::kNone,
       {Copy(12, U16, 4), Copy(14, U16, 6), One(16), Copy(18, U16, 8), Copy(20, U16, 10), Flag(26, U16, 12, U16),
        Copy(28, U32, 16), Copy(32, F64, 20, 5), Copy(88, F64, 60), Copy(96, F64, 68)}},
      {6, code::kArc, ArcForm::kRadius,
       {ZEL_ARC_COMMON, Copy(20, U16, 10), Copy(24, U16, 12), Flag(26, U16, 14, U16), Copy(28, U32, 16),
        Copy(32, F64, 20, 5)}},
      {7, code::kPresetMove, ArcForm::kNone,
       {Copy(12, U16, 4), Copy(14, U16, 6), Copy(20, U32, 8), Flag(24, U32, 12, U32), Copy(28, U32, 16),
        Copy(32, F64, 20)}},
      {8, code::kVelocity, ArcForm::kNone,
       {Copy(12, U16, 4), Widen(16, U32, 6, U16), Flag(20, U32, 8, U32), Copy(24, U32, 12), Copy(32, F64, 20)}},
      {9, code::kSetPosition, ArcForm::kNone, {Copy(12, U32, 4), Copy(24, F64, 12)}},
      {10, code::kOutput, ArcForm::kNone, {Copy(12, U16, 4), Copy(14, U16, 6)}},
      {11, code::kInput, ArcForm::kNone, {}},
      {12, code::kElectronicGear, ArcForm::kNone,
       {Copy(12, U16, 4), Copy(14, U16, 6), Copy(16, U16, 8), Copy(24, F64, 12)}},
      {13, code::kJump, ArcForm::kNone, {Copy(12, U32, 4)}},
      {14, code::kDelay, ArcForm::kNone, {Copy(16, F64, 4)}},
      {15, code::kLoop, ArcForm::kNone, {Copy(16, U32, 4), Copy(20, U32, 8)}},
      {16, code::kCoordinateSystem, ArcForm::kNone, {Copy(16, U32, 4)}},
  };
  return rules;
}
#undef ZEL_ARC_COMMON

// 2, 4 or 8 bytes.
size_t WidthBytes(Width w) { return w == Width::kU16 ? 2 : w == Width::kU32 ? 4 : 8; }

// Checks run in this order: kOne ignores the source; a real record field takes 8 raw bytes
// whatever the info width; otherwise an integer of the info width is read, reduced to 0 or 1 for
// kFlag, and stored at the record width.
void ApplyField(const FieldMap& f, const uint8_t* info, uint8_t* rec) {
  for (size_t k = 0; k < f.count; ++k) {
    uint8_t* to = rec + f.rec + k * WidthBytes(f.rec_width);
    const uint8_t* from = info + f.info + k * WidthBytes(f.info_width);
    if (f.op == Op::kOne) {
      PutU16(to, 1);
      continue;
    }
    if (f.rec_width == Width::kF64) {  // reals are only ever copied as they are
      std::memcpy(to, from, 8);
      continue;
    }
    uint32_t value = f.info_width == Width::kU16 ? GetU16(from) : GetU32(from);
    if (f.op == Op::kFlag) value = value != 0 ? 1 : 0;
    // A 32-bit value stored in a 16-bit field keeps its low half only, so 0x00010002 becomes 2.
    if (f.rec_width == Width::kU16) {
      PutU16(to, uint16_t(value));
    } else {
      PutU32(to, value);
    }
  }
}

// Info offsets of the arc geometry.
constexpr size_t kArcFirstAxis = 4, kArcSecondAxis = 6, kArcDirection = 10, kArcChoice = 12;
// kArcValue holds the third point's X for three points, the angle for kAngle and the radius for
// kRadius; kind 5 also copies its centre from kArcValue and kArcThirdY.
constexpr size_t kArcStartX = 28, kArcStartY = 36, kArcEndX = 44, kArcEndY = 52, kArcValue = 60,
                 kArcThirdY = 68;
// Record offsets the geometry fills.
constexpr size_t kRecArcDirection = 20, kRecArcCentreX = 88, kRecArcCentreY = 96;

// Finds the centre (and, for three points, the direction) in pulses, stores it in user units.
bool ApplyArc(ArcForm form, const uint8_t* info, const DistanceFactors& factors, uint8_t* rec) {
  // Non-arc kinds and kind 5 need no geometry and succeed here.
  if (form == ArcForm::kNone) return true;
  const unsigned a1 = GetU16(info + kArcFirstAxis), a2 = GetU16(info + kArcSecondAxis);
  // Both axis numbers must index the factor array; otherwise the record is rejected.
  if (a1 >= factors.size() || a2 >= factors.size()) return false;
  const double fx = factors[a1], fy = factors[a2];
  if (fx == 0.0 || fy == 0.0) return false;  // the centre could not be brought back to user units
  // Points are scaled to pulses so that both axes share one unit; with a factor of 1000, an X of
  // 2.5 becomes 2500, and a centre X of 5000 pulses is stored back as 5.0.
  auto point = [&](size_t x, size_t y) { return ArcPoint{GetF64(info + x) * fx, GetF64(info + y) * fy}; };
  const ArcPoint start = point(kArcStartX, kArcStartY), end = point(kArcEndX, kArcEndY);
  const int direction = GetU16(info + kArcDirection);
  ArcPoint centre;
  switch (form) {
    case ArcForm::kThreePoints: {
      const ArcPoint third = point(kArcValue, kArcThirdY);
      if (!ArcCentre3P(start, end, third, centre)) return false;
      // Only the three-point form writes the direction at record byte 20; the angle and radius
      // rules copy it from info byte 10.
      PutU16(rec + kRecArcDirection, uint16_t(ArcDirection3P(start, third, end, centre)));
      break;
    }
    case ArcForm::kAngle:
      // The angle is used as read, with no factor applied.
      if (!ArcCentreFromAngle(direction, start, end, GetF64(info + kArcValue), centre)) return false;
      break;
    case ArcForm::kRadius: {
      const int choice = GetI16(info + kArcChoice);
      // The radius is brought to pulses with the first axis's factor only.
      if (!ArcCentreFromRadius(direction, choice, start, end, GetF64(info + kArcValue) * fx, centre))
        return false;
      break;
    }
    case ArcForm::kNone:
      break;
  }
  PutF64(rec + kRecArcCentreX, centre.x / fx);
  PutF64(rec + kRecArcCentreY, centre.y / fy);
  return true;
}

// Shared by every thread of the process. Each name tried uses up one value, including attempts
// whose file already existed.
std::atomic<int> g_temporary_counter{0};

}  // namespace

// The record is built in a local copy, so `out` is left untouched when any step fails.
bool ConvertInfoRecord(const uint8_t* info, const DistanceFactors& factors, InstructionRecord& out) {
  const int32_t kind = GetI32(info);
  // Read as signed so that a negative kind is rejected instead of wrapping to a large index.
  if (kind < 0 || kind >= kInfoKindCount) return false;
  const KindRule& rule = KindRules()[size_t(kind)];
  InstructionRecord rec(rule.type);
  for (const FieldMap& f : rule.fields) ApplyField(f, info, rec.Bytes().data());
  if (!ApplyArc(rule.arc, info, factors, rec.Bytes().data())) return false;
  out = rec;
  return true;
}

std::string NextTemporaryProgramName(const std::string& install_folder) {
  // The process id keeps builds of other processes apart, the counter builds of this one; the file
  // is claimed at once, so no other build (nor a user's program of that name) can be taken for it.
  for (;;) {
    const std::string name =
        kTemporaryProgramPrefix + std::to_string(getpid()) + "_" + std::to_string(g_temporary_counter++) + "__";
    const int fd = open(ProgramPath(install_folder, name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) return name;  // the write that follows fails on its own terms
  }
}

bool IsTemporaryProgramName(const std::string& name) {
  // rfind with position 0 tests for a prefix. IsSafeFileName is also required because the name is
  // joined into a path for deletion.
  return name.rfind(kTemporaryProgramPrefix, 0) == 0 && IsSafeFileName(name);
}

ExtensionStatus ExpandExtensionData(const std::string& install_folder, const ExtensionData* data,
                                    const DistanceFactors& factors, int32_t model, std::string& temp_program) {
  // Returns before any file is claimed.
  if (!data) return ExtensionStatus::kNotFound;
  std::vector<InstructionRecord> records(data->bodies.size());
  // Every record is converted before a name is claimed, so a parse error leaves no empty program
  // file behind.
  for (size_t i = 0; i < data->bodies.size(); ++i) {
    if (!ConvertInfoRecord(data->bodies[i].data(), factors, records[i])) return ExtensionStatus::kParseError;
  }
  const std::string name = NextTemporaryProgramName(install_folder);
  // A program the build cannot write must not be reported as made.
  if (WriteProgram(install_folder, name, model, records, nullptr) != ProgramWriteResult::kOk) {
    // Removes the empty file that NextTemporaryProgramName created.
    RemoveFile(ProgramPath(install_folder, name));
    return ExtensionStatus::kUnsupported;
  }
  // `temp_program` is assigned only on success.
  temp_program = name;
  return ExtensionStatus::kOk;
}

ExtensionStatus SavedProgramExpander::Expand(const ProgramData& program, size_t line, int32_t target_model,
                                             std::string& temp_program) {
  const ExtensionData* data = nullptr;
  // The first entry for the line wins; entries with a negative line never match; no match leaves
  // `data` null, which gives kNotFound.
  for (const ExtensionEntry& e : program.chunks.extensions) {
    if (e.line >= 0 && size_t(e.line) == line) {
      data = &e.data;
      break;
    }
  }
  return ExpandExtensionData(install_folder_, data, factors_, target_model, temp_program);
}

void SavedProgramExpander::DeleteTemporary(const std::string& temp_program) {
  // A name without the temporary prefix, or one that is not a plain file name, deletes nothing.
  if (IsTemporaryProgramName(temp_program)) RemoveFile(ProgramPath(install_folder_, temp_program));
}

DistanceFactors DistanceFactorsOf(const FactorySettings& fs) {
  DistanceFactors factors{};
  // One factor per axis, taken from each axis's distF.
  for (size_t k = 0; k < factors.size(); ++k) factors[k] = fs.usua.axis[k].distF;
  return factors;
}

}  // namespace zel
