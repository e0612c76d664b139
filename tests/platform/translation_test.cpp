// The interface language: the saved choice and --lang words, the locale rule of "跟随系统", the .qm
// reader against hand-made files, and Tr() with the installation's own English file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/translation.h"
#include "platform/ui_language.h"

namespace zel {
namespace {

// A .qm file as lrelease writes it: the 16-byte magic, then blocks {tag, u32 big-endian length, bytes};
// the messages block (0x69) holds records of {tag, u32 length, bytes} items closed by 0x01.
class QmBytes {
 public:
  // The fixed 16-byte header the reader checks first; DamagedFilesLeaveTheCatalogueEmpty changes
  // its first byte to get a file refused.
  QmBytes() { bytes_ = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd}; }
  // One message: context (0x07), source (0x06), comment (0x08, empty), translation (0x03, UTF-16BE).
  QmBytes& Message(const std::string& context, const std::string& source, const std::u16string& translation) {
    // Items are written translation first and context last, then the 0x01 byte closes the record.
    Item(messages_, 0x03, Utf16BigEndian(translation));
    Item(messages_, 0x06, source);
    Item(messages_, 0x08, "");
    Item(messages_, 0x07, context);
    messages_.push_back(0x01);
    return *this;
  }
  // Appends bytes to the messages block as they are, so a test can build a record the reader must
  // refuse.
  QmBytes& RawMessages(const std::string& raw) {
    messages_ += raw;
    return *this;
  }
  // A block the reader has no use for (lrelease writes the hashes 0x42 first).
  std::string Bytes(bool with_hashes = true) const {
    std::string out(bytes_.begin(), bytes_.end());
    // With with_hashes false the messages block follows the header directly, leaving no block for
    // the reader to skip.
    if (with_hashes) Item(out, 0x42, std::string(8, '\x11'));
    Item(out, 0x69, messages_);
    return out;
  }

  // One tag byte, then the length in four bytes, most significant first, then the data; a 3-byte
  // string gives the tag, 00 00 00 03 and the three bytes.
  static void Item(std::string& out, uint8_t tag, const std::string& data) {
    out.push_back(char(tag));
    const uint32_t n = uint32_t(data.size());
    for (int shift : {24, 16, 8, 0}) out.push_back(char((n >> shift) & 0xFF));
    out += data;
  }
  static std::string Utf16BigEndian(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) out += {char(unit >> 8), char(unit & 0xFF)};
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
  std::string messages_;
};

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/zel-translation-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so dir_template holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    // The data folder exists from the start because SavedChoiceKeepsTheOtherLinesOfItsFile writes
    // data/ui.ini into it.
    std::filesystem::create_directories(dir_ + "/data");
  }
  void TearDown() override {
    // The chosen language stays in effect for the whole process, so it is set back to Chinese
    // before the next test runs.
    UseUiLanguage(dir_, UiLanguage::kChinese);
    std::filesystem::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(TranslationTest, CatalogueFindsByContextThenBySourceAlone) {
  const std::string path = Write("a.qm", QmBytes()
                                             .Message("CFoo", "确定", u"OK2")
                                             .Message("zel", "确定", u"OK")
                                             .Message("zel", "第%1行", u"Line %1")
                                             .Message("zel", "轴", u"axis \u00b0")
                                             .Bytes());
  TranslationCatalogue catalogue;
  ASSERT_TRUE(catalogue.Load(path));
  // Four messages go in but Size reports three; Find below still returns the CFoo message.
  EXPECT_EQ(catalogue.Size(), 3u);
  struct Case {
    const char* context;
    const char* source;
    const char* expected;  // nullptr: none
  } cases[] = {
      {"CFoo", "确定", "OK2"},
      {"zel", "确定", "OK"},
      {"CBar", "确定", "OK"},  // another view asking: the Qt-free table's text
      {nullptr, "第%1行", "Line %1"},
      {nullptr, "轴", "axis \xc2\xb0"},
      {"zel", "取消", nullptr},
      {"zel", "", nullptr},
  };
  // A context with no message of its own (CBar) or a null context falls back to the source alone
  // and gets the zel text; an unknown source or an empty one finds nothing.
  for (const Case& c : cases) {
    const std::string* found = catalogue.Find(c.context, c.source);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr) << c.source;
    } else {
      ASSERT_NE(found, nullptr) << c.source;
      EXPECT_EQ(*found, c.expected);
    }
  }
}

