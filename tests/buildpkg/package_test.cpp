// Package writer and splitter, and the readers of the three intermediate build files. Expected bytes
// are written out by hand from the package and QVX header layouts.
#include "compile/package.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "temp_install.h"
#include "tests/support/package_checksum.h"

namespace zel {
namespace {

using test::Flipped;

// Appends v in little-endian order, lowest byte first; for example 0x0803 becomes 03 08 00 00,
// which is how the model appears in the expected header below.
void Le32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Builds the 24-byte header that every test here treats as the start of a file: the four magic
// bytes, then five little-endian 32-bit fields (format, minor, a zero field, record size, record
// count). Payloads are always compared from offset 24.
std::vector<uint8_t> QvxHeader(int32_t format, int32_t minor, int32_t record_size, int32_t count) {
  std::vector<uint8_t> h = {'Q', 'V', 'X', 0};
  Le32(h, uint32_t(format));
  Le32(h, uint32_t(minor));
  Le32(h, 0);
  Le32(h, uint32_t(record_size));
  Le32(h, uint32_t(count));
  return h;
}

// Byte i is seed + 7*i, wrapping at 256, so each part is non-constant and parts made from
// different seeds differ; a slice taken from the wrong offset or the wrong part then fails to
// compare. For example, Filled(3, 1) is 1, 8, 15.
std::vector<uint8_t> Filled(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
  return v;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// A package laid out by hand; sizes and count can be made to lie.
struct PackageSpec {
  // The defaults describe a well-formed package: format 12, minor 1, a model the split tests
  // expect, and a version whose major 2 and minor 3 the firmware cases are measured against.
  int32_t format = 12, minor = 1;
  int32_t model = 0x0803;
  uint32_t version = 0x02031909;
  std::vector<uint8_t> parts[3] = {Filled(20, 1), Filled(30, 2), Filled(40, 3)};
  // The sizes match the parts' lengths, and count is their sum, 20 + 30 + 40 = 90. Each damage
  // case changes only one or two of these fields, so only that mismatch is under test.
  int32_t sizes[3] = {20, 30, 40};
  int32_t count = 90;
  // The cut is applied after everything has been appended. The layout is 44 bytes of header and
  // fields, then 90 bytes of parts, 134 bytes in all. A cut of 1 drops the program part's last
  // byte, and a cut of 96 leaves 38 bytes, which ends 2 bytes into the second size field.
  size_t cut = 0;  // bytes removed from the end
};

std::vector<uint8_t> MakePackage(const PackageSpec& s) {
  // The record size is fixed at 1, so count is meant as the byte total of the three parts. No
  // checksum trailer is added, which is why these packages are reported as kAbsent, like an old
  // package.
  std::vector<uint8_t> p = QvxHeader(s.format, s.minor, 1, s.count);
  Le32(p, uint32_t(s.model));
  Le32(p, s.version);
  for (int32_t size : s.sizes) Le32(p, uint32_t(size));
  for (const auto& part : s.parts) Append(p, part);
  // If cut is larger than the package size, the subtraction wraps around; every case here keeps
  // cut well below 134.
  p.resize(p.size() - s.cut);
  return p;
}

class PackageTest : public TempInstallTest {
 protected:
  // Splits the package file at `relative` for a controller of firmware `firmware_`.
  int Split(const std::string& relative, uint32_t expected_model) {
    std::vector<uint8_t> file;
    const int read = ReadPackageFile(Path(relative), file);
    // A read failure code is returned as it is, without splitting, so a missing file reaches the
    // test as kSplitCannotOpen.
    return read != kSplitOk ? read : SplitPackage(file, expected_model, firmware_, parts_);
  }
  PartFiles parts_;
  // Major 2, minor 3, which is exactly the lowest firmware the default package version 0x02031909
  // is accepted on (see the cases in SplitChecksModelAndFirmwareVersion).
  uint32_t firmware_ = 0x02030000;
};

std::vector<uint8_t> JoinedPackage(uint32_t model) {
  std::vector<uint8_t> pkg;
  // EXPECT_TRUE only records a failed join; the caller still gets pkg and checks its contents
  // itself.
  EXPECT_TRUE(JoinPackage(Filled(100, 0x10), Filled(9896, 0x20), Filled(1000, 0x30), model, pkg));
  return pkg;
}

TEST_F(PackageTest, JoinPutsTheThreePartsBehindTheHeaderAndTheChecksumLast) {
  const std::vector<uint8_t> pkg = JoinedPackage(0x0803);
  // 44 + 100 + 9896 + 1000 = 11040, then the 40-byte checksum trailer
  ASSERT_EQ(pkg.size(), 11040u + 40u);
  const std::vector<uint8_t> head = {
      'Q', 'V', 'X', 0,                // magic
      0x0C, 0, 0, 0,                   // format 12
      0x01, 0, 0, 0,                   // minor 1
      0, 0, 0, 0,                      // reserved
      0x01, 0, 0, 0,                   // record size 1
      0xF4, 0x2A, 0, 0,                // record count 100 + 9896 + 1000 = 10996 = 0x2AF4
      0x03, 0x08, 0, 0,                // model 0x0803
      0x09, 0x19, 0x03, 0x02,          // version 0x02031909
      0x64, 0, 0, 0,                   // P = 100
      0xA8, 0x26, 0, 0,                // S = 9896 = 0x26A8
      0xE8, 0x03, 0, 0,                // B = 1000 = 0x03E8
  };
  // The slices start at 44, 144 (44 + 100), 10040 (144 + 9896) and 11040 (10040 + 1000), so the
  // three parts lie back to back with no padding between them.
  EXPECT_EQ(std::vector<uint8_t>(pkg.begin(), pkg.begin() + 44), head);
  EXPECT_EQ(std::vector<uint8_t>(pkg.begin() + 44, pkg.begin() + 144), Filled(100, 0x10));
  EXPECT_EQ(std::vector<uint8_t>(pkg.begin() + 144, pkg.begin() + 10040), Filled(9896, 0x20));
  EXPECT_EQ(std::vector<uint8_t>(pkg.begin() + 10040, pkg.begin() + 11040), Filled(1000, 0x30));
  // SHA-256 of the 11040 bytes before the trailer, computed apart with Python's hashlib.
  const std::vector<uint8_t> trailer = {
      'Z', 'S', 'U', 'M', 0x20, 0x2B, 0, 0,  // covered length 11040 = 0x2B20
      0x78, 0x01, 0x3D, 0xB8, 0xC6, 0x54, 0x34, 0xC0, 0x92, 0xD7, 0x8C, 0xFB, 0x24, 0xD8, 0x35, 0x11,
      0x55, 0xA7, 0xC5, 0x62, 0x73, 0x05, 0x59, 0x4F, 0x52, 0x24, 0x8A, 0xEC, 0xCC, 0x5B, 0x78, 0xD8,
  };
  // The trailer is 40 bytes: the 4-byte tag, a 32-bit covered length, and a 32-byte digest.
  EXPECT_EQ(std::vector<uint8_t>(pkg.begin() + 11040, pkg.end()), trailer);
  EXPECT_EQ(CheckPackageChecksum(pkg), PackageChecksum::kIntact);
}

TEST_F(PackageTest, ChecksumFindsDamageAnywhereAndTellsOldPackagesApart) {
  const std::vector<uint8_t> pkg = JoinedPackage(0x0803);
  // An old package with one byte past its parts is expected to be kDamaged, not kAbsent, so bytes
  // after the parts are not ignored.
  std::vector<uint8_t> longer = MakePackage(PackageSpec{});
  longer.push_back(0);
  std::vector<uint8_t> one_bit = pkg;
  // Flips a single bit, the smallest change, to show the check does not depend on whole bytes
  // changing.
  one_bit[5000] ^= 0x01;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    PackageChecksum expected;
  } cases[] = {
      {"as built", pkg, PackageChecksum::kIntact},
      {"parameter part", Flipped(pkg, 44 + 10), PackageChecksum::kDamaged},
      {"system part", Flipped(pkg, 144 + 4000), PackageChecksum::kDamaged},
      {"program part", Flipped(pkg, 10040 + 900), PackageChecksum::kDamaged},
      {"one bit of the system part", one_bit, PackageChecksum::kDamaged},
      {"header: model and sizes", Flipped(pkg, 24, 20), PackageChecksum::kDamaged},
      {"header: QVX magic", Flipped(pkg, 0, 4), PackageChecksum::kDamaged},
      {"the digest", Flipped(pkg, 11040 + 8, 32), PackageChecksum::kDamaged},
      {"the trailer's tag", Flipped(pkg, 11040, 4), PackageChecksum::kDamaged},
      {"the trailer's length", Flipped(pkg, 11044, 4), PackageChecksum::kDamaged},
      {"last bytes of the program part and the whole trailer", Flipped(pkg, 11040 - 8), PackageChecksum::kDamaged},
      {"trailer cut short", std::vector<uint8_t>(pkg.begin(), pkg.end() - 1), PackageChecksum::kDamaged},
      {"old package", MakePackage(PackageSpec{}), PackageChecksum::kAbsent},
      {"old package with a byte past its parts", longer, PackageChecksum::kDamaged},
      {"no package at all", {'Q', 'V', 'X'}, PackageChecksum::kAbsent},
  };
  // The case name is printed with a failure because the checksum result alone does not say which
  // case failed.
  for (const Case& c : cases) EXPECT_EQ(CheckPackageChecksum(c.file), c.expected) << c.what;
}

TEST_F(PackageTest, SplitRefusesADamagedPackageBeforeAnyOtherCheckAndTakesAnOldOne) {
  // Flipped in the model field: damage, not another model.
  for (size_t at : {size_t(24), size_t(44), size_t(5000), size_t(11000)}) {
    PartFiles parts;
    PackageChecksum checksum = PackageChecksum::kIntact;
    // Even a flip in the model field is reported as kSplitDamaged, not as another model, so the
    // checksum is checked before the model is compared. The optional out-parameter gives the
    // checksum verdict.
    EXPECT_EQ(SplitPackage(Flipped(JoinedPackage(0x0803), at), 0x0803, firmware_, parts, &checksum), kSplitDamaged)
        << at;
    EXPECT_EQ(checksum, PackageChecksum::kDamaged);
    // A refused package leaves the parts empty, so a caller never receives slices from damaged
    // bytes.
    EXPECT_TRUE(parts.parameter_file.empty() && parts.program_file.empty()) << at;
  }
  PartFiles parts;
  PackageChecksum checksum = PackageChecksum::kIntact;
  // A package without a trailer is still split; only the checksum verdict reports kAbsent.
  EXPECT_EQ(SplitPackage(MakePackage(PackageSpec{}), 0x0803, firmware_, parts, &checksum), kSplitOk);
  EXPECT_EQ(checksum, PackageChecksum::kAbsent);
  EXPECT_EQ(parts.program_file, Filled(40, 3));
  // The same parts object is reused, and its program file is replaced with the new package's third
  // part, not appended to.
  EXPECT_EQ(SplitPackage(JoinedPackage(0x0803), 0x0803, firmware_, parts, &checksum), kSplitOk);
  EXPECT_EQ(checksum, PackageChecksum::kIntact);
  EXPECT_EQ(parts.program_file, Filled(1000, 0x30));
}

TEST(BlockFileTest, HeaderOfFormat11ThenThePayload) {
  // The expected file is a format 11, minor 1 header with record size 8 and count 2, followed by
  // the 16 payload bytes (8 × 2).
  const std::vector<uint8_t> file = BuildBlockFile(8, 2, Filled(16, 5));
  std::vector<uint8_t> expected = QvxHeader(11, 1, 8, 2);
  Append(expected, Filled(16, 5));
  EXPECT_EQ(file, expected);
}

// The results are raw codes: 0 for a split, 3 for another model, and 5 for firmware that does not
// suit the package's version.
TEST_F(PackageTest, SplitChecksModelAndFirmwareVersion) {
  struct Case {
    uint32_t firmware;
    uint32_t expected_model;
    int result;
  } cases[] = {
      {0x03030000, 0x0803, 5},  // major 3, package needs 2
      {0x02020000, 0x0803, 5},  // 2.2 is below the lowest minor 3
      {0x02031909, 0x0803, 0},  // 2.3
      {0x02040000, 0x0803, 0},  // 2.4
      {0x02FF0000, 0x0803, 0},
      {0, 0x0803, 5},           // not connected: no firmware
      {0x02030000, 0x0804, 3},  // another model
  };
  // One package, with version 0x02031909, serves every case; only firmware_, which Split reads on
  // each call, changes between cases.
  Put("build/p.zelExe", MakePackage(PackageSpec{}));
  for (const Case& c : cases) {
    firmware_ = c.firmware;
    EXPECT_EQ(Split("build/p.zelExe", c.expected_model), c.result)
        << std::hex << c.firmware << " " << c.expected_model;
  }
}

// The split works in memory: it gives the three slices and reads or writes nothing in "tmp", so a
// "tmp" that cannot be written, or that holds another build's files, changes nothing.
TEST_F(PackageTest, SplitGivesThePartsInMemoryAndLeavesTmpAlone) {
  Put("build/job.zelExe", JoinedPackage(0x0803));
  // A file already in tmp from another build must be left byte for byte as it was.
  Put("tmp/_tmp_.cfgp", Filled(7, 0x77));
  ASSERT_EQ(Split("build/job.zelExe", 0x0803), kSplitOk);
  EXPECT_EQ(parts_.parameter_file, Filled(100, 0x10));
  EXPECT_EQ(parts_.system_file, Filled(9896, 0x20));
  EXPECT_EQ(parts_.program_file, Filled(1000, 0x30));
  EXPECT_EQ(Get("tmp/_tmp_.cfgp"), Filled(7, 0x77));
  // No program file appears in tmp, because the split only returns the slices in memory.
  EXPECT_FALSE(PathExists(Path("tmp/_tmp_.bin")));
  EXPECT_EQ(Split("build/none.zelExe", 0x0803), kSplitCannotOpen);
}

// Codes: 2 for a bad format or sizes, 3 for another model, 4 for a count of 0. The paired cases
// fix the order: count is checked before model, and model before version.
TEST_F(PackageTest, SplitRefusesDamagedPackagesAndWritesNothing) {
  struct Case {
    const char* what;
    void (*damage)(PackageSpec&);
    int result;
  } cases[] = {
      {"format 11", [](PackageSpec& s) { s.format = 11; }, 2},
      {"minor 2", [](PackageSpec& s) { s.minor = 2; }, 2},
      {"count 0", [](PackageSpec& s) { s.count = 0; }, 4},
      {"count 0 is checked before the model", [](PackageSpec& s) { s.count = 0; s.model = 5; }, 4},
      {"model is checked before the version", [](PackageSpec& s) { s.model = 5; s.version = 0x03030000; }, 3},
      {"cut inside the program part", [](PackageSpec& s) { s.cut = 1; }, 2},
      {"cut inside the size fields", [](PackageSpec& s) { s.cut = 90 + 6; }, 2},
      {"negative parameter size", [](PackageSpec& s) { s.sizes[0] = -20; s.count = 50; }, 2},
      {"oversized program size", [](PackageSpec& s) { s.sizes[2] = 0x7FFFFFFF; s.count = 0x7FFFFFFF; }, 2},
      {"count larger than the parts", [](PackageSpec& s) { s.count = 91; }, 2},
      {"count smaller than the parts", [](PackageSpec& s) { s.count = 89; }, 2},
      {"sizes larger than the file", [](PackageSpec& s) { s.sizes[1] = 31; s.count = 91; }, 2},
  };
  // A program file already in tmp must survive every refused split unchanged.
  Put("tmp/_tmp_.bin", {7, 7});
  for (const Case& c : cases) {
    PackageSpec spec;
    c.damage(spec);
    Put("build/p.zelExe", MakePackage(spec));
    EXPECT_EQ(Split("build/p.zelExe", 0x0803), c.result) << c.what;
    EXPECT_FALSE(PathExists(Path("tmp/_tmp_.cfgp"))) << c.what;
    EXPECT_FALSE(PathExists(Path("tmp/_tmp_.cfgs"))) << c.what;
    EXPECT_EQ(Get("tmp/_tmp_.bin"), (std::vector<uint8_t>{7, 7})) << c.what;
  }
  EXPECT_EQ(Split("build/none.zelExe", 0x0803), kSplitCannotOpen);
  Put("build/short.zelExe", {'Q', 'V', 'X'});
  // Three bytes are too short for the 24-byte header, and that is reported as a bad format.
  EXPECT_EQ(Split("build/short.zelExe", 0x0803), kSplitBadFormat);
}

TEST_F(PackageTest, SplitAcceptsAnyFourthMagicByte) {
  std::vector<uint8_t> pkg = MakePackage(PackageSpec{});
  // Only the first three magic bytes are checked: changing the fourth still splits, while changing
  // the third is refused.
  pkg[3] = 'Z';
  Put("build/p.zelExe", pkg);
  EXPECT_EQ(Split("build/p.zelExe", 0x0803), kSplitOk);
  pkg[2] = 'Y';
  Put("build/p.zelExe", pkg);
  EXPECT_EQ(Split("build/p.zelExe", 0x0803), kSplitBadFormat);
}

// The payload taken is record size × count bytes after the 24-byte header. With 8 × 2 and 19
// payload bytes, 16 are taken and the 3 trailing bytes are ignored. Format must be 11, and minor 0
// or 1 is accepted but 2 is not.
TEST_F(PackageTest, ConfigReadersTakeRecordSizeTimesCount) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool ok;
    size_t length;
  };
  auto with = [](std::vector<uint8_t> head, size_t payload) {
    Append(head, Filled(payload, 9));
    return head;
  };
  const Case cases[] = {
      {"two items and trailing bytes", with(QvxHeader(11, 1, 8, 2), 19), true, 16},
      {"minor 0", with(QvxHeader(11, 0, 8, 1), 8), true, 8},
      {"format 12", with(QvxHeader(12, 1, 8, 2), 16), false, 0},
      {"minor 2", with(QvxHeader(11, 2, 8, 2), 16), false, 0},
      {"count 0", with(QvxHeader(11, 1, 8, 0), 16), false, 0},
      {"count says more than the file holds", with(QvxHeader(11, 1, 8, 3), 16), false, 0},
      {"negative record size", with(QvxHeader(11, 1, -8, 2), 16), false, 0},
      {"header cut short", std::vector<uint8_t>{'Q', 'V', 'X', 0, 11, 0}, false, 0},
  };
  for (const Case& c : cases) {
    // Starting with one stale byte shows that a failed parse leaves the payload empty and a
    // successful one replaces it.
    std::vector<uint8_t> payload = {1};
    EXPECT_EQ(ParseConfigPayload(c.file, payload), c.ok) << c.what;
    ASSERT_EQ(payload.size(), c.length) << c.what;
    if (c.ok) {
      EXPECT_EQ(payload, std::vector<uint8_t>(c.file.begin() + 24, c.file.begin() + 24 + c.length));
    }
  }
  std::vector<uint8_t> payload;
  // A large single-byte-record payload of 9872 records is taken whole.
  ASSERT_TRUE(ParseConfigPayload(with(QvxHeader(11, 1, 1, 9872), 9872), payload));
  EXPECT_EQ(payload.size(), 9872u);
  EXPECT_FALSE(ParseConfigPayload({}, payload));
}

