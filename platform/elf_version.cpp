/*
 * Finds the suite's version note in an ELF image by reading only the ranges it needs through a
 * RangeReader, so one parser serves both a file read with pread and bytes already in memory. Parse
 * checks the identification bytes, picks the 32- or 64-bit layout table, then walks the section
 * headers and, failing those, the program headers. ReadNotes bounds-checks the area of each
 * note-typed entry and reads it whole; FindInNotes then scans it. The first note whose type, name
 * and 16-byte descriptor all match wins, and any bounds failure ends that area with false.
 */
#include "platform/elf_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/bytes.h"

namespace zel {

namespace {

// Reads `size` bytes at `offset`; false when they are not all there.
using RangeReader = std::function<bool(uint64_t offset, size_t size, uint8_t* out)>;

constexpr uint32_t kNoteType = 0x5a454c31u;
constexpr char kNoteName[] = "zelworks";  // with its terminator: name size 9
constexpr size_t kMaxNoteArea = size_t(1) << 20;
constexpr uint32_t kSectionNote = 7;  // SHT_NOTE
constexpr uint32_t kSegmentNote = 4;  // PT_NOTE

// ELF identification and header offsets (32-bit class / 64-bit class).
constexpr size_t kIdentClass = 4, kIdentData = 5, kIdentSize = 16;
constexpr uint8_t kClass32 = 1, kClass64 = 2, kDataLittle = 1;

// Byte offsets of the header fields and entry fields that a parse reads, one table per ELF class;
// `wide` says whether address-sized fields are 8 bytes. The *_min values are the smallest entry
// sizes accepted, and each one covers every entry field that is read, so reads never pass the end
// of an entry.
struct HeaderLayout {
  size_t header_size, phoff, shoff, phentsize, phnum, shentsize, shnum;
  // Entry layouts: type, offset, size and alignment of a section / program header.
  size_t sh_type, sh_offset, sh_size, sh_align, sh_min;
  size_t ph_type, ph_offset, ph_size, ph_align, ph_min;
  bool wide;
};
constexpr HeaderLayout kElf32{52, 28, 32, 42, 44, 46, 48, 4, 16, 20, 32, 40, 0, 4, 16, 28, 32, false};
constexpr HeaderLayout kElf64{64, 32, 40, 54, 56, 58, 60, 4, 24, 32, 48, 64, 0, 8, 32, 48, 56, true};

// Reads an address- or size-sized field: 8 bytes in a 64-bit file, 4 in a 32-bit one.
uint64_t Word(const uint8_t* p, bool wide) { return wide ? GetU64(p) : GetU32(p); }

// Rounds up to a multiple of align: the 9-byte name pads to 12 at alignment 4 and to 16 at
// alignment 8.
size_t Pad(size_t n, size_t align) { return (n + align - 1) / align * align; }

// Scans one note area for the version note.
bool FindInNotes(const std::vector<uint8_t>& area, size_t align, FourPartVersion& version) {
  size_t pos = 0;
  // Each note is a 12-byte head (name size, descriptor size, type), followed by the name and the
  // descriptor, each padded to the alignment; fewer than 12 bytes left ends the scan.
  while (area.size() - pos >= 12) {
    uint32_t name_size = GetU32(&area[pos]);
    uint32_t desc_size = GetU32(&area[pos + 4]);
    uint32_t type = GetU32(&area[pos + 8]);
    pos += 12;
    if (name_size > area.size() - pos) return false;
    size_t name_at = pos;
    pos += Pad(name_size, align);
    // Checked after padding the name, so a descriptor that runs past the area ends the scan
    // instead of being read outside it.
    if (pos > area.size() || desc_size > area.size() - pos) return false;
    size_t desc_at = pos;
    pos += Pad(desc_size, align);
    // A note with another type, name or descriptor size is skipped rather than treated as damage.
    if (type == kNoteType && name_size == sizeof kNoteName &&
        std::memcmp(&area[name_at], kNoteName, sizeof kNoteName) == 0 && desc_size == 16) {
      for (size_t i = 0; i < 4; ++i) {
        uint32_t v = GetU32(&area[desc_at + 4 * i]);
        if (v > 0xFFFF) return false;  // each part of the version is 16 bits
        version.part[i] = uint16_t(v);
      }
      return true;
    }
    // The last note's padding may reach past the area; stopping here keeps the loop's subtraction
    // from wrapping around.
    if (pos > area.size()) return false;
  }
  return false;
}

bool ReadNotes(const RangeReader& read, uint64_t file_size, uint64_t offset, uint64_t size,
               uint64_t align_field, FourPartVersion& version) {
  // Checked before anything is allocated: a damaged header must not cost a megabyte per section.
  if (size < 12 || size > kMaxNoteArea || offset > file_size || size > file_size - offset) return false;
  std::vector<uint8_t> area(size_t(size), 0);
  if (!read(offset, area.size(), area.data())) return false;
  // Only an alignment field of 8 gives 8-byte padding; 0, 1, 4 or any other value is scanned at 4.
  return FindInNotes(area, align_field == 8 ? 8 : 4, version);
}

bool Parse(const RangeReader& read, uint64_t file_size, FourPartVersion& version) {
  uint8_t header[64] = {};
  // The 16 identification bytes decide the class, and so whether 52 or 64 header bytes are read
  // next.
  if (!read(0, kIdentSize, header)) return false;
  // Big-endian files are refused, since every field is read little-endian.
  if (std::memcmp(header, "\x7f" "ELF", 4) != 0 || header[kIdentData] != kDataLittle) return false;
  const HeaderLayout* l = header[kIdentClass] == kClass32   ? &kElf32
                          : header[kIdentClass] == kClass64 ? &kElf64
                                                            : nullptr;
  if (!l || !read(0, l->header_size, header)) return false;

  // Section headers name every note section, also the ones no segment loads.
  uint64_t shoff = Word(header + l->shoff, l->wide);
  size_t shentsize = GetU16(header + l->shentsize);
  uint64_t shnum = GetU16(header + l->shnum);
  if (shoff != 0 && shentsize >= l->sh_min) {
    std::vector<uint8_t> entry(shentsize);
    // When shnum is zero, the size field of entry 0 holds the section count; if that entry cannot
    // be read, the count stays zero and no section is scanned.
    if (shnum == 0 && read(shoff, shentsize, entry.data()))  // many sections: the count is in entry 0
      shnum = Word(&entry[l->sh_size], l->wide);
    // At most 65536 entries are tried, so a damaged count cannot make the loop run long; a read
    // past the file's end stops it.
    for (uint64_t i = 0; i < shnum && i < 0x10000; ++i) {
      if (!read(shoff + i * shentsize, shentsize, entry.data())) break;
      if (GetU32(&entry[l->sh_type]) != kSectionNote) continue;
      if (ReadNotes(read, file_size, Word(&entry[l->sh_offset], l->wide), Word(&entry[l->sh_size], l->wide),
                    Word(&entry[l->sh_align], l->wide), version))
        return true;
    }
  }
  // A file without section headers still has its note segments.
  uint64_t phoff = Word(header + l->phoff, l->wide);
  size_t phentsize = GetU16(header + l->phentsize);
  size_t phnum = GetU16(header + l->phnum);
  if (phoff != 0 && phentsize >= l->ph_min) {
    std::vector<uint8_t> entry(phentsize);
    for (size_t i = 0; i < phnum; ++i) {
      if (!read(phoff + i * phentsize, phentsize, entry.data())) break;
      if (GetU32(&entry[l->ph_type]) != kSegmentNote) continue;
      if (ReadNotes(read, file_size, Word(&entry[l->ph_offset], l->wide), Word(&entry[l->ph_size], l->wide),
                    Word(&entry[l->ph_align], l->wide), version))
        return true;
    }
  }
  return false;
}

}  // namespace

bool ParseElfVersion(const uint8_t* data, size_t size, FourPartVersion& version) {
  return Parse(
      [data, size](uint64_t offset, size_t n, uint8_t* out) {
        // Refuses ranges past the image end, and is written so that offset plus n cannot overflow.
        if (offset > size || n > size - offset) return false;
        if (n) std::memcpy(out, data + offset, n);
        return true;
      },
      size, version);
}

bool ReadElfVersion(const std::string& path, FourPartVersion& version) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = false;
  // Only regular files are parsed; fstat's size bounds every range that is read.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    uint64_t file_size = uint64_t(st.st_size);
    ok = Parse(
        [fd, file_size](uint64_t offset, size_t n, uint8_t* out) {
          if (offset > file_size || n > file_size - offset) return false;
          size_t got = 0;
          while (got < n) {
            // pread keeps no file position, so ranges can be read in any order; the loop covers
            // short reads and retries on EINTR.
            ssize_t r = pread(fd, out + got, n - got, off_t(offset + got));
            if (r < 0 && errno == EINTR) continue;
            // A zero return, such as a file that shrank after fstat, fails the read.
            if (r <= 0) return false;
            got += size_t(r);
          }
          return true;
        },
        file_size, version);
  }
  close(fd);
  return ok;
}

}  // namespace zel
