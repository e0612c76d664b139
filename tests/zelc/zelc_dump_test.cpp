// zelc dump and load: a program to text and back to the same bytes, on the demo installation and on a
// program with comments and extension data; faulty texts refused with their line and nothing written.
#include <gtest/gtest.h>

#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

std::string Text(const std::string& path) {
  std::string text;
  ReadFileText(path, text);
  return text;
}

class ZelcDumpTest : public ZelcTest {
 protected:
  std::string Program(const std::string& name) const { return home_ + "/save/" + name + ".ilc"; }
};

TEST_F(ZelcDumpTest, DumpThenLoadGivesTheProgramFileByteForByte) {
  // A program with comments and extension data beside the demo's programs.
  std::vector<InstructionRecord> records = {InstructionRecord(code::kDelay), InstructionRecord(600),
                                            InstructionRecord(code::kProgramEnd)};
  records[0].SetReal(Field::kDelaySeconds, 0.25);
  records[1].SetText(Field::kExtDataPath, "ext/a b.dat");
  std::vector<LineAttachment> lines(3);
  lines[0].comment = "等待 \"工件\"";
  lines[1].extension.bodies.resize(2);
  lines[1].extension.bodies[1][7] = 9;
  lines[1].extension.bytes = {1, 2, 3};
  const AttachmentChunks chunks = CollectAttachments(lines);
  ASSERT_EQ(WriteProgramFile(Program("RICH"), 0x8A04, records, &chunks), ProgramWriteResult::kOk);

  for (const std::string name : {"DEMO1", "DEMO2", "RICH"}) {
    const std::string text_file = dir_ + "/" + name + ".txt";
    ZelcResult dumped = Zelc({"dump", name, text_file});
    ASSERT_EQ(dumped.status, 0) << name << (dumped.err.empty() ? "" : dumped.err[0]);
    ZelcResult to_stdout = Zelc({"dump", name});
    ASSERT_EQ(to_stdout.status, 0);
    std::string joined;
    for (const std::string& line : to_stdout.out) joined += line + "\n";
    EXPECT_EQ(joined, Text(text_file)) << name;

    ZelcResult loaded = Zelc({"load", text_file, name + "_BACK"});
    ASSERT_EQ(loaded.status, 0) << name << (loaded.err.empty() ? "" : loaded.err[0]);
    EXPECT_EQ(Bytes(Program(name + "_BACK")), Bytes(Program(name))) << name;
  }
  const std::string rich = Text(dir_ + "/RICH.txt");
  EXPECT_NE(rich.find("delay seconds=0.25 comment=\"等待 \\\"工件\\\"\""), std::string::npos) << rich;
  EXPECT_NE(rich.find("ext_bytes=010203"), std::string::npos) << rich;
}

TEST_F(ZelcDumpTest, AFaultyTextIsRefusedWithItsLineAndNothingIsWritten) {
  struct Case {
    const char* text;
    const char* first_error;
  };
  const Case cases[] = {
      {"zelworks-program 1 model=0x0804\ndelay seconds=1\nteleport x=1\n", "第3行：未知的名称：teleport"},
      {"zelworks-program 1 model=0x0804\n\noutput port=70000\n", "第3行：数值超出范围：port=70000"},
      {"zelworks-program 1 model=0x0804\ndelay seconds=1.5.2\n", "第2行：无法识别：seconds=1.5.2"},
      // A program value must be a number: NaN and the infinities are refused, also as raw bytes
      // (the delay's seconds lie at offset 16).
      {"zelworks-program 1 model=0x0804\ndelay seconds=nan\n", "第2行：数值超出范围：seconds=nan"},
      {"zelworks-program 1 model=0x0804\ndelay seconds=-inf\n", "第2行：数值超出范围：seconds=-inf"},
      {"zelworks-program 1 model=0x0804\ndelay seconds=infinity\n", "第2行：数值超出范围：seconds=infinity"},
      {"zelworks-program 1 model=0x0804\ndelay seconds=1e999\n", "第2行：无法识别：seconds=1e999"},
      {"zelworks-program 1 model=0x0804\ndelay raw@16=000000000000f87f\n", "第2行：数值超出范围：seconds"},
      // Raw offsets near the integer limits are out of the record, not a wrapped sum.
      {"zelworks-program 1 model=0x0804\ndelay raw@9223372036854775807=00\n",
       "第2行：数值超出范围：raw@9223372036854775807"},
      {"zelworks-program 1 model=0x0804\ndelay raw@9223372036854775800=0102030405060708\n",
       "第2行：数值超出范围：raw@9223372036854775800"},
      {"zelworks-program 1 model=0x0804\ndelay raw@255=0102\n", "第2行：数值超出范围：raw@255"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomic(dir_ + "/bad.txt", std::string(c.text)));
    ZelcResult r = Zelc({"load", dir_ + "/bad.txt", "NEWPROG"});
    EXPECT_EQ(r.status, 1) << c.text;
    ASSERT_EQ(r.err.size(), 1u) << c.text;
    EXPECT_EQ(r.err[0], c.first_error);
    EXPECT_FALSE(PathExists(Program("NEWPROG")));
  }
}

TEST_F(ZelcDumpTest, LoadKeepsAnExistingProgramUnlessForced) {
  ASSERT_EQ(Zelc({"dump", "DEMO2", dir_ + "/d2.txt"}).status, 0);
  const std::vector<uint8_t> demo1 = Bytes(Program("DEMO1"));
  ZelcResult refused = Zelc({"load", dir_ + "/d2.txt", "DEMO1"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(Bytes(Program("DEMO1")), demo1);
  EXPECT_EQ(Zelc({"load", dir_ + "/d2.txt", "DEMO1", "--force"}).status, 0);
  EXPECT_EQ(Bytes(Program("DEMO1")), Bytes(Program("DEMO2")));
}

TEST_F(ZelcDumpTest, AFileTheTextCannotGiveBackIsNotDumped) {
  std::vector<uint8_t> file = Bytes(Program("DEMO1"));
  file.push_back(0x55);  // a stray byte after the records reads as a damaged chunk or is dropped
  ASSERT_TRUE(WriteFileAtomic(Program("ODD"), file));
  ZelcResult r = Zelc({"dump", "ODD"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  ASSERT_EQ(r.err.size(), 1u);
}

}  // namespace
}  // namespace zel::test
