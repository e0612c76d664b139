// Editing an extension line through the sample library: what ZEL_Ext_Init is given, what comes back
// into the record and its extension data, the failures that leave the line unchanged, and libraries
// that hand back data a line cannot hold.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ext/ext_edit.h"
#include "ext/ext_library.h"
#include "ext_fixture.h"
#include "platform/bytes.h"
#include "platform/file.h"

namespace zel::test {
namespace {

// Writes two lowercase hex digits per byte, high nibble first, so {0xa0, 0x01} gives "a001" and an
// empty vector gives "". Scripts use this form for info= lines, and the expected text in .seen is
// built the same way.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Every byte of the body is `fill`, except the first four bytes, which hold `kind` as written by
// PutI32. The fill byte tells bodies of the same kind apart when they are compared, as with
// Body(14, 0x11) and Body(14, 0x44).
InstructionBody Body(int32_t kind, uint8_t fill) {
  InstructionBody body{};
  body.fill(fill);
  PutI32(body.data(), kind);
  return body;
}

class ExtEditTest : public ExtInstall {
 protected:
  // After this, the line is the sample library's instruction with a value of 2.0. Its data path
  // names the working file that holds the script, and its data is one body plus the bytes 1, 2, 3,
  // so any replacement by the library shows.
  void SetUp() override {
    ExtInstall::SetUp();
    registry_ = std::make_unique<ExtensionRegistry>(NewRegistry());
    registry_->Load();
    ASSERT_EQ(registry_->Register(Library("sample.so"), "Sample"), RegisterResult::kOk);
    // 512 is the code the first registration in an empty registry receives, as the registry suite
    // shows, so this record calls "Sample".
    record_ = InstructionRecord(512);
    record_.SetReal(Field::kExtValue, 2.0);
    work_file_ = root_ + "/work.dat";
    record_.SetText(Field::kExtDataPath, work_file_);
    data_.bodies = {Body(14, 0x11)};
    data_.bytes = {1, 2, 3};
  }
  // The sample library's script, kept in the line's working file.
  void Script(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(work_file_, text)); }
  // Six axes unless a test asks otherwise; the count reaches ZEL_Ext_Init and shows in .seen as
  // axes=.
  EditResult Edit(int axes = 6) { return EditExtensionLine(*registry_, axes, record_, data_); }
  // The sample library writes what ZEL_Ext_Init was given to the working file's name plus ".seen".
  std::string Seen() const { return FileText(work_file_ + ".seen"); }

