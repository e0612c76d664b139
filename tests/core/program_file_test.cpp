/*
 * Tests the program file: WriteProgram and ReadProgram store a program as root/save/<name>.ilc.
 * The file holds a 28-byte header (magic, format, minor, reserved, record size 256, record count,
 * model), the 256-byte records, and then optional chunks that each end with {-1, 0}. Chunk 1 holds
 * per-line UTF-16 comments; chunk 2 holds per-line extension bodies of 244 bytes followed by a
 * byte block. CollectAttachments turns per-line attachments into chunks and ApplyAttachments turns
 * them back. DecodeProgram, the in-memory decoder, is driven with truncated and damaged buffers.
 * Name-to-path checks and the model compatibility rule are tested last.
 */
#include "core/program_file.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/file.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

using Bytes = std::vector<uint8_t>;

// Each int is stored as its low byte only, so the helpers can pass masked or character values.
void Append(Bytes& b, std::initializer_list<int> values) {
  for (int v : values) b.push_back(uint8_t(v));
}

// A little-endian i32 as four bytes.
void AppendI32(Bytes& b, int32_t v) {
  // Writes v as four little-endian bytes, for example 0x1234 as 34 12 00 00.
  Append(b, {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
}

// Header of a program file: "QVX" 0, format 5, minor 1, reserved 0, record size 256, count n, model.
Bytes ProgramHead(int32_t count, int32_t model) {
  // The four i32 fields are little-endian: 5 at offset 4, 1 at offset 8, 0 at offset 12, and bytes
  // 16-17 = 00 01, which is 256 at offset 16. Count and model follow, for 28 bytes in all.
  Bytes b = {'Q', 'V', 'X', 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0, 0};
  AppendI32(b, count);
  AppendI32(b, model);
  return b;
}

// n records of the given type code, all other bytes zero.
void AppendRecords(Bytes& b, int n, int type = 0) {
  for (int i = 0; i < n; ++i) {
    Bytes r(256, 0);
    // The type code sits at byte 4 of a record. Only its low byte is set here, so type must be
    // below 256; bytes 0-3 stay zero, as the writer stores them.
    r[4] = uint8_t(type);
    b.insert(b.end(), r.begin(), r.end());
  }
}

// TempInstall provides root_. The save working folder is made before each test because the writer
// does not create it (see SaveWithoutTheSaveFolderFails).
class ProgramFile : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    MakeWorkingFolder("\\save");
  }
  Bytes FileBytes(const std::string& name) {
    Bytes b;
    // EXPECT rather than ASSERT, so a failed read returns an empty vector and the later comparison
    // shows the difference.
    EXPECT_EQ(ReadFileBytes(ProgramPath(root_, name), b), ReadResult::kOk);
    return b;
  }
  // Writes hand-built bytes through the same path rule, for decoding tests.
  void PutFile(const std::string& name, const Bytes& b) { ASSERT_TRUE(WriteFileAtomic(ProgramPath(root_, name), b)); }
};

TEST_F(ProgramFile, OneEmptyInstructionIs284Bytes) {
  std::vector<InstructionRecord> records(1);
  records[0].Bytes()[0] = 0xAA;  // the in-memory attachment word is never stored
  ASSERT_EQ(WriteProgram(root_, "one", 0x1234, records, nullptr), ProgramWriteResult::kOk);
  Bytes expected = ProgramHead(1, 0x1234);  // model 0x1234 = 34 12 00 00
  AppendRecords(expected, 1);
  // 28 header bytes + 1 × 256 = 284.
  ASSERT_EQ(expected.size(), 284u);
  EXPECT_EQ(FileBytes("one"), expected);

  ProgramData p;
  ASSERT_EQ(ReadProgram(root_, "one", true, p), ProgramReadResult::kOk);
  EXPECT_EQ(p.model, 0x1234);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0], InstructionRecord());
  EXPECT_TRUE(p.chunks.comments.empty());
  EXPECT_TRUE(p.chunks.extensions.empty());
}

TEST_F(ProgramFile, EmptyProgramHasNoRecords) {
  // With zero records and no chunks, the file is exactly the header.
  ASSERT_EQ(WriteProgram(root_, "empty", 7, {}, nullptr), ProgramWriteResult::kOk);
  EXPECT_EQ(FileBytes("empty"), ProgramHead(0, 7));
  ProgramData p;
  ASSERT_EQ(ReadProgram(root_, "empty", true, p), ProgramReadResult::kOk);
  EXPECT_TRUE(p.records.empty());
  EXPECT_EQ(p.model, 7);
}

