// The text form of a program: back to the same file bytes for programs of every instruction type with
// comments and extension data, the named fields where a reader expects them, and refusals that name
// the line at fault.
#include "core/program_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace zel {
namespace {

// The type codes the round-trip case gives one line each, in this order; code::kEmpty is first, so
// the first line also has no fields set.
const int kEveryType[] = {code::kEmpty, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 64, 65, 66, 67, 68, 69, 80, 81,
                          82, 83, 84, 85, 86, 87, 88, 128, 129, 130, 131, 160, 161, 162, 176, 177, 178, 512, 700};

// A record of the type with every named field set to a value of its own.
InstructionRecord Filled(int type, int seed) {
  InstructionRecord r(type);
  r.SetEditLine(seed);
  // Only the arc gets a sub mode here, so just one line of the every-type case has a sub mode set
  // to 2.
  if (type == code::kArc) r.SetSubMode(2);
  // k counts up from the seed, so each field gets a value of its own: seed 3 writes 4 into the
  // first field, 5 into the next, and so on.
  int k = seed;
  for (const FieldLayout* f : FieldsOfType(type)) {
    // An empty line keeps all its fields untouched, whatever FieldsOfType returns for it.
    if (type == code::kEmpty) break;
    if (f->type == FieldType::kText) {
      // Non-ASCII characters, an embedded quote and a trailing backslash make the text form escape
      // and unescape them to come back byte for byte.
      r.SetText(f->field, "子程序\"" + std::to_string(++k) + "\\");
      continue;
    }
    // Each element of an array field gets its own value: reals become negative tenths, and ints
    // fold into 1..200, so k=205 writes 6.
    for (size_t i = 0; i < f->count; ++i) {
      if (f->type == FieldType::kF64)
        r.SetReal(f->field, (++k) * -0.1, i);
      else
        r.SetInt(f->field, (++k) % 200 + 1, i);
    }
  }
  return r;
}

// Body b has byte i set to fill+b+i and loose byte i set to fill^i, both wrapping to 8 bits: fill
// 40, body 1, byte 2 gives 43.
ExtensionData Extension(uint8_t fill, size_t bodies, size_t bytes) {
  ExtensionData ext;
  for (size_t b = 0; b < bodies; ++b) {
    InstructionBody body{};
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(fill + b + i);
    ext.bodies.push_back(body);
  }
  for (size_t i = 0; i < bytes; ++i) ext.bytes.push_back(uint8_t(fill ^ i));
  return ext;
}

// Records and attachments pair by index; FileOf gives a case with no attachments one blank
// attachment per record.
struct ProgramCase {
  const char* name;
  int32_t model;
  std::vector<InstructionRecord> records;
  std::vector<LineAttachment> attachments;
};

std::vector<ProgramCase> Programs() {
  std::vector<ProgramCase> cases;
  cases.push_back({"empty program", 0, {}, {}});
  // A negative model number must also survive the round trip.
  cases.push_back({"one empty line, no model", -3, {InstructionRecord()}, {}});

  ProgramCase every{"every type with comments", 0x8A04, {}, {}};
  for (int type : kEveryType) {
    // The seed is the record's index, so no two lines of the case share their values.
    every.records.push_back(Filled(type, int(every.records.size())));
    LineAttachment a;
    // The size is taken after the push, so the 2nd, 4th, 6th… lines get a comment; it has a
    // newline, a tab, quotes and a backslash for the text form to escape.
    if (every.records.size() % 2 == 0) a.comment = "第" + std::to_string(every.records.size()) + "行 \"引号\"\n换行\t\\";
    every.attachments.push_back(a);
  }
  cases.push_back(every);

  ProgramCase ext{"extension lines with data", 0x0804, {}, {}};
  for (int i = 0; i < 4; ++i) {
    InstructionRecord r = Filled(512 + i, i);
    ext.records.push_back(r);
    LineAttachment a;
    a.extension = Extension(uint8_t(i * 40), size_t(i + 1), size_t(i * 7));
    // Only the third extension line also has a comment, so one line carries both kinds of
    // attachment.
    if (i == 2) a.comment = "扩展指令";
    ext.attachments.push_back(a);
  }
  cases.push_back(ext);

  // What no named field says: filler bytes, negative zero, a text without terminator, out-of-table
  // header values.
  ProgramCase odd{"bytes beyond the named fields", 0x7FFFFFFF, {}, {}};
  InstructionRecord noise;
  // Each byte from offset 4 gets i*37+11 truncated to 8 bits (offset 4 gets 159); SetType comes
  // after, so the line still reads as a delay.
  for (size_t i = 4; i < kRecordSize; ++i) noise.Bytes()[i] = uint8_t(i * 37 + 11);
  noise.SetType(code::kDelay);
  odd.records.push_back(noise);
  InstructionRecord zero(code::kSetVariable);
  // Negative zero and the smallest denormal must keep their exact bits through the decimal text.
  zero.SetReal(Field::kSetVarConstant, -0.0);
  zero.SetReal(Field::kSetVarA, std::numeric_limits<double>::denorm_min());
  odd.records.push_back(zero);
  InstructionRecord full_text(code::kCall);
  // Every 16-bit unit of the call's program field is filled, so no terminator is left and the text
  // has to cover the field's full width.
  for (size_t u = 0; u < LayoutOf(Field::kCallProgram).count; ++u)
    PutU16(full_text.Bytes().data() + LayoutOf(Field::kCallProgram).offset + 2 * u, uint16_t(0x4E00 + u));
  odd.records.push_back(full_text);
  InstructionRecord surrogate(code::kTimer);
  // A lone high surrogate cannot be decoded as UTF-16 text, yet the line must still come back with
  // the same bytes.
  PutU16(surrogate.Bytes().data() + LayoutOf(Field::kTimerProgram).offset, 0xD800);
  odd.records.push_back(surrogate);
  InstructionRecord unknown(code::kEmpty);
  // A type outside the table, the lowest 16-bit sub mode and edit line -1 all have to be written
  // out and read back as they stand.
  unknown.SetType(-7);
  unknown.SetSubMode(-32768);
  unknown.SetEditLine(-1);
  unknown.Bytes()[255] = 1;
  odd.records.push_back(unknown);
  cases.push_back(odd);
  return cases;
}

std::vector<uint8_t> FileOf(const ProgramCase& c) {
  // CollectAttachments always gets one attachment per record, even when a case lists none.
  AttachmentChunks chunks = CollectAttachments(c.attachments.empty()
                                                   ? std::vector<LineAttachment>(c.records.size())
                                                   : c.attachments);
  return EncodeProgram(c.model, c.records, &chunks);
}

// A file holding a NaN (damaged, or made by something else) is shown, but its text is not taken back:
// a non-finite value would drive the axes anywhere.
TEST(ProgramText, AFileHoldingANaNIsShownButItsTextIsRefused) {
  InstructionRecord nan(code::kDelay);
  // The raw bits of a quiet NaN with a payload go straight into the seconds field.
  PutU64(nan.Bytes().data() + LayoutOf(Field::kDelaySeconds).offset, 0x7FF8000000000ABCull);
  const std::vector<uint8_t> file = EncodeProgram(0x804A, {nan}, nullptr);
  ProgramData read;
  ASSERT_EQ(DecodeProgram(file.data(), file.size(), true, read), ProgramReadResult::kOk);
  const std::string text = ProgramToText(read);
  EXPECT_NE(text.find("seconds=nan"), std::string::npos) << text;
  ProgramData back;
  ProgramTextError error;
  EXPECT_FALSE(ProgramFromText(text, back, error));
  EXPECT_EQ(error.line, 2u) << ProgramTextMessage(error);
  EXPECT_NE(ProgramTextMessage(error).find("seconds"), std::string::npos) << ProgramTextMessage(error);
}

TEST(ProgramText, ReadingTheTextBackGivesTheFileByteForByte) {
  for (const ProgramCase& c : Programs()) {
    const std::vector<uint8_t> file = FileOf(c);
    ProgramData read;
    ASSERT_EQ(DecodeProgram(file.data(), file.size(), true, read), ProgramReadResult::kOk) << c.name;
    const std::string text = ProgramToText(read);
    ProgramData back;
    ProgramTextError error;
    ASSERT_TRUE(ProgramFromText(text, back, error)) << c.name << ": " << ProgramTextMessage(error) << "\n" << text;
    // The text read back is encoded again and must match the file it came from byte for byte.
    EXPECT_EQ(EncodeProgram(back.model, back.records, &back.chunks), file) << c.name << "\n" << text;
    // One text line per program line after the header.
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), c.records.size() + 1) << c.name;
  }
}

