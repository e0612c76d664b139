/*
 * Writes and reads the 24-byte QVX header field by field with the byte helpers, and decides
 * whether a reader takes a header. The magic and the five 32-bit fields sit at the fixed offsets
 * the header constants give.
 */
#include "core/qvx_header.h"

#include "platform/bytes.h"

namespace zel {

void WriteQvxHeader(std::vector<uint8_t>& out, const QvxHeader& header) {
  ByteWriter w(out);
  w.Bytes("QVX", 4);  // the three letters and a zero byte
  w.I32(header.format);
  w.I32(header.minor);
  w.I32(header.reserved);
  w.I32(header.record_size);
  w.I32(header.record_count);
}

bool ReadQvxHeader(const uint8_t* data, size_t size, QvxHeader& header) {
  // Only the three magic letters are tested; the fields are read as they stand, with no check on
  // their values.
  if (size < kQvxHeaderSize || data[0] != 'Q' || data[1] != 'V' || data[2] != 'X') return false;
  header.format = GetI32(data + kQvxFormatOffset);
  header.minor = GetI32(data + kQvxMinorOffset);
  header.reserved = GetI32(data + kQvxReservedOffset);
  header.record_size = GetI32(data + kQvxRecordSizeOffset);
  header.record_count = GetI32(data + kQvxRecordCountOffset);
  return true;
}

bool QvxHeaderAccepted(const QvxHeader& header, int32_t expected_format) {
  // Minor numbers 0 and 1 both pass, so files written with minor 1 are read.
  return header.format == expected_format && header.minor < 2;
}

}  // namespace zel