TEST_F(TranslationTest, DamagedFilesLeaveTheCatalogueEmpty) {
  const std::string good = QmBytes().Message("zel", "确定", u"OK").Bytes(false);
  std::string wrong_magic = good;
  wrong_magic[0] = 'X';
  std::string cut = good.substr(0, good.size() - 3);  // the block says more than the file holds
  std::string unknown_item = QmBytes().RawMessages(std::string("\x09\x00\x00\x00\x00\x01", 6)).Bytes(false);
  // An empty file fails too, since it lacks even the header.
  for (const std::string& bytes : {wrong_magic, cut, unknown_item, std::string()}) {
    TranslationCatalogue catalogue;
    EXPECT_FALSE(catalogue.Load(Write("bad.qm", bytes)));
    EXPECT_EQ(catalogue.Size(), 0u);
  }
  TranslationCatalogue missing;
  // A file that does not exist fails the same way.
  EXPECT_FALSE(missing.Load(dir_ + "/none.qm"));
}

TEST_F(TranslationTest, TrUsesTheLanguageOfTheRun) {
  std::filesystem::create_directories(dir_ + "/translations");
  // UseUiLanguage looks for translations/zelworks_en.qm under the folder it is given.
  Write("translations/zelworks_en.qm", QmBytes().Message("zel", "生成成功！", u"Build succeeded!").Bytes());
  const char* source = "生成成功！";
  // EXPECT_EQ on two const char* compares pointers, so while the language is Chinese Tr must
  // return the very pointer it was given.
  EXPECT_EQ(Tr(source), source);
  ASSERT_TRUE(UseUiLanguage(dir_, UiLanguage::kEnglish));
  // The English text is stored elsewhere, so its contents are compared with EXPECT_STREQ.
  EXPECT_STREQ(Tr(source), "Build succeeded!");
  EXPECT_EQ(Tr(std::string("没有的文字")), "没有的文字");
  ASSERT_TRUE(UseUiLanguage(dir_, UiLanguage::kChinese));
  EXPECT_EQ(Tr(source), source);

  // A missing English file keeps the texts as they were.
  std::filesystem::remove(dir_ + "/translations/zelworks_en.qm");
  // Without the file the switch reports false, and Tr still returns the source pointer.
  EXPECT_FALSE(UseUiLanguage(dir_, UiLanguage::kEnglish));
  EXPECT_EQ(Tr(source), source);
}

// Whole sentences with their values: each language puts them where its words want them.
TEST_F(TranslationTest, TrArgsPlacesTheValuesOfTheSentence) {
  std::filesystem::create_directories(dir_ + "/translations");
  Write("translations/zelworks_en.qm", QmBytes()
                                           .Message("zel", "%1 台成功，%2 台未成功。", u"%1 succeeded, %2 failed.")
                                           .Message("zel", "变量%1的值", u"value of variable %1")
                                           .Message("zel", "主线程%1启动程序为程序%2", u"program %2 starts main thread %1")
                                           .Bytes());
  struct Case {
    const char* source;
    std::initializer_list<std::string> args;
    const char* chinese;
    const char* english;
  } cases[] = {
      {"%1 台成功，%2 台未成功。", {"3", "1"}, "3 台成功，1 台未成功。", "3 succeeded, 1 failed."},
      {"变量%1的值", {"12"}, "变量12的值", "value of variable 12"},
      // The English sentence names the values the other way round.
      {"主线程%1启动程序为程序%2", {"1", "8"}, "主线程1启动程序为程序8", "program 8 starts main thread 1"},
      // A value holding a marker is not read again; a marker without a value and a lone % stay.
      {"变量%1的值", {"%2"}, "变量%2的值", "value of variable %2"},
      {"%1 台成功，%2 台未成功。", {"5"}, "5 台成功，%2 台未成功。", "5 succeeded, %2 failed."},
      {"100% 完成 %", {}, "100% 完成 %", "100% 完成 %"},
  };
  // In Chinese the source itself is filled: %1 takes the first value and %2 the second, wherever
  // they stand.
  for (const Case& c : cases) EXPECT_EQ(TrArgs(c.source, c.args), c.chinese) << c.source;
  ASSERT_TRUE(UseUiLanguage(dir_, UiLanguage::kEnglish));
  // In English the translated sentence is filled, so the values follow its markers; the third case
  // gives "program 8 starts main thread 1".
  for (const Case& c : cases) EXPECT_EQ(TrArgs(c.source, c.args), c.english) << c.source;
}