TEST(ProgramText, NamedFieldsLandAtTheirRecordOffsets) {
  // The blank line and the # line give no records, so four instruction lines make four records,
  // and ext600 becomes record 2.
  const std::string text =
      "zelworks-program 1 model=0x8A04\n"
      "output port=3 state=1 comment=\"夹紧\"\n"
      "\n"
      "# a note of the reader's own\n"
      "line axis_mask=5 speed=2.5 target=1,-2 edit_line=258\n"
      "ext600 value=2 ext_bodies=" + std::string(488, 'a') + " ext_bytes=0102\n"
      "jump line=010\n";
  ProgramData p;
  ProgramTextError error;
  ASSERT_TRUE(ProgramFromText(text, p, error)) << ProgramTextMessage(error);
  EXPECT_EQ(p.model, 0x8A04);
  ASSERT_EQ(p.records.size(), 4u);
  EXPECT_EQ(p.records[3].Int(Field::kJumpLine), 10);  // never octal
  const uint8_t* out = p.records[0].Bytes().data();
  // Little-endian bytes: the output type 65 at offset 4, port 3 as 16 bits at offset 12 and state
  // 1 at offset 14.
  const uint8_t expect_output[] = {0, 0, 0, 0, 65, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0};
  EXPECT_EQ(std::memcmp(out, expect_output, sizeof expect_output), 0);
  const uint8_t* line = p.records[1].Bytes().data();
  // Line type 1 at offset 4; edit_line 258 is 0x0102, stored as 2,1 at offset 8; axis mask 5 at
  // offset 12.
  const uint8_t expect_line_head[] = {0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 0, 0, 5, 0};
  EXPECT_EQ(std::memcmp(line, expect_line_head, sizeof expect_line_head), 0);
  const uint8_t speed_2_5[] = {0, 0, 0, 0, 0, 0, 4, 0x40};     // 2.5 at offset 32
  const uint8_t minus_2[] = {0, 0, 0, 0, 0, 0, 0, 0xC0};       // target[1] = -2 at offset 48
  EXPECT_EQ(std::memcmp(line + 32, speed_2_5, 8), 0);
  EXPECT_EQ(std::memcmp(line + 48, minus_2, 8), 0);
  ASSERT_EQ(p.chunks.comments.size(), 1u);
  EXPECT_EQ(p.chunks.comments[0].line, 0);
  EXPECT_EQ(p.chunks.comments[0].text, "夹紧");
  ASSERT_EQ(p.chunks.extensions.size(), 1u);
  EXPECT_EQ(p.chunks.extensions[0].line, 2);
  EXPECT_EQ(p.chunks.extensions[0].data.bodies[0][0], 0xAA);
  EXPECT_EQ(p.chunks.extensions[0].data.bytes, (std::vector<uint8_t>{1, 2}));
}

