// zelc in English: --lang en and the saved interface language turn its build lines, download progress
// and refusals into English, against zelsim on a pseudo-terminal; user data (program and axis names)
// stays as written. The Chinese default is checked by the other zelc suites, unchanged.
#include <fstream>
#include <regex>

#include "tests/link/sim_process.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

// Looks only at lead bytes: any byte 0xE3..0xE9 starts a three-byte UTF-8 character in the first
// range, and 0xEF followed by a byte of at least 0xBC starts one in the full-width range. For
// example, the axis name "X轴" holds 0xE8, and "：" is EF BC 9A. Two-byte characters such as
// accented Latin letters (lead 0xC3) do not count. The i + 1 check keeps a trailing 0xEF from
// reading past the end.
bool HasChinese(const std::string& line) {
  // UTF-8 lead bytes of U+3000..U+9FFF and U+FF00..U+FFEF.
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xE3 && c <= 0xE9) return true;
    if (c == 0xEF && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) >= 0xBC) return true;
  }
  return false;
}

class ZelcEnglishTest : public ZelcTest {
 protected:
  // The simulator is told the model and the installation's tmp/zelsim.tty link, followed by any
  // extra options. The ASSERT returns only from this helper, so a failed start shows as the
  // assertion failure plus whatever the caller's next checks report.
  void StartSim(const std::string& model = "0x804A", Lines more = {}) {
    Lines options{"--model", model, "--link", home_ + "/tmp/zelsim.tty"};
    options.insert(options.end(), more.begin(), more.end());
    ASSERT_TRUE(sim_.Start(options)) << sim_.error();
  }
  // args is taken by value, so the caller's list stays as it is. --lang en goes in front so it is
  // read as an option before the command, not as one of the command's arguments.
  ZelcResult English(Lines args, const std::string& input = std::string()) const {
    args.insert(args.begin(), {"--lang", "en"});
    return Zelc(args, input);
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next zelc run reads it. It is written with CR LF lines under [UI].
  void SaveLanguage(const std::string& word) {
    std::ofstream(home_ + "/data/ui.ini") << "[UI]\r\nLanguage=" << word << "\r\n";
  }
  SimProcess sim_;
};

TEST_F(ZelcEnglishTest, BuildPrintsEnglishLines) {
  ZelcResult r = English({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"});
  ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
  ASSERT_EQ(r.out.size(), 6u);
  EXPECT_EQ(r.out[0], "Compiling program: \"DEMO1\" ");
  EXPECT_EQ(r.out[1], "Compiling program: \"DEMO2\" ");
  EXPECT_EQ(r.out[2], "Build succeeded!");
  EXPECT_EQ(r.out[3], "Built file name: demo.zelExe");
  // The build time changes from run to run, so only its English label is matched.
  EXPECT_TRUE(std::regex_match(r.out[4], std::regex("Built at: .+"))) << r.out[4];
  EXPECT_EQ(r.out[5], "Saved in: " + home_ + "/build/");

  // The saved selection the build falls back on, and the refusal to overwrite without --force.
  ZelcResult again = English({"build", "--name", "demo"});
  EXPECT_EQ(again.status, 1);
  ASSERT_FALSE(again.out.empty());
  EXPECT_EQ(again.out[0],
            "No --t1/--t2 given, building the saved program selection: main thread 1 DEMO1; main thread 2 DEMO2");
  EXPECT_EQ(again.err, Lines{"The file already exists. Overwrite it? (add --force to overwrite)"});
}

TEST_F(ZelcEnglishTest, DownloadAndItsRefusalsInEnglish) {
  // The package is built without --lang, so only the download run below has to speak English.
  ASSERT_EQ(Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"}).status, 0);
  StartSim();
  ZelcResult r = English({"download", "demo", "--port", "99"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, (Lines{"Download starting, please wait...", "Downloading parameters...", "Parameters downloaded.",
                          "Downloading system settings...", "System settings downloaded.", "Downloading programs...",
                          "Download complete! Start the program from the monitor page."}));
  EXPECT_EQ(sim_.Value("part program").substr(0, 2), "1 ");

  ZelcResult short_password = English({"download", "demo", "--port", "99", "--password", "1234567"});
  EXPECT_EQ(short_password.status, 1);
  EXPECT_EQ(short_password.err, Lines{"The download password has the wrong length."});

  // The device table: English labels, the axis names of the settings as the user keeps them.
  ZelcResult info = English({"info", "--port", "99"});
  EXPECT_EQ(info.status, 0);
  ASSERT_EQ(info.out.size(), 9u);
  EXPECT_EQ(info.out[0], "Controller model:zEL804A");
  EXPECT_EQ(info.out[1], "Max. axes:4");
  ZelcResult monitor = English({"monitor", "--port", "99"});
  EXPECT_EQ(monitor.status, 0);
  ASSERT_GE(monitor.out.size(), 6u);
  EXPECT_EQ(monitor.out[0], "Axis name  Position");
  EXPECT_EQ(monitor.out[1], "X轴  0.000");  // the model's 4 axes by their names
  for (size_t i = 5; i < monitor.out.size(); ++i) EXPECT_FALSE(HasChinese(monitor.out[i])) << monitor.out[i];
  EXPECT_EQ(monitor.out[7], "Main thread 1: Stop");
}

TEST_F(ZelcEnglishTest, ControllerRefusalsInEnglish) {
  ASSERT_EQ(Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"}).status, 0);
  StartSim("0x806A");
  // A model differing from the package is refused on standard output, not standard error.
  ZelcResult other_model = English({"download", "demo", "--port", "99"});
  EXPECT_EQ(other_model.status, 1);
  EXPECT_EQ(other_model.out, Lines{"The file does not match the target controller model."});
  // There is one simulator member, so it must be stopped before the fault run restarts it.
  sim_.Stop();

  StartSim("0x804A", {"--fault", "result,code=0x82,value=8,times=0"});
  ZelcResult refused = English({"download", "demo", "--port", "99"});
  EXPECT_EQ(refused.status, 1);
  ASSERT_GE(refused.out.size(), 4u);
  // The reason prints as its own line after an empty "Reason: " line, and the last line sums up
  // what the controller still holds.
  EXPECT_EQ(refused.out[2], "Download failed! Reason: ");
  EXPECT_EQ(refused.out[3], "Wrong password!");
  EXPECT_EQ(refused.out.back(), "In the controller: Parameters: old, System settings: old, Programs: old.");
  for (const std::string& line : refused.out) EXPECT_FALSE(HasChinese(line)) << line;
}

// The saved choice of the system settings page is zelc's default too; --lang overrides it for one run.
TEST_F(ZelcEnglishTest, SavedLanguageAndTheOptionThatOverridesIt) {
  const Lines english{"Compiling program: \"DEMO1\" ", "Build succeeded!"};
  const Lines chinese{"正在编译程序： \"DEMO1\" ", "生成成功！"};
  struct Case {
    std::string saved;  // empty: no ui.ini
    Lines option;
    // This is a reference to the english or chinese list above, both of which live for the whole
    // test.
    const Lines& expected;
  } cases[] = {
      {"", {}, chinese},
      {"en", {}, english},
      {"en", {"--lang", "zh"}, chinese},
      {"zh", {"--lang", "en"}, english},
      {"klingon", {}, chinese},
  };
  // Each build gets its own name, p1..p5, so no case runs into the overwrite refusal of an earlier
  // one.
  int n = 0;
  for (const Case& c : cases) {
    // The file is removed each round so that an empty saved value really means no ui.ini. An
    // unknown word such as klingon falls back to Chinese.
    std::remove((home_ + "/data/ui.ini").c_str());
    if (!c.saved.empty()) SaveLanguage(c.saved);
    Lines args = c.option;
    for (const std::string& word : {std::string("build"), std::string("--name"), "p" + std::to_string(++n),
                                    std::string("--t1"), std::string("DEMO1")})
      args.push_back(word);
    // Zelc, not English: only the case's own option, if any, overrides the saved language.
    ZelcResult r = Zelc(args);
    ASSERT_EQ(r.status, 0) << c.saved;
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ((Lines{r.out[0], r.out[1]}), c.expected) << c.saved;
  }

  // An unsupported --lang value is a usage error with status 2.
  ZelcResult bad = Zelc({"--lang", "fr", "ports"});
  EXPECT_EQ(bad.status, 2);
  ASSERT_FALSE(bad.err.empty());
  EXPECT_EQ(bad.err[0], "zelc: --lang takes zh, en or system");
}

}  // namespace
}  // namespace zel::test