// The file the build makes from translations/zelworks_en.ts.
TEST_F(TranslationTest, TheInstallationsEnglishFileTranslatesTheSharedTexts) {
  // ZEL_INSTALL_DIR is supplied by the build, so this reads the real generated file and not a
  // hand-made one.
  ASSERT_TRUE(UseUiLanguage(ZEL_INSTALL_DIR, UiLanguage::kEnglish));
  EXPECT_STREQ(Tr("确定"), "OK");
  EXPECT_STREQ(Tr("下载失败！原因："), "Download failed! Reason: ");
  EXPECT_STREQ(Tr("进给倍率"), "Feed-rate override");
}

TEST(UiLanguageTest, WordsAndTheSystemLocale) {
  for (const char* word : {"zh", "en", "system"}) {
    UiLanguage language = UiLanguage::kChinese;
    // Each word parses and turns back into the same word, kSystem included.
    ASSERT_TRUE(ParseUiLanguage(word, language)) << word;
    EXPECT_STREQ(UiLanguageWord(language), word);
  }
  UiLanguage untouched = UiLanguage::kEnglish;
  // Parsing is case-sensitive and refuses an empty word; on failure the output keeps its earlier
  // value.
  EXPECT_FALSE(ParseUiLanguage("EN", untouched));
  EXPECT_FALSE(ParseUiLanguage("", untouched));
  EXPECT_EQ(untouched, UiLanguage::kEnglish);
  // An explicit choice resolves to itself; only kSystem looks at the environment.
  EXPECT_EQ(ResolveUiLanguage(UiLanguage::kEnglish), UiLanguage::kEnglish);

  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
    UiLanguage expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, UiLanguage::kChinese},
      {nullptr, nullptr, "zh_CN.UTF-8", nullptr, UiLanguage::kChinese},
      {nullptr, nullptr, "en_US.UTF-8", nullptr, UiLanguage::kEnglish},
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, UiLanguage::kEnglish},
      {"zh_TW.UTF-8", nullptr, "en_US.UTF-8", nullptr, UiLanguage::kChinese},
      {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", nullptr, UiLanguage::kEnglish},
      {nullptr, nullptr, "C", "en_US:zh_CN", UiLanguage::kEnglish},
      {nullptr, nullptr, nullptr, "zh_CN:en", UiLanguage::kChinese},
  };
  // From the cases: LC_ALL outranks LANG and LC_MESSAGES outranks LANG; nothing set gives Chinese;
  // a locale that is not Chinese, such as de_DE, gives English.
  for (const Case& c : cases) {
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"LC_ALL", c.lc_all},
                                      {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}, {"LANGUAGE", c.language}}) {
      // All four variables are set or removed for each case, so no value is left over from the
      // case before.
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    }
    EXPECT_EQ(ResolveUiLanguage(UiLanguage::kSystem), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-") << " " << (c.language ? c.language : "-");
  }
}

TEST_F(TranslationTest, SavedChoiceKeepsTheOtherLinesOfItsFile) {
  // With no file, and below with a word it does not know, the saved choice reads as Chinese.
  EXPECT_EQ(ReadSavedUiLanguage(dir_), UiLanguage::kChinese);  // no file
  Write("data/ui.ini", "; kept\r\n[UI]\r\nLanguage=klingon\r\nOther=1\r\n");
  EXPECT_EQ(ReadSavedUiLanguage(dir_), UiLanguage::kChinese);
  // Saving rewrites only the Language value and leaves the comment, the other key and the CRLF
  // line ends as they were.
  ASSERT_TRUE(SaveUiLanguage(dir_, UiLanguage::kSystem));
  EXPECT_EQ(ReadSavedUiLanguage(dir_), UiLanguage::kSystem);
  std::string text;
  ASSERT_EQ(ReadFileText(dir_ + "/data/ui.ini", text), ReadResult::kOk);
  EXPECT_EQ(text, "; kept\r\n[UI]\r\nLanguage=system\r\nOther=1\r\n");
  ASSERT_TRUE(SaveUiLanguage(dir_, UiLanguage::kEnglish));
  EXPECT_EQ(ReadSavedUiLanguage(dir_), UiLanguage::kEnglish);
}

}  // namespace
}  // namespace zel
