#pragma once
// The 24-byte header at the start of every binary file in the suite's own format:
// {magic 'Q','V','X',0; i32 format; i32 minor (written 1); i32 reserved (0); i32 record size;
// i32 record count}, followed by record size x record count bytes of payload.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

inline constexpr size_t kQvxHeaderSize = 24;
inline constexpr size_t kQvxFormatOffset = 4;
inline constexpr size_t kQvxMinorOffset = 8;
inline constexpr size_t kQvxReservedOffset = 12;
inline constexpr size_t kQvxRecordSizeOffset = 16;
inline constexpr size_t kQvxRecordCountOffset = 20;

// Format numbers of the files.
inline constexpr int32_t kQvxFormatDisplayTexts = 3;
inline constexpr int32_t kQvxFormatProgram = 5;
inline constexpr int32_t kQvxFormatBuildBlock = 11;
inline constexpr int32_t kQvxFormatPackage = 12;

struct QvxHeader {
  int32_t format = 0;
  int32_t minor = 1;
  int32_t reserved = 0;
  int32_t record_size = 0;
  int32_t record_count = 0;
};

// Appends the 24 header bytes.
void WriteQvxHeader(std::vector<uint8_t>& out, const QvxHeader& header);
// Reads the fields; false when fewer than 24 bytes are given or bytes 0..2 are not 'Q','V','X'
// (byte 3 is not examined).
bool ReadQvxHeader(const uint8_t* data, size_t size, QvxHeader& header);
// A reader accepts a header of its own format whose minor number is below 2.
bool QvxHeaderAccepted(const QvxHeader& header, int32_t expected_format);

}  // namespace zel
