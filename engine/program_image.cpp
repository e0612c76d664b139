/*
 * Parses a program image into its programs, each split into instructions, plus the thread table
 * and a list of variables. The data may begin with a QVX header, which is skipped; every offset in
 * the table block is relative to the block's start. Any size, offset or count that does not fit
 * the bytes ends the parse with an error result, and the image may be left partly filled.
 */
#include "engine/program_image.h"

#include "compile/opcode_layout.h"
#include "compile/program_table.h"
#include "core/qvx_header.h"
#include "platform/bytes.h"

namespace zel {

namespace {

// Fields of one program entry of the table block.
constexpr size_t kEntryCodeSize = 0;
constexpr size_t kEntryId = 4;
constexpr size_t kEntryCodeOffset = 8;
constexpr size_t kEntryInstructionCount = 12;

// Walks the code using each instruction header's size field. A size must be at least the header
// size, a multiple of 4, and within the remaining code. For 24 bytes with sizes 8 and 16, the
// starts are {0, 8}. The number of starts must equal the entry's count.
bool SplitInstructions(ImageProgram& program, uint32_t expected_count, ImageResult& result) {
  const std::vector<uint8_t>& code = program.code;
  program.starts.reserve(expected_count);
  size_t at = 0;
  while (at < code.size()) {
    if (code.size() - at < kOpHeaderSize) {
      result = ImageResult::kBadInstruction;
      return false;
    }
    const size_t size = GetU16(code.data() + at + kOpSizeOffset);
    if (size < kOpHeaderSize || size % 4 != 0 || size > code.size() - at) {
      result = ImageResult::kBadInstruction;
      return false;
    }
    program.starts.push_back(uint32_t(at));
    at += size;
  }
  if (program.starts.size() != expected_count) {
    result = ImageResult::kCountMismatch;
    return false;
  }
  return true;
}

}  // namespace

// Linear search that returns the first program with this id, or -1.
int ProgramImageData::IndexOf(uint32_t id) const {
  for (size_t i = 0; i < programs.size(); ++i) {
    if (programs[i].id == id) return int(i);
  }
  return -1;
}

ImageResult ParseProgramImage(const std::vector<uint8_t>& bytes, ProgramImageData& image) {
  image = ProgramImageData{};
  size_t base = 0;
  QvxHeader header;
  // Without a readable header, the table block starts at byte 0.
  if (ReadQvxHeader(bytes.data(), bytes.size(), header)) base = kQvxHeaderSize;
  if (bytes.size() < base + kTableProgramsOffset + 4) return ImageResult::kTooShort;
  const uint8_t* block = bytes.data() + base;
  const size_t available = bytes.size() - base;
  if (GetU32(block + kTableTagOffset) != kProgramTableTag) return ImageResult::kBadTag;
  const size_t n = GetU16(block + kTableProgramCountOffset);
  const size_t variable_table = GetU32(block + kTableVariableTableOffset);
  const size_t v = GetU32(block + kTableVariableCountOffset);
  if (kTableProgramsOffset + kTableProgramEntrySize * n > available) return ImageResult::kTooShort;
  // The count is checked by division, so a large count cannot wrap the product.
  if (variable_table > available || v > (available - variable_table) / kTableVariableEntrySize) {
    return ImageResult::kTooShort;
  }
  for (size_t i = 0; i < image.threads.size(); ++i) image.threads[i] = GetU32(block + kTableThreadsOffset + 4 * i);

  ImageResult result = ImageResult::kOk;
  image.programs.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* e = block + kTableProgramsOffset + kTableProgramEntrySize * i;
    const size_t size = GetU32(e + kEntryCodeSize);
    const size_t offset = GetU32(e + kEntryCodeOffset);
    // The code range is checked against the block before it is copied.
    if (offset > available || size > available - offset) return ImageResult::kBadProgramEntry;
    ImageProgram& program = image.programs[i];
    program.id = GetU32(e + kEntryId);
    program.code.assign(block + offset, block + offset + size);
    if (!SplitInstructions(program, GetU32(e + kEntryInstructionCount), result)) return result;
  }
  for (size_t i = 0; i < v; ++i) {
    const uint8_t* e = block + variable_table + kTableVariableEntrySize * i;
    // Each entry holds a 32-bit integer at offset 0 and a double at offset 8.
    image.variables.push_back({GetI32(e), GetF64(e + 8)});
  }
  return ImageResult::kOk;
}

}  // namespace zel
