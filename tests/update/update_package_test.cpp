/*
 * Tests the update-package reader and installer: the 16-bit checksum, parsing into entries,
 * turning entry names into relative paths, and installing into a temporary installation folder.
 * Most tests write a package, hand-made or from BuildPackage, to tool/dup.bak inside a
 * TempInstallation. They then call InstallPackage with that file and the installation folder, and
 * compare the InstallResult and the files left behind. Damaged packages go through both
 * ParsePackage and InstallPackage, which must agree on the result and write nothing. Further cases
 * cover a target that cannot be written, symbolic links, a name given twice, kept file modes and
 * an announced SHA-256 string.
 */
#include "update/update_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text.h"
#include "tests/update/update_fixture.h"

namespace zel {
namespace {

using test::BuildPackage;
using test::TempInstallation;

// Copies the string's chars into bytes so packages built as std::string can go to the
// pointer-and-size functions; chars above 0x7F keep their bit pattern.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Spelling the package out byte by byte checks the format without relying on BuildPackage and the
// reader agreeing with each other.
TEST(UpdatePackage, HandWrittenPackageInstalls) {
  // 'Z','E','L',0 | N = 1 | H = 12 | L = 2, n = 3, 4 ignored header bytes | "\a" "b" | 0xFF 'x'
  // Checksum over offset 12 on, bytes signed: 2 + 3 + 0xAA(-86) + 0x5C(92) + 0x61(97) + 0x62(98)
  // + 0xFF(-1) + 0x78(120) = 325 = 0x0145 → stored 45 01.
  const uint8_t package[] = {'Z', 'E', 'L', 0,    1,    0, 0,    0, 12,   0,   0,   0,   //
                             2,   0,   0,   0,    3,    0, 0,    0, 0xAA, 0,   0,   0,   //
                             '\\', 0,  'a', 0,    'b',  0, 0xFF, 'x', 0x45, 0x01};
  // The whole buffer is passed, stored checksum included, yet the result equals the sum of the
  // bytes before it, so PackageChecksum leaves the last two bytes out.
  EXPECT_EQ(PackageChecksum(package, sizeof package), 0x0145);
  std::vector<PackageEntry> entries;
  ASSERT_EQ(ParsePackage(package, sizeof package, entries), InstallResult::kOk);
  ASSERT_EQ(entries.size(), 1u);
  // The name's leading backslash does not reach the path, which is relative to the installation
  // folder.
  EXPECT_EQ(entries[0].path, "ab");
  // The content contains 0xFF and is compared as raw bytes, not as text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data), entries[0].size), "\xFFx");

  TempInstallation inst;
  // InstallPackage takes the package file and the target folder separately; the package sits
  // inside the folder it installs into.
  inst.Write("tool/dup.bak", std::string(reinterpret_cast<const char*>(package), sizeof package));
  EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kOk);
  EXPECT_EQ(inst.Read("ab"), "\xFFx");
}

TEST(UpdatePackage, ChecksumWrapsAtSixteenBits) {
  // 600 bytes of 0x7F after the header: 600 × 127 = 76200 = 0x129A8 → 0x29A8.
  std::vector<uint8_t> bytes(12 + 600 + 2, 0x7F);
  // The buffer's 12 header bytes and 2 trailing bytes are 0x7F too, so this value only comes out
  // if both ranges are skipped.
  EXPECT_EQ(PackageChecksum(bytes.data(), bytes.size()), 0x29A8);
  // 3 × 0x80 = 3 × −128 = −384 → 0x10000 − 384 = 0xFE80.
  std::vector<uint8_t> negative(12 + 3 + 2, 0x80);
  EXPECT_EQ(PackageChecksum(negative.data(), negative.size()), 0xFE80);
}

TEST(UpdatePackage, EntryNamesStayInsideTheFolder) {
  // Accepted names become UTF-8 paths with '/' separators, and ".." inside a component ("..b",
  // "c..") is allowed. Refused names have a ".." component, start with two separators of either
  // kind, hold a NUL, are empty, end in a separator or a "." component, or exceed 255 units.
  struct Case {
    std::u16string name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {u"\\zelworks", "zelworks"},
      {u"zelworks", "zelworks"},
      {u"\\data\\sd8.isd", "data/sd8.isd"},
      {u"tool/update", "tool/update"},
      {u"\\doc\\手册.pdf", "doc/手册.pdf"},
      {u"a\\..b\\c..", "a/..b/c.."},
      {u"\\..\\..\\etc\\x", nullptr},
      {u"..\\x", nullptr},
      {u"data\\..\\..\\x", nullptr},
      {u"data\\..", nullptr},
      {u"\\\\server\\share\\x", nullptr},
      {u"\\/etc/passwd", nullptr},
      {u"//etc/passwd", nullptr},
      {std::u16string(u"a\0b", 3), nullptr},
      {u"", nullptr},
      {u"\\", nullptr},
      {u"data\\", nullptr},
      {u"data\\.", nullptr},
      {std::u16string(255, u'n'), "n"},  // checked by length below
      {std::u16string(256, u'n'), nullptr},
  };
  for (const Case& c : cases) {
    std::string path;
    bool ok = PackageEntryPath(c.name, path);
    // The name is printed as UTF-8 so a failing case can be identified.
    EXPECT_EQ(ok, c.path != nullptr) << Utf16ToUtf8(c.name);
    if (!ok) continue;
    // For the 255-unit name only the length is compared: 255 ASCII units give 255 UTF-8 bytes.
    if (c.name.size() == 255) {
      EXPECT_EQ(path.size(), 255u);
    } else {
      EXPECT_EQ(path, c.path);
    }
  }
}

TEST(UpdatePackage, DamagedPackagesAreRefusedBeforeAnythingIsWritten) {
  std::string good = BuildPackage({{u"\\one", "1"}, {u"\\two", "22"}});
  std::string bad_sum = good;
  // Flipping the low bit of the last byte damages the stored checksum itself, the package's final
  // two bytes.
  bad_sum[bad_sum.size() - 1] ^= 1;
  std::string flipped_content = good;
  flipped_content[flipped_content.size() - 3] ^= 0x40;  // last content byte, sum left as it was
  // Two entries announced, one present: the count lies before offset 12, so the checksum holds.
  std::string past_end = BuildPackage({{u"\\one", "1"}});
  // Byte 4 is the low byte of the entry count; reading a second entry then runs past the end,
  // which gives kFormat rather than kChecksum.
  past_end[4] = 2;
  struct Case {
    const char* what;
    std::string bytes;
    InstallResult result;
  } cases[] = {
      {"checksum field", bad_sum, InstallResult::kChecksum},
      {"content byte", flipped_content, InstallResult::kChecksum},
      {"magic (checksum right)", BuildPackage({{u"\\one", "1"}}, 8, "ZEX"), InstallResult::kFormat},
      {"header size below 8", BuildPackage({{u"\\one", "1"}}, 7), InstallResult::kFormat},
      {"entry past the end", past_end, InstallResult::kFormat},
      {"too short for a header", std::string("ZEL\0", 4), InstallResult::kFormat},
      {"hostile second name", BuildPackage({{u"\\one", "1"}, {u"\\..\\escaped", "x"}}), InstallResult::kFormat},
      {"name of 256 units", BuildPackage({{u"\\one", "1"}, {std::u16string(256, u'n'), "x"}}),
       InstallResult::kFormat},
  };
  // Each case must give the same result from ParsePackage on the bytes and from InstallPackage on
  // the file. Neither "one", a valid first entry, nor a file outside the folder may appear, so the
  // whole package is checked before any write.
  for (const Case& c : cases) {
    std::vector<PackageEntry> entries;
    std::vector<uint8_t> bytes = Bytes(c.bytes);
    EXPECT_EQ(ParsePackage(bytes.data(), bytes.size(), entries), c.result) << c.what;
    TempInstallation inst;
    inst.Write("tool/dup.bak", c.bytes);
    EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), c.result) << c.what;
    EXPECT_FALSE(inst.Exists("one")) << c.what;
    EXPECT_FALSE(PathExists(inst.outside() + "/escaped")) << c.what;
  }
  TempInstallation inst;
  // A missing package file and a path that is a folder both give kCannotOpen.
  EXPECT_EQ(InstallPackage(inst.Path("tool/none.bak"), inst.folder()), InstallResult::kCannotOpen);
  EXPECT_EQ(InstallPackage(inst.Path("tool"), inst.folder()), InstallResult::kCannotOpen);
}