// A program image with a table block of n entries (code sizes given) and v = 0 variables.
std::vector<uint8_t> ProgramImage(const std::vector<uint32_t>& sizes, size_t code_bytes) {
  uint32_t n = uint32_t(sizes.size());
  uint32_t h = 88 + 16 * n;
  std::vector<uint8_t> f = QvxHeader(11, 1, int32_t(h), 1);
  Le32(f, 0x01804016);
  Le32(f, 0);
  // Block size in the low half and entry count in the high half; for n = 2 this is 120 | (2 << 16)
  // = 0x00020078.
  Le32(f, h | (n << 16));  // u16 H, u16 n
  // The variable table offset points to the block's end, and the next field, the variable count,
  // is 0.
  Le32(f, 88 + 16 * n);
  Le32(f, 0);
  // Zero-fills the block from offset 20 up to offset 84, where the first entry begins.
  f.resize(24 + 84, 0);  // thread table
  uint32_t offset = h;
  for (uint32_t i = 0; i < n; ++i) {
    Le32(f, sizes[i]);
    // Each entry is code size, ID i + 1, code offset and size / 4 instructions. Offsets start at
    // the block's end and accumulate, so sizes {8, 12} give offsets 120 and 128.
    Le32(f, i + 1);
    Le32(f, offset);
    Le32(f, sizes[i] / 4);
    offset += sizes[i];
  }
  // These 4 zero bytes bring the block up to its stated 88 + 16n.
  Le32(f, 0);
  Append(f, Filled(code_bytes, 5));
  return f;
}