TEST_F(ProgramFile, CommentChunkBytesAndByteIdenticalResave) {
  std::vector<InstructionRecord> records(6, InstructionRecord(code::kDelay));
  std::vector<LineAttachment> lines(6);
  lines[5].comment = "a中b";  // U+0061 U+4E2D U+0062
  AttachmentChunks chunks = CollectAttachments(lines);
  ASSERT_EQ(WriteProgram(root_, "c", 1, records, &chunks), ProgramWriteResult::kOk);

  Bytes expected = ProgramHead(6, 1);
  AppendRecords(expected, 6, 80);
  // Comment entries are {line, length in UTF-16 units} followed by the units as little-endian
  // 16-bit values.
  Append(expected, {1, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0});            // chunk 1, {line 5, 3 units}
  Append(expected, {0x61, 0x00, 0x2D, 0x4E, 0x62, 0x00});            // the three units
  Append(expected, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});            // {-1, 0}
  // The chunk takes 26 bytes: 4 (id) + 8 (entry head) + 6 (three units) + 8 (terminator).
  ASSERT_EQ(expected.size(), 28u + 6 * 256 + 26);
  Bytes first = FileBytes("c");
  EXPECT_EQ(first, expected);

  ProgramData p;
  ASSERT_EQ(ReadProgram(root_, "c", true, p), ProgramReadResult::kOk);
  // ApplyAttachments gives one LineAttachment per record, with empty comments where the chunk has
  // no entry.
  std::vector<LineAttachment> back = ApplyAttachments(p.records.size(), p.chunks);
  EXPECT_EQ(back[5].comment, "a中b");
  EXPECT_EQ(back[4].comment, "");
  AttachmentChunks again = CollectAttachments(back);
  ASSERT_EQ(WriteProgram(root_, "c", p.model, p.records, &again), ProgramWriteResult::kOk);
  // Read, apply, collect and write again reproduces the file byte for byte.
  EXPECT_EQ(FileBytes("c"), first);
}

