/*
 * Decodes a built package for inspection. ReadPackageParts validates the package header and the
 * part bounds before slicing, and then one reader per part decodes that part. PartPayload checks a
 * part's QVX header and returns a ByteReader over the bytes that follow it. The program table and
 * system block readers instead read fixed offsets after the header. The three part readers reset
 * their output first, so a cut-short result keeps only what came before the cut.
 */
#include "compile/package_reader.h"

#include "compile/system_block.h"
#include "core/qvx_header.h"
#include "platform/bytes.h"

namespace zel {

namespace {

// The payload of one part file after its header (record size x record count bytes).
bool PartPayload(const std::vector<uint8_t>& part, QvxHeader& header, ByteReader& payload) {
  // Rejects a part too short for a header, one whose header does not parse, and one announcing a
  // negative record size or count. The announced counts are not compared with the bytes actually
  // present.
  if (part.size() < kQvxHeaderSize || !ReadQvxHeader(part.data(), part.size(), header) || header.record_size < 0 ||
      header.record_count < 0)
    return false;
  payload = ByteReader(part.data() + kQvxHeaderSize, part.size() - kQvxHeaderSize);
  return true;
}

}  // namespace

bool ReadPackageParts(const std::vector<uint8_t>& file, PackageParts& parts) {
  // The header must be read and the parts checked against the file size before SlicePackage runs,
  // because slicing takes its positions from that header.
  if (ReadPackageHeader(file, parts.header) != kSplitOk || !PackagePartsFit(parts.header, file.size())) return false;
  SlicePackage(file, parts.header, parts);
  return true;
}

size_t PartPayloadSize(const std::vector<uint8_t>& part) {
  QvxHeader header;
  ByteReader payload(nullptr, 0);
  // Returns the size the header announces, not the bytes present. A header of 8-byte records with
  // count 85 gives 680 even when the part is shorter.
  return PartPayload(part, header, payload) ? size_t(header.record_size) * size_t(header.record_count) : 0;
}

PartReadResult ReadParameterItems(const std::vector<uint8_t>& part, int32_t& announced,
                                  std::vector<ParameterItem>& items) {
  items.clear();
  announced = 0;
  QvxHeader header;
  ByteReader reader(nullptr, 0);
  if (!PartPayload(part, header, reader)) return PartReadResult::kDamaged;
  announced = header.record_count;
  // Reads as many items as the header announces. A short part stops at the first incomplete item
  // and keeps the items before it.
  for (int32_t i = 0; i < header.record_count; ++i) {
    ParameterItem item;
    item.axis = reader.U8();
    item.width = reader.U8();
    item.address = reader.U16();
    item.value = reader.I32();
    if (!reader.Ok()) return PartReadResult::kEntriesCutShort;
    items.push_back(item);
  }
  return PartReadResult::kOk;
}

PartReadResult ReadProgramTablePart(const std::vector<uint8_t>& part, ProgramTableRead& table) {
  table = ProgramTableRead{};
  // Requires 88 bytes after the header, the fixed size of a table with no programs or variables,
  // so every fixed-offset read below stays inside the part.
  if (part.size() < kQvxHeaderSize + kTableProgramsOffset + 4) return PartReadResult::kDamaged;
  const uint8_t* block = part.data() + kQvxHeaderSize;
  const size_t block_size = part.size() - kQvxHeaderSize;
  table.tag = GetU32(block + kTableTagOffset);
  table.build_time = GetU32(block + kTableTimeOffset);
  table.block_size = GetU16(block + kTableSizeOffset);
  table.program_count = GetU16(block + kTableProgramCountOffset);
  table.variable_count = GetU32(block + kTableVariableCountOffset);
  for (size_t i = 0; i < table.threads.size(); ++i) table.threads[i] = GetU32(block + kTableThreadsOffset + 4 * i);
  // Entries are read in the writer's order: code size, ID, code offset, instruction count.
  ByteReader entries(block + kTableProgramsOffset, block_size - kTableProgramsOffset);
  for (unsigned i = 0; i < table.program_count; ++i) {
    ProgramTableEntryRead entry;
    entry.code_size = entries.U32();
    entry.id = entries.U32();
    entry.code_offset = entries.U32();
    entry.instruction_count = entries.U32();
    if (!entries.Ok()) return PartReadResult::kEntriesCutShort;
    table.programs.push_back(entry);
  }
  const uint32_t variable_offset = GetU32(block + kTableVariableTableOffset);
  // The variable table offset comes from the block itself, so it is bounded by the block size
  // before use.
  if (variable_offset > block_size) return PartReadResult::kVariablesOutside;
  ByteReader variables(block + variable_offset, block_size - variable_offset);
  for (uint32_t i = 0; i < table.variable_count; ++i) {
    VariableInitValue value;
    value.id = variables.I32();
    // Each 16-byte variable entry has 4 unused bytes between the 32-bit ID and the 64-bit value.
    variables.Skip(4);
    value.value = variables.F64();
    if (!variables.Ok()) return PartReadResult::kVariablesCutShort;
    table.variables.push_back(value);
  }
  return PartReadResult::kOk;
}

PartReadResult ReadSystemBlockPart(const std::vector<uint8_t>& part, SystemBlockRead& read) {
  namespace offset = system_block_offset;
  read = SystemBlockRead{};
  QvxHeader header;
  ByteReader payload(nullptr, 0);
  // Both the fixed system block size and a valid header are required, so every fixed-offset read
  // below lies within the part.
  if (part.size() < kQvxHeaderSize + kSystemBlockSize || !PartPayload(part, header, payload))
    return PartReadResult::kDamaged;
  const uint8_t* block = part.data() + kQvxHeaderSize;
  read.tag = GetU32(block + offset::kTag);
  read.block_size = GetU32(block + offset::kBlockSize);
  read.build_time = GetU32(block + offset::kBuildTime);
  read.inter_accel = GetF64(block + offset::kInterAccel);
  read.inter_vel1 = GetF64(block + offset::kInterVel1);
  read.inter_vel2 = GetF64(block + offset::kInterVel2);
  for (size_t axis = 0; axis < read.axes.size(); ++axis) {
    read.axes[axis].controller_axis = GetU16(block + offset::kAxisMap + 2 * axis);
    read.axes[axis].distance_factor = GetF64(block + offset::kDistanceFactor + 8 * axis);
    read.axes[axis].time_factor = GetF64(block + offset::kTimeFactor + 8 * axis);
  }
  return PartReadResult::kOk;
}

}  // namespace zel