TEST(ProgramText, FaultsAreRefusedWithTheirLineAndTheProgramIsLeftAlone) {
  struct Case {
    const char* text;
    size_t line;
    ProgramTextFault fault;
  };
  const Case cases[] = {
      {"", 1, ProgramTextFault::kNoHeader},
      {"delay seconds=1\n", 1, ProgramTextFault::kNoHeader},
      {"zelworks-program 2 model=0\n", 1, ProgramTextFault::kNoHeader},
      {"zelworks-program 1 model=0\ndelay seconds=1\nteleport x=1\n", 3, ProgramTextFault::kUnknownName},
      {"zelworks-program 1 model=0\n\n# c\noutput colour=1\n", 4, ProgramTextFault::kUnknownName},
      {"zelworks-program 1 model=0\ncode1 axis_mask=1\n", 2, ProgramTextFault::kUnknownName},  // "line" is its word
      {"zelworks-program 1 model=0\next12 value=1\n", 2, ProgramTextFault::kUnknownName},
      {"zelworks-program 1 model=0\noutput port=65536\n", 2, ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\noutput port=-1\n", 2, ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\nrun_state value=256\n", 2, ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\nline target=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n", 2,
       ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\ncall program=\"" "0123456789012345678901234567890123456789012345678901234567890123" "\"\n",
       2, ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\ndelay raw@250=00112233445566\n", 2, ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\ndelay sub_mode=40000\n", 2, ProgramTextFault::kOutOfRange},
      {"zelworks-program 1 model=0\ndelay seconds=1x\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ndelay seconds\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ndelay seconds=1 seconds=2\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ndelay comment=\"open\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ndelay comment=\"a\\q\"\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ndelay ext_bodies=00ff\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ndelay ext_bytes=0102\n", 2, ProgramTextFault::kDamaged},
      {"zelworks-program 1 model=0\ncall program=abc\n", 2, ProgramTextFault::kDamaged},
  };
  for (const Case& c : cases) {
    ProgramData p;
    // A model and record count set beforehand let the test see that a refused text leaves the
    // program as it was.
    p.model = 77;
    p.records.resize(2);
    ProgramTextError error;
    EXPECT_FALSE(ProgramFromText(c.text, p, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.fault, c.fault) << c.text << " " << ProgramTextMessage(error);
    EXPECT_EQ(p.model, 77);
    EXPECT_EQ(p.records.size(), 2u);
    // rfind with start 0 is a prefix test: the message must begin with the faulty line's number in
    // 第N行： form.
    EXPECT_EQ(ProgramTextMessage(error).rfind("第" + std::to_string(c.line) + "行：", 0), 0u);
  }
}

TEST(ProgramText, AProgramOfMoreThanTheLineLimitIsRefused) {
  std::string text = "zelworks-program 1 model=0\n";
  for (int i = 0; i <= kProgramLinesMax; ++i) text += "empty\n";
  ProgramData p;
  ProgramTextError error;
  EXPECT_FALSE(ProgramFromText(text, p, error));
  EXPECT_EQ(error.fault, ProgramTextFault::kTooManyLines);
  EXPECT_EQ(error.line, size_t(kProgramLinesMax) + 2);
}

}  // namespace
}  // namespace zel