TEST_F(ProgramFile, ExtensionChunkRoundTripAfterComments) {
  std::vector<InstructionRecord> records(3, InstructionRecord(600));
  std::vector<LineAttachment> lines(3);
  lines[0].comment = "x";
  InstructionBody body1{}, body2{};
  body1[0] = 0x11;
  body2[243] = 0x22;
  lines[1].extension.bodies = {body1, body2};
  lines[1].extension.bytes = {0xAA, 0xBB, 0xCC};
  lines[2].extension.bytes = {0x01};  // no bodies: not kept
  AttachmentChunks chunks = CollectAttachments(lines);
  ASSERT_EQ(chunks.extensions.size(), 1u);
  ASSERT_EQ(WriteProgram(root_, "e", 0, records, &chunks), ProgramWriteResult::kOk);

  Bytes expected = ProgramHead(3, 0);
  for (int i = 0; i < 3; ++i) {
    Bytes r(256, 0);
    r[4] = 0x58;  // 600 = 0x0258
    r[5] = 0x02;
    expected.insert(expected.end(), r.begin(), r.end());
  }
  // The comment chunk comes before the extension chunk.
  Append(expected, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  // An extension entry is {line, body count} with that many 244-byte bodies, then {line, byte
  // count} with that many bytes.
  Append(expected, {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});  // chunk 2, {line 1, 2 bodies}
  expected.insert(expected.end(), body1.begin(), body1.end());
  expected.insert(expected.end(), body2.begin(), body2.end());
  Append(expected, {1, 0, 0, 0, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC});  // {line 1, 3 bytes}, the block
  Append(expected, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  EXPECT_EQ(FileBytes("e"), expected);

  ProgramData p;
  ASSERT_EQ(ReadProgram(root_, "e", true, p), ProgramReadResult::kOk);
  std::vector<LineAttachment> back = ApplyAttachments(3, p.chunks);
  EXPECT_EQ(back[0].comment, "x");
  EXPECT_EQ(back[1].extension, lines[1].extension);
  EXPECT_TRUE(back[2].extension.bodies.empty());
  EXPECT_TRUE(back[2].extension.bytes.empty());

  ProgramData without;
  // With attachments off, the chunks come back empty and the records are the same.
  ASSERT_EQ(ReadProgram(root_, "e", false, without), ProgramReadResult::kOk);
  EXPECT_TRUE(without.chunks.comments.empty());
  EXPECT_TRUE(without.chunks.extensions.empty());
  EXPECT_EQ(without.records, p.records);
}

TEST_F(ProgramFile, HeaderAcceptance) {
  struct HeaderCase {
    const char* what;
    size_t offset;
    uint8_t value;
    ProgramReadResult result;
  };
  const HeaderCase cases[] = {
      {"format 4", 4, 4, ProgramReadResult::kBadHeader},
      {"minor 2", 8, 2, ProgramReadResult::kBadHeader},
      {"minor 0", 8, 0, ProgramReadResult::kOk},
      {"byte 3 not zero", 3, 0x7F, ProgramReadResult::kOk},
      {"magic", 1, 'W', ProgramReadResult::kBadHeader},
      {"record size 0", 17, 0, ProgramReadResult::kBadHeader},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = ProgramHead(1, 3);
    AppendRecords(b, 1, 88);
    // Each case changes one byte of a valid one-record file. Offset 3 (after the three magic
    // letters) is not checked, minor 0 and 1 are accepted, and format, magic and record size must
    // match.
    b[c.offset] = c.value;
    PutFile("h", b);
    ProgramData p;
    EXPECT_EQ(ReadProgram(root_, "h", true, p), c.result);
    if (c.result == ProgramReadResult::kOk) {
      ASSERT_EQ(p.records.size(), 1u);
      EXPECT_EQ(p.records[0].Type(), 88);
    } else {
      // A refused file leaves no records in the output.
      EXPECT_TRUE(p.records.empty());
    }
  }
  EXPECT_STREQ(ProgramReadMessage(ProgramReadResult::kBadHeader), "打开失败，文件版本不正确！");
  EXPECT_STREQ(ProgramReadMessage(ProgramReadResult::kCannotOpen), "无法打开文件");
  ProgramData p;
  // A file that does not exist reads as kCannotOpen, not as a header error.
  EXPECT_EQ(ReadProgram(root_, "missing", true, p), ProgramReadResult::kCannotOpen);
}

TEST_F(ProgramFile, EntriesForLinesOutsideTheProgramAreDropped) {
  Bytes b = ProgramHead(3, 0);
  AppendRecords(b, 3);
  Append(b, {1, 0, 0, 0});
  for (int line : {-3, 3, 2, 100}) {
    AppendI32(b, line);
    Append(b, {1, 0, 0, 0, 'k', 0});
  }
  Append(b, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  Append(b, {2, 0, 0, 0});
  for (int line : {5, 0}) {
    AppendI32(b, line);
    Append(b, {1, 0, 0, 0});
    b.insert(b.end(), 244, 0x33);
    AppendI32(b, line);
    Append(b, {0, 0, 0, 0});
  }
  Append(b, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  PutFile("o", b);
  ProgramData p;
  ASSERT_EQ(ReadProgram(root_, "o", true, p), ProgramReadResult::kOk);
  ASSERT_EQ(p.chunks.comments.size(), 1u);
  EXPECT_EQ(p.chunks.comments[0].line, 2);
  ASSERT_EQ(p.chunks.extensions.size(), 1u);
  EXPECT_EQ(p.chunks.extensions[0].line, 0);

  // The same rule when chunks come from elsewhere.
  AttachmentChunks outside;
  // ApplyAttachments applies the same range rule to chunks it did not read, and entries are
  // applied in order.
  outside.comments = {{-1, "a"}, {3, "b"}, {1, "c"}, {1, "d"}};
  std::vector<LineAttachment> lines = ApplyAttachments(3, outside);
  EXPECT_EQ(lines[1].comment, "d");  // a later entry for the same line wins
  EXPECT_EQ(lines[0].comment, "");
  EXPECT_EQ(lines[2].comment, "");

  // Extension data without bodies clears what the line had.
  AttachmentChunks ext;
  ExtensionData with_body;
  with_body.bodies.resize(1);
  with_body.bytes = {1, 2};
  ExtensionData bytes_only;
  bytes_only.bytes = {3};
  ext.extensions = {{0, with_body}, {0, bytes_only}, {1, with_body}};
  lines = ApplyAttachments(2, ext);
  EXPECT_TRUE(lines[0].extension.bodies.empty());
  EXPECT_TRUE(lines[0].extension.bytes.empty());
  EXPECT_EQ(lines[1].extension, with_body);
}

TEST_F(ProgramFile, EmptiedCommentReadsAsNoComment) {
  Bytes b = ProgramHead(1, 0);
  AppendRecords(b, 1);
  // A comment entry of length 0 is dropped on read, not kept as an empty string.
  Append(b, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  PutFile("z", b);
  ProgramData p;
  ASSERT_EQ(ReadProgram(root_, "z", true, p), ProgramReadResult::kOk);
  EXPECT_TRUE(p.chunks.comments.empty());
}

// A valid two-line file with both chunks; every damage of it gives a clean result.
Bytes ValidTwoLineFile() {
  Bytes b = ProgramHead(2, 0x804);
  AppendRecords(b, 2, 86);
  Append(b, {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'h', 0, 'i', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  Append(b, {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  b.insert(b.end(), 244, 0x44);
  Append(b, {0, 0, 0, 0, 2, 0, 0, 0, 0x55, 0x66, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  return b;
}

TEST(ProgramDecode, EveryTruncationIsRefusedCleanly) {
  const Bytes full = ValidTwoLineFile();
  // 28 header bytes + 2 × 256 record bytes = 540.
  const size_t records_end = 28 + 2 * 256;
  ProgramData p;
  ASSERT_EQ(DecodeProgram(full.data(), full.size(), true, p), ProgramReadResult::kOk);
  // Every proper prefix is tried. Only 540 (no chunks) and 564 (comment chunk ended, extension
  // chunk not begun) are complete files.
  for (size_t n = 0; n < full.size(); ++n) {
    // An exact copy of the cut prefix, so a read past its end is caught by the sanitizers.
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    ProgramReadResult r = DecodeProgram(cut.data(), cut.size(), true, p);
    if (n == records_end || n == records_end + 24)
      EXPECT_EQ(r, ProgramReadResult::kOk);  // records complete, no chunk or only the comment chunk
    else
      EXPECT_NE(r, ProgramReadResult::kOk) << n;
    if (r != ProgramReadResult::kOk) {
      // p still holds the earlier full decode, so this also shows that a refusal clears the
      // output.
      EXPECT_TRUE(p.records.empty()) << n;
    }
  }
}

TEST(ProgramDecode, InconsistentCountsAreRefusedCleanly) {
  struct DamageCase {
    const char* what;
    size_t offset;
    int32_t value;
    bool with_attachments;
    ProgramReadResult result;
  };
  // Offset where the comment chunk starts. chunks+8 is the comment length, chunks+24 starts the
  // extension chunk, and +8 from there is its body count. The byte count follows the 12-byte entry
  // head, the 244-byte body and the repeated line.
  const size_t chunks = 28 + 2 * 256;
  // The record count is checked even when attachments are not read (INT32_MIN with false). An
  // unknown chunk id is only an error when chunks are parsed.
  const DamageCase cases[] = {
      {"record count beyond the file", 20, 3, true, ProgramReadResult::kDamaged},
      {"negative record count", 20, -1, true, ProgramReadResult::kDamaged},
      {"huge record count", 20, 0x7FFFFFFF, true, ProgramReadResult::kDamaged},
      {"most negative record count", 20, INT32_MIN, false, ProgramReadResult::kDamaged},
      {"record size 512", 16, 512, true, ProgramReadResult::kBadHeader},
      {"negative record size", 16, -256, true, ProgramReadResult::kBadHeader},
      {"negative comment length", chunks + 8, -1, true, ProgramReadResult::kDamaged},
      {"huge comment length", chunks + 8, 0x7FFFFFFF, true, ProgramReadResult::kDamaged},
      {"unknown chunk id", chunks, 7, true, ProgramReadResult::kDamaged},
      {"unknown chunk id, attachments not read", chunks, 7, false, ProgramReadResult::kOk},
      {"huge body count", chunks + 24 + 8, 0x20000000, true, ProgramReadResult::kDamaged},
      {"negative body count", chunks + 24 + 8, -2, true, ProgramReadResult::kDamaged},
      {"huge byte count", chunks + 24 + 12 + 244 + 4, 0x7FFFFFFF, true, ProgramReadResult::kDamaged},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = ValidTwoLineFile();
    // Overwrites the four bytes at offset with value in little-endian order.
    for (int i = 0; i < 4; ++i) b[c.offset + size_t(i)] = uint8_t(uint32_t(c.value) >> (8 * i));
    ProgramData p;
    EXPECT_EQ(DecodeProgram(b.data(), b.size(), c.with_attachments, p), c.result);
  }
}

TEST_F(ProgramFile, NamesThatLeaveTheSaveFolderAreRefused) {
  // A name maps to root/save/<name>.ilc.
  EXPECT_EQ(ProgramPath(root_, "P1"), root_ + "/save/P1.ilc");
  // Separators of either kind, "." and "..", the empty name and an embedded NUL all give an empty
  // path. Writing then fails with kCannotCreate and reading fails with kCannotOpen.
  const std::string bad[] = {"../x", "a/b", "..", ".", "", "a\\b", std::string("a\0b", 3)};
  std::vector<InstructionRecord> one(1);
  for (const std::string& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ProgramPath(root_, name), "");
    EXPECT_EQ(WriteProgram(root_, name, 0, one, nullptr), ProgramWriteResult::kCannotCreate);
    ProgramData p;
    EXPECT_EQ(ReadProgram(root_, name, true, p), ProgramReadResult::kCannotOpen);
  }
  // Confirms the "../x" write did not land beside the save folder.
  EXPECT_FALSE(PathExists(root_ + "/x.ilc"));
  // Names with dots inside are ordinary names.
  EXPECT_EQ(WriteProgram(root_, "a..b", 0, one, nullptr), ProgramWriteResult::kOk);
}

TEST_F(ProgramFile, SaveWithoutTheSaveFolderFails) {
  // The save folder is removed, and WriteProgram does not recreate it.
  std::system(("rm -rf '" + root_ + "/save'").c_str());
  std::vector<InstructionRecord> one(1);
  EXPECT_EQ(WriteProgram(root_, "nofolder", 1, one, nullptr), ProgramWriteResult::kCannotCreate);
}

TEST(ModelCompatibility, CountsAndAnalogClassDecide) {
  // Each model code maps to ModelCounts; the first field is the axis count and the second the
  // input count, as the case comments show.
  const std::map<int32_t, ModelCounts> catalogue = {
      {0x0804, {4, 16, 16}}, {0x0806, {6, 24, 24}}, {0x0803, {3, 16, 16}},
      {0x080A, {4, 16, 16}}, {0x081A, {6, 24, 24}}, {0x0C06, {6, 8, 24}},
  };
  // The check asks this callback for counts and treats a false return as an unknown model.
  ModelCountsLookup lookup = [&](int32_t model, ModelCounts& counts) {
    auto it = catalogue.find(model);
    if (it == catalogue.end()) return false;
    counts = it->second;
    return true;
  };
  struct CompatCase {
    int32_t program;
    int32_t current;
    ModelCheckResult result;
  };
  // A current model of 0 or below means none is chosen, and a program model of 0 or below passes.
  // An unknown model on either side is incompatible, as are fewer axes or inputs under the current
  // model. 0x0804 and 0x080A have equal counts yet fail, so the analog class comes from the model
  // code, not from the counts.
  const CompatCase cases[] = {
      {0x0804, 0, ModelCheckResult::kNoModelChosen},
      {0x0804, -1, ModelCheckResult::kNoModelChosen},
      {0, 0x0803, ModelCheckResult::kPass},        // program without a model
      {-5, 0x0803, ModelCheckResult::kPass},
      {0x0804, 0x0804, ModelCheckResult::kPass},
      {0x0804, 0x0806, ModelCheckResult::kPass},   // 4 axes under 6 of the same class
      {0x0804, 0x0803, ModelCheckResult::kIncompatible},  // under 3 axes
      {0x0804, 0x080A, ModelCheckResult::kIncompatible},  // analog class differs
      {0x080A, 0x081A, ModelCheckResult::kPass},
      {0x080A, 0x0806, ModelCheckResult::kIncompatible},
      {0x0804, 0x0C06, ModelCheckResult::kIncompatible},  // fewer inputs
      {0x0804, 0x0999, ModelCheckResult::kIncompatible},  // current model not in the catalogue
      {0x0999, 0x0806, ModelCheckResult::kIncompatible},
  };
  for (const CompatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.program << " under " << c.current);
    EXPECT_EQ(CheckModelCompatibility(c.program, c.current, lookup), c.result);
  }
  EXPECT_STREQ(ModelCheckMessage(ModelCheckResult::kNoModelChosen), "请先在【设备】界面中选择控制器型号！");
  EXPECT_STREQ(ModelCheckMessage(ModelCheckResult::kIncompatible),
               "原文件对应的控制器型号不能兼容当前设置的控制器型号！  保存失败！");
  EXPECT_STREQ(ModelCheckMessage(ModelCheckResult::kPass), "");
}

}  // namespace
}  // namespace zel