TEST(UpdatePackage, UnwritableSecondFileLeavesEveryFileAsItWas) {
  TempInstallation inst;
  inst.Write("one", "old");
  // The folder at "two" makes the second replacement fail after "one" could already have been
  // written.
  MakeFolder(inst.Path("two"));  // a folder where the second file goes: it cannot be replaced
  inst.Write("tool/dup.bak", BuildPackage({{u"\\one", "new"}, {u"\\two", "2"}, {u"\\three", "3"}}));
  EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kCannotWrite);
  EXPECT_EQ(inst.Read("one"), "old");
  EXPECT_TRUE(IsDirectory(inst.Path("two")));
  EXPECT_FALSE(inst.Exists("three"));
  EXPECT_TRUE(inst.Exists("tool/dup.bak"));  // the installer never deletes the package itself
  // Nothing is left beside the targets.
  size_t files = 0;
  // Counts regular files at the top level only: "one" plus the editor file when the fixture made
  // it, so any temporary left beside the targets raises the count.
  for (const auto& e : std::filesystem::directory_iterator(inst.folder())) files += e.is_regular_file();
  EXPECT_EQ(files, size_t(inst.Exists("zelworks")) + 1);
}

TEST(UpdatePackage, SymbolicLinksLeadingOutOfTheFolderAreRefused) {
  TempInstallation outside;
  outside.Write("victim", "outside");
  struct Case {
    const char* link;    // made inside the installation
    std::string to;      // where it points
    std::u16string name; // the entry written through it
    bool accepted;
  } cases[] = {
      {"out", outside.folder(), u"\\out\\victim", false},            // a linked folder outside
      {"victim", outside.Path("victim"), u"\\victim", false},          // a linked file outside
      {"docs", "doc", u"\\docs\\manual.txt", true},                  // a linked folder inside
  };
  for (const Case& c : cases) {
    TempInstallation inst;
    MakeFolder(inst.Path("doc"));
    // symlink returns 0 on success; the relative target "doc" resolves from the link's own folder,
    // so "docs" points inside the installation.
    ASSERT_EQ(symlink(c.to.c_str(), inst.Path(c.link).c_str()), 0);
    // "first" comes before the linked entry, so a refused case that leaves no "first" proves
    // nothing was written before the refusal.
    inst.Write("tool/dup.bak", BuildPackage({{u"\\first", "1"}, {c.name, "new"}}));
    // A refused link gives kCannotWrite, not kFormat: the name is valid, and the refusal comes
    // from where the path leads on disk.
    EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()),
              c.accepted ? InstallResult::kOk : InstallResult::kCannotWrite) << c.link;
    EXPECT_EQ(inst.Exists("first"), c.accepted) << c.link;
  }
  EXPECT_EQ(outside.Read("victim"), "outside");
  EXPECT_FALSE(outside.Exists("manual.txt"));
}

