/*
 * Tests how a four-part version is read from a note in an ELF file. The note must carry the name
 * "zelworks" and the type the fixture uses. ParseElfVersion works on bytes in memory and
 * ReadElfVersion works on a path. The test files are built by hand: 64-bit files through the
 * fixture, with the note reached through section headers or through program headers, and a 32-bit
 * file laid out inline. A table of malformed inputs must all be refused. The last test reads the
 * running test binary and a fixture editor from disk.
 */
#include "platform/elf_version.h"

#include <gtest/gtest.h>

#include "tests/update/update_fixture.h"
#include "zel_version.h"

namespace zel {
namespace {

using test::Elf64WithNote;
using test::VersionNoteArea;

// Builds the expected value from four 16-bit parts, so each check reads like a dotted version.
FourPartVersion V(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return FourPartVersion{{a, b, c, d}}; }

TEST(ElfVersion, ReadsTheNoteFromSectionsOrSegments) {
  const uint32_t v[4] = {2, 1, 5, 9};
  std::vector<uint8_t> note = VersionNoteArea("zelworks", 0x5a454c31u, v);
  // With sections the note is found through a SHT_NOTE section header; without them only a PT_NOTE
  // program header points at it, so both lookup paths are exercised.
  for (bool sections : {true, false}) {
    std::vector<uint8_t> elf = Elf64WithNote(note, sections);
    FourPartVersion got;
    ASSERT_TRUE(ParseElfVersion(elf.data(), elf.size(), got)) << "sections " << sections;
    EXPECT_EQ(got, V(2, 1, 5, 9));
  }
}

TEST(ElfVersion, ReadsA32BitFile) {
  // ELF32 header: e_shoff@32, e_shentsize@46, e_shnum@48; section header (40 bytes): sh_type@4,
  // sh_offset@16, sh_size@20, sh_addralign@32. Layout: 52 header, 40 note at 52, headers at 92.
  const uint32_t v[4] = {7, 0, 65535, 3};
  std::vector<uint8_t> note = VersionNoteArea("zelworks", 0x5a454c31u, v);
  // Byte 4 of the identifier is 1 for the 32-bit class and byte 5 is 1 for little-endian; the rest
  // of the 52-byte header stays zero.
  std::vector<uint8_t> elf(52, 0);
  const uint8_t ident[] = {0x7f, 'E', 'L', 'F', 1, 1, 1};
  std::memcpy(elf.data(), ident, sizeof ident);
  elf.insert(elf.end(), note.begin(), note.end());
  // e_shoff is 92, which is the 52-byte header plus the 40-byte note; there are two section
  // headers of 40 bytes each.
  PutU32(&elf[32], 92);
  PutU16(&elf[46], 40);
  PutU16(&elf[48], 2);
  elf.resize(92 + 80, 0);
  // The second section header starts at 92 + 40 = 132, the first at 92 staying all zero as the
  // null header; it gets type 7 (SHT_NOTE), offset 52, size 40 and alignment 4.
  PutU32(&elf[132 + 4], 7);
  PutU32(&elf[132 + 16], 52);
  PutU32(&elf[132 + 20], 40);
  PutU32(&elf[132 + 32], 4);
  FourPartVersion got;
  ASSERT_TRUE(ParseElfVersion(elf.data(), elf.size(), got));
  EXPECT_EQ(got, V(7, 0, 65535, 3));
}

TEST(ElfVersion, UnreadableFilesAndNotes) {
  const uint32_t good[4] = {1, 2, 3, 4};
  // 0x10000 is one above the largest 16-bit part, so the whole note must be refused.
  const uint32_t too_big[4] = {1, 0x10000, 3, 4};
  std::vector<uint8_t> ok = Elf64WithNote(VersionNoteArea("zelworks", 0x5a454c31u, good));
  std::vector<uint8_t> big_endian = ok;
  // Byte 5 of the identifier is EI_DATA; 2 marks the file big-endian.
  big_endian[5] = 2;
  std::vector<uint8_t> truncated(ok.begin(), ok.end() - 10);  // section headers cut off
  std::vector<uint8_t> cut_note = ok;
  // ok.size() - 64 is the start of the note's section header and +32 is its sh_size; 30 is less
  // than the 40-byte note.
  PutU64(&cut_note[ok.size() - 64 + 32], 30);  // note area shorter than the note it holds
  const std::string text = "#!/bin/sh\necho 1.0.0.0\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"other note name", Elf64WithNote(VersionNoteArea("zelwork", 0x5a454c31u, good))},
      {"other note type", Elf64WithNote(VersionNoteArea("zelworks", 1, good))},
      {"part above 16 bits", Elf64WithNote(VersionNoteArea("zelworks", 0x5a454c31u, too_big))},
      {"big-endian file", big_endian},
      {"truncated", truncated},
      {"note area too short", cut_note},
      {"script", std::vector<uint8_t>(text.begin(), text.end())},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    FourPartVersion got;
    EXPECT_FALSE(ParseElfVersion(c.bytes.data(), c.bytes.size(), got)) << c.what;
  }
}

TEST(ElfVersion, ReadsTheBuiltProgramsVersionFromItsFile) {
  // This suite is linked with the same version note as every shipped program.
  FourPartVersion got;
  // /proc/self/exe is this test binary itself, so the version compiled into it is what must come
  // back.
  ASSERT_TRUE(ReadElfVersion("/proc/self/exe", got));
  EXPECT_EQ(got, V(ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR, ZEL_VERSION_PATCH, ZEL_VERSION_BUILD));

  // A missing path, a folder and a shell script are each refused before the editor is tried.
  test::TempInstallation inst;
  EXPECT_FALSE(ReadElfVersion(inst.Path("missing"), got));
  EXPECT_FALSE(ReadElfVersion(inst.Path("data"), got));  // a folder
  inst.Write("script", "#!/bin/sh\n");
  EXPECT_FALSE(ReadElfVersion(inst.Path("script"), got));
  // Rewrites the installation's "zelworks" as a new ELF file carrying 3.4.5.6.
  inst.SetEditorVersion(3, 4, 5, 6);
  ASSERT_TRUE(ReadElfVersion(inst.Path("zelworks"), got));
  EXPECT_EQ(got, V(3, 4, 5, 6));
}

}  // namespace
}  // namespace zel