  std::unique_ptr<ExtensionRegistry> registry_;
  InstructionRecord record_;
  ExtensionData data_;
  std::string work_file_;
};

TEST_F(ExtEditTest, HandsTheLineToTheLibraryAndTakesBackItsAnswer) {
  const InstructionBody first = Body(10, 0x22), second = Body(1, 0x33);
  const std::string new_path = root_ + "/other.dat";
  Script("rate=3.5\npath=" + new_path + "\ninfo=" + Hex({first.begin(), first.end()}) + "\ninfo=" +
         Hex({second.begin(), second.end()}) + "\nother=a0b1c2d3\n");
  ASSERT_EQ(Edit(6), EditResult::kOk);

  // ZEL_Ext_Init saw the path, the axis count, copies of the line's data and the rate; the colours
  // were set first.
  const std::string seen = Seen();
  // count=1 is the line's single body, rate=2 is kExtValue, and other=010203 is the data bytes {1,
  // 2, 3} in Hex form.
  EXPECT_NE(seen.find("axes=6\ncount=1\nrate=2\nother=010203\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("colours=8d4e03 f0fa fafafa"), std::string::npos) << seen;

  // Path, value, bodies (in the script's order) and bytes all come from the answer, while the
  // record type stays 512.
  EXPECT_EQ(record_.Text(Field::kExtDataPath), new_path);
  EXPECT_EQ(record_.Real(Field::kExtValue), 3.5);
  EXPECT_EQ(record_.Type(), 512);
  ASSERT_EQ(data_.bodies.size(), 2u);
  EXPECT_EQ(data_.bodies[0], first);
  EXPECT_EQ(data_.bodies[1], second);
  EXPECT_EQ(data_.bytes, (std::vector<uint8_t>{0xa0, 0xb1, 0xc2, 0xd3}));
  // The library is unloaded again once the edit returns.
  EXPECT_FALSE(ExtensionLibraryLoaded());
}

TEST_F(ExtEditTest, TheInitRecordsAreTheLinesBodies) {
  Script("show=0\n");
  // show=0 cancels the dialog, but ZEL_Ext_Init has already run, so .seen still lists the line's
  // body.
  ASSERT_EQ(Edit(), EditResult::kCancelled);
  EXPECT_NE(Seen().find("infos=" + Hex({data_.bodies[0].begin(), data_.bodies[0].end()}) + "\n"),
            std::string::npos);
}

TEST_F(ExtEditTest, APathDifferingOnlyInCaseIsKept) {
  std::string upper = work_file_;
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  Script("path=" + upper + "\n");
  ASSERT_EQ(Edit(), EditResult::kOk);
  // The stored spelling wins over an answer that differs from it only in case.
  EXPECT_EQ(record_.Text(Field::kExtDataPath), work_file_);
}

TEST_F(ExtEditTest, WithoutAWorkingFileTheLibraryGetsNoPath) {
  record_.SetText(Field::kExtDataPath, root_ + "/missing.dat");
  // The sample library then keeps what it was given and returns an empty path.
  ASSERT_EQ(Edit(), EditResult::kOk);
  // No .seen file means ZEL_Ext_Init was never given the path. The empty path it hands back is
  // stored, but the bodies and bytes stay as they were.
  EXPECT_EQ(record_.Text(Field::kExtDataPath), "");
  EXPECT_EQ(data_.bodies.size(), 1u);
  EXPECT_EQ(data_.bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(PathExists(root_ + "/missing.dat.seen"));
}

TEST_F(ExtEditTest, FailuresLeaveTheLineUnchanged) {
  struct Case {
    const char* what;
    std::string script;
    EditResult expected;
  };
  // Each script also sets rate=9, so any partial update would show up in kExtValue. A
  // 116-character path is refused while 115 is accepted (see the next test).
  const Case cases[] = {
      {"init fails", "init=0\nrate=9\n", EditResult::kInitFailed},
      {"dialog cancelled", "show=0\nrate=9\ncount=0\n", EditResult::kCancelled},
      {"path of 116 characters", "rate=9\nlongpath=116\n", EditResult::kLibraryFailed},
      {"more records than a program has lines", "rate=9\ncount=65537\n", EditResult::kLibraryFailed},
      {"other data beyond the limit", "rate=9\nothernull=67108865\n", EditResult::kLibraryFailed},
  };
  for (const Case& c : cases) {
    Script(c.script);
    // Snapshots are taken per case; since every case leaves the line unchanged, all cases start
    // from the same state.
    const InstructionRecord before = record_;
    const ExtensionData data_before = data_;
    EXPECT_EQ(Edit(), c.expected) << c.what;
    EXPECT_EQ(record_, before) << c.what;
    EXPECT_EQ(data_, data_before) << c.what;
    EXPECT_FALSE(ExtensionLibraryLoaded()) << c.what;
  }
}

TEST_F(ExtEditTest, UnusualAnswersNeitherCrashNorCorruptTheLine) {
  const InstructionBody body = Body(14, 0x44);
  struct Case {
    const char* what;
    std::string script;
    size_t bodies;
    std::vector<uint8_t> bytes;
    std::string path;
  };
  // "SAME" stands for the working file path. An answer with count 0 or a negative count empties
  // both the bodies and the bytes. Null other data, whatever its length, yields empty bytes but
  // keeps the info body.
  const Case cases[] = {
      {"count 0 empties the data", "count=0\n", 0, {}, "SAME"},
      {"negative count empties the data", "count=-1\n", 0, {}, "SAME"},
      {"null other data with a length", "info=" + Hex({body.begin(), body.end()}) + "\nothernull=5\n", 1, {}, "SAME"},
      {"negative other-data length", "info=" + Hex({body.begin(), body.end()}) + "\nothernull=-4\n", 1, {}, "SAME"},
      {"path of 115 characters", "longpath=115\n", 1, {1, 2, 3}, std::string(115, 'a')},
  };
  // Every case succeeds and rewrites the line, so each one restarts from this copy.
  const InstructionRecord record = record_;
  const ExtensionData data = data_;
  for (const Case& c : cases) {
    record_ = record;
    data_ = data;
    Script(c.script);
    ASSERT_EQ(Edit(), EditResult::kOk) << c.what;
    EXPECT_EQ(data_.bodies.size(), c.bodies) << c.what;
    EXPECT_EQ(data_.bytes, c.bytes) << c.what;
    EXPECT_EQ(record_.Text(Field::kExtDataPath), c.path == "SAME" ? work_file_ : c.path) << c.what;
  }
}

TEST_F(ExtEditTest, UnregisteredCodeOrMissingLibrary) {
  // Code 600 was never registered, so the edit fails with kNotRegistered before any library is
  // involved.
  record_.SetType(600);
  const InstructionRecord before = record_;
  EXPECT_EQ(Edit(), EditResult::kNotRegistered);
  EXPECT_EQ(record_, before);

  record_.SetType(512);
  // With its copy in Ext removed, the registered library cannot be loaded, and the line's data
  // stays as it was.
  ASSERT_TRUE(RemoveFile(ExtFolder() + "/sample.so"));
  EXPECT_EQ(Edit(), EditResult::kLibraryFailed);
  EXPECT_EQ(data_.bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(ExtAxisCount, ConnectedModelThenChosenModelThenFour) {
  struct Case {
    bool connected;
    int connected_axes;
    int chosen_axes;
    int expected;
  };
  // A connected model with a nonzero axis count wins. Otherwise a nonzero chosen count is used,
  // and otherwise 4: {true, 0, 6} gives 6, and {true, 0, 0} gives 4.
  const Case cases[] = {
      {true, 8, 6, 8}, {false, 8, 6, 6}, {true, 0, 6, 6}, {false, 0, 0, 4}, {true, 0, 0, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseExtensionAxisCount(c.connected, c.connected_axes, c.chosen_axes), c.expected)
        << c.connected << " " << c.connected_axes << " " << c.chosen_axes;
  }
}

}  // namespace
}  // namespace zel::test