TEST(UpdatePackage, AFileNamedTwiceGetsTheLastContent) {
  TempInstallation inst;
  inst.Write("one", "old");
  // "\one" and "one" both map to the path "one"; the later entry's content is the one kept.
  inst.Write("tool/dup.bak", BuildPackage({{u"\\one", "first"}, {u"one", "second"}}));
  ASSERT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kOk);
  EXPECT_EQ(inst.Read("one"), "second");
}

TEST(UpdatePackage, ReplacedExecutablesStayExecutable) {
  TempInstallation inst;
  chmod(inst.Path("zelworks").c_str(), 0755);
  inst.Write("tool/dup.bak", BuildPackage({{u"\\zelworks", "new editor"}, {u"\\data\\new.txt", "n"}}));
  ASSERT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kOk);
  struct stat st;
  ASSERT_EQ(stat(inst.Path("zelworks").c_str(), &st), 0);
  // Only the permission bits are compared, so the file type bits in st_mode do not matter.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_EQ(inst.Read("zelworks"), "new editor");
  EXPECT_EQ(inst.Read("data/new.txt"), "n");
}

TEST(UpdatePackage, AnnouncedSha256MustMatch) {
  TempInstallation inst;
  std::string package = BuildPackage({{u"\\one", "1"}});
  inst.Write("tool/dup.bak", package);
  std::vector<uint8_t> bytes = Bytes(package);
  std::string right = Sha256Hex(bytes.data(), bytes.size());
  std::string wrong = right;
  // Swaps the first hex digit for a different one, so the value always differs from the right one.
  wrong[0] = wrong[0] == '0' ? '1' : '0';
  // A mismatch is reported as kChecksum, the same code as a bad internal sum, and nothing is
  // written.
  EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder(), wrong), InstallResult::kChecksum);
  EXPECT_FALSE(inst.Exists("one"));
  std::string upper = right;
  // The cast to unsigned char keeps toupper defined for every char value.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  // The same file installs after the failed attempt, so a SHA-256 mismatch left the package in
  // place; upper-case hex is accepted.
  EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder(), upper), InstallResult::kOk);
  EXPECT_EQ(inst.Read("one"), "1");
  // The published value of SHA-256("abc").
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(Sha256Hex(abc, 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace zel