TEST_F(PackageTest, ProgramImageMustMatchItsTable) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool ok;
  };
  std::vector<uint8_t> wrong_format = ProgramImage({8, 12}, 20);
  // Byte 4 is the low byte of the format field, byte 20 the low byte of the record count, and byte
  // 16 the low byte of the record size.
  wrong_format[4] = 12;
  std::vector<uint8_t> no_records = ProgramImage({8, 12}, 20);
  no_records[20] = 0;
  std::vector<uint8_t> table_too_small = ProgramImage({8, 12}, 20);
  table_too_small[16] = 100;  // record size below the 88 + 16 * 2 = 120 the two entries need
  const Case cases[] = {
      {"two programs, 24 + 120 + 8 + 12 = 164 bytes", ProgramImage({8, 12}, 20), true},
      {"no programs", ProgramImage({}, 0), true},
      {"code shorter than the table says", ProgramImage({8, 12}, 19), false},
      {"code longer than the table says", ProgramImage({8, 12}, 24), false},
      {"format 12", wrong_format, false},
      {"record count 0", no_records, false},
      {"entries beyond the table block", table_too_small, false},
  };
  for (const Case& c : cases) {
    // Starting with one stale byte shows that a refused image leaves the output empty, while an
    // accepted one replaces it.
    std::vector<uint8_t> image = {1};
    EXPECT_EQ(ParseProgramImage(c.file, image), c.ok) << c.what;
    if (c.ok) {
      // On success the image is everything after the 24-byte header: the table block followed by
      // all the code.
      EXPECT_EQ(image, std::vector<uint8_t>(c.file.begin() + 24, c.file.end())) << c.what;
    } else {
      EXPECT_TRUE(image.empty()) << c.what;
    }
  }
  std::vector<uint8_t> image;
  EXPECT_FALSE(ParseProgramImage({}, image));
}

}  // namespace
}  // namespace zel
