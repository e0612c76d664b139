// The build page without its window: the build's lines reach the list in order through the window's
// queue and the built package lands in the download field; refusals add their one line; the download
// buttons refuse before any job and say "正在下载..." while the page builds or downloads; a job whose
// port has closed by the time it runs says so.
#include "pages/build_page/build_page.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "core/instruction_record.h"
#include "core/program_file.h"
#include "platform/file.h"
#include "services/workspace.h"
#include "tests/buildpkg/temp_install.h"

namespace zel {
namespace {

// Programs are written for this model unless a test passes another; program D uses 0x0806, and
// selecting it together with a kModel program gives the different-model refusal.
constexpr int32_t kModel = 0x0803;  // 3 axes in the test catalogue

// Records each view call instead of drawing, so tests can read the lines, count clears, questions
// and state changes, and see the last progress; `overwrite` is the answer AskOverwrite gives.
class RecordingView : public BuildPageView {
 public:
  void AddLine(const std::string& line) override { lines.push_back(line); }
  void ClearLines() override {
    lines.clear();
    ++clears;
  }
  bool AskOverwrite() override {
    ++questions;
    return overwrite;
  }
  void ShowPackage(const std::string& name) override { package = name; }
  void ShowProgress(size_t done, size_t total) override { progress = {done, total}; }
  void StateChanged() override { ++state_changes; }

  std::vector<std::string> lines;
  int clears = 0, questions = 0, state_changes = 0;
  bool overwrite = true;
  std::string package;
  // Starts at {99, 99} so that {0, 0} after a download press shows that ShowProgress was actually
  // called.
  std::pair<size_t, size_t> progress{99, 99};
};

// The window's event queue: calls posted from any thread, run by Pump on the test's thread.
class WindowQueue {
 public:
  // Queues each posted call under the mutex instead of running it, so calls the build makes from
  // its own thread run only when Pump runs on the test's thread. The lambda keeps `this`, so the
  // queue must outlive the page; the fixture declares queue_ before page_, which destroys the page
  // first.
  BuildPage::Post Poster() {
    return [this](std::function<void()> call) {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(std::move(call));
    };
  }
  // Takes one call at a time under the lock and runs it after releasing it, so a call that posts
  // another does not deadlock, and the new call still runs in the same Pump; it returns once the
  // queue is empty.
  void Pump() {
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (calls_.empty()) return;
        call = std::move(calls_.front());
        calls_.pop_front();
      }
      call();
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

class BuildPageTest : public TempInstallTest {
 protected:
  // The workspace sits on the temporary install root and gets the test catalogue, so kModel is a
  // known model; the page reports through the queue's poster.
  void SetUp() override {
    TempInstallTest::SetUp();
    ws_ = std::make_unique<Workspace>(root_);
    LoadTestCatalogue(ws_->Models());
    page_ = std::make_unique<BuildPage>(*ws_, builds_, view_, queue_.Poster());
  }
  // Waits for any build the test started before destroying the page, so no build is still running
  // once the page is gone.
  void TearDown() override {
    builds_.Wait();
    page_.reset();
    TempInstallTest::TearDown();
  }
  // Writes the program file under the install root; a failed write ends only this helper, through
  // ASSERT.
  void Program(const std::string& name, std::vector<InstructionRecord> records, int32_t model = kModel) {
    ASSERT_EQ(WriteProgram(root_, name, model, records, nullptr), ProgramWriteResult::kOk);
  }
  // Slot numbers are 1-based and unnamed slots stay empty: {9, "B"} lands in fields[8], the index
  // the first test later reads from slot_programs.
  static std::array<std::string, kSlotCount> Slots(std::vector<std::pair<int, std::string>> named) {
    std::array<std::string, kSlotCount> fields;
    for (const auto& [slot, name] : named) fields[size_t(slot - 1)] = name;
    return fields;
  }
  // Lets a started build end and delivers what it reported.
  void Settle() {
    // The build must end first so that everything it posted is queued; Pump then delivers all of
    // it in posting order.
    builds_.Wait();
    queue_.Pump();
  }

  std::unique_ptr<Workspace> ws_;
  BuildService builds_;
  RecordingView view_;
  WindowQueue queue_;
  std::unique_ptr<BuildPage> page_;
};

// A record that calls another program: with A calling C, C is compiled even though no slot names
// it.
InstructionRecord Call(const std::string& program) {
  InstructionRecord r(code::kCall);
  r.SetText(Field::kCallProgram, program);
  return r;
}

TEST_F(BuildPageTest, BuildListsItsLinesInOrderAndPutsThePackageIntoTheDownloadField) {
  Program("A", {Call("C"), InstructionRecord(code::kEmpty)});
  Program("B", {InstructionRecord(code::kEmpty)});
  Program("C", {InstructionRecord(code::kEmpty)});
  view_.lines = {"an old line"};

  ASSERT_EQ(page_->PressBuild("job", Slots({{1, "A"}, {9, "B"}}), 0), BuildButtonResult::kStarted);
  EXPECT_TRUE(page_->Building());
  // A second press while the build runs does nothing at all.
  EXPECT_EQ(page_->PressBuild("other", Slots({{1, "B"}}), 0), BuildButtonResult::kBusy);
  // A download would read the temporary files the build is writing.
  EXPECT_FALSE(page_->PressConfigurationDownload(true, 1000));
  EXPECT_EQ(view_.lines, std::vector<std::string>{"正在下载..."});
  // Cleared so that the count after Settle covers only the lines the build posted.
  view_.lines.clear();
  Settle();

  // Seven lines: A and B from the slots, then C, which A calls, then four result lines.
  ASSERT_EQ(view_.lines.size(), 7u);
  EXPECT_EQ(view_.lines[0], "正在编译程序： \"A\" ");
  EXPECT_EQ(view_.lines[1], "正在编译程序： \"B\" ");
  EXPECT_EQ(view_.lines[2], "正在编译程序： \"C\" ");
  EXPECT_EQ(view_.lines[3], "生成成功！");
  EXPECT_EQ(view_.lines[4], "生成的文件名为：job.zelExe");
  // Only the prefix is checked because the rest of the line is the build's time.
  EXPECT_EQ(view_.lines[5].rfind("生成时间：", 0), 0u);
  EXPECT_EQ(view_.lines[6], "文件存放路径：" + root_ + "/build/");
  // One clear: the build press removed "an old line" before the build's own lines arrived.
  EXPECT_EQ(view_.clears, 1);
  EXPECT_FALSE(page_->Building());
  EXPECT_EQ(view_.state_changes, 2);
  EXPECT_EQ(page_->PackageField(), "job");
  EXPECT_EQ(view_.package, "job");
  EXPECT_TRUE(PathExists(Path("build/job.zelExe")));
  // The fields the page opens with next time.
  EXPECT_EQ(page_->Selection().package_name, "job");
  EXPECT_EQ(page_->Selection().slot_programs[8], "B");
}

TEST_F(BuildPageTest, ARefusedBuildAddsItsOneLineAndWritesNothing) {
  Program("A", {InstructionRecord(code::kEmpty)});
  Program("D", {InstructionRecord(code::kEmpty)}, 0x0806);
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> slots;
    const char* line;
  } cases[] = {
      {"", {{1, "A"}}, "生成失败！ 请先输入目标文件名。"},
      {"../up", {{1, "A"}}, "生成失败！ 请先输入目标文件名。"},  // would leave the build folder
      {"job", {}, "生成失败！ 请先选择程序。"},
      {"job", {{2, "A"}, {13, "A"}}, "主线程1和主线程2不能选择相同的程序。"},
      {"job", {{1, "A"}, {3, "D"}}, "有用于不同型号的程序文件被选择。"},
  };
  // Each case starts from an empty list; Pump delivers anything the refusal posted, and the list
  // must then hold exactly its one line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    view_.lines.clear();
    EXPECT_EQ(page_->PressBuild(c.name, Slots(c.slots), 0), BuildButtonResult::kRefused);
    queue_.Pump();
    EXPECT_EQ(view_.lines, std::vector<std::string>{c.line});
    EXPECT_FALSE(page_->Building());
    EXPECT_TRUE(page_->PackageField().empty());
  }
  // After all five refusals, neither the package nor the temporary configuration file has been
  // written.
  EXPECT_FALSE(PathExists(Path("build/job.zelExe")));
  EXPECT_FALSE(PathExists(Path("tmp/_tmp_.cfgp")));
}

// Interrupt program 3 (irq[2]) contains a line instruction on axis 1; the build is refused over
// that program even though slot 1's program is fine.
TEST_F(BuildPageTest, AnInterpolatingInterruptProgramIsNamedAndNoBuildStarts) {
  Program("A", {InstructionRecord(code::kEmpty)});
  InstructionRecord line(code::kLine);
  line.SetInt(Field::kLineAxisMask, 1);
  Program("I", {line});
  ws_->Factory().other.irq[2] = "I";
  EXPECT_EQ(page_->PressBuild("job", Slots({{1, "A"}}), 0), BuildButtonResult::kRefused);
  queue_.Pump();
  EXPECT_EQ(view_.lines, std::vector<std::string>{"中断程序\"I\"中不能有插补指令"});
  EXPECT_FALSE(page_->Building());
  EXPECT_FALSE(PathExists(Path("build/job.zelExe")));
}

// Declining returns kNotConfirmed after exactly one question, before the list is cleared, and
// leaves the existing file's bytes as they were.
TEST_F(BuildPageTest, DecliningToOverwriteKeepsTheListAndThePackage) {
  Program("A", {InstructionRecord(code::kEmpty)});
  Put("build/job.zelExe", {1, 2, 3});
  view_.lines = {"kept"};
  view_.overwrite = false;
  EXPECT_EQ(page_->PressBuild("job", Slots({{1, "A"}}), 0), BuildButtonResult::kNotConfirmed);
  EXPECT_EQ(view_.questions, 1);
  EXPECT_EQ(view_.lines, std::vector<std::string>{"kept"});
  EXPECT_EQ(Get("build/job.zelExe"), (std::vector<uint8_t>{1, 2, 3}));
}

enum class Button { kPackage, kConfiguration, kTrial };

// Maps a button to its press on the page; the empty job after the switch is false, like a refused
// press.
BuildPage::LinkJob Press(BuildPage& page, Button button, bool connected, const std::string& password = "") {
  switch (button) {
    case Button::kPackage: return page.PressPackageDownload(connected, password);
    case Button::kConfiguration: return page.PressConfigurationDownload(connected, 1000);
    case Button::kTrial: return page.PressTrialDownload(connected);
  }
  return {};
}

TEST_F(BuildPageTest, DownloadButtonsRefuseBeforeAnyJob) {
  const struct {
    Button button;
    bool connected;
    const char* package;
    const char* password;
    const char* line;
  } cases[] = {
      {Button::kPackage, false, "job", "", "设备已断开。"},
      {Button::kPackage, true, "", "", "请先选择下载的程序文件。"},
      {Button::kPackage, true, "job", "1234567", "下载密码 长度不正确。"},
      {Button::kPackage, true, "job", "123456789", "下载密码 长度不正确。"},
      {Button::kConfiguration, false, "job", "", "设备已断开。"},
      {Button::kTrial, false, "job", "", "设备已断开。"},
      {Button::kTrial, true, "", "", "请先选择测试的zelExe文件。"},
  };
  // ChoosePackage sets the download field for each case, with "" meaning no file chosen; a
  // password of 7 or 9 characters is refused, while the 8-character one in the next test is
  // accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    view_.lines.clear();
    page_->ChoosePackage(c.package);
    EXPECT_FALSE(Press(*page_, c.button, c.connected, c.password));
    EXPECT_EQ(view_.lines, std::vector<std::string>{c.line});
    EXPECT_FALSE(page_->Downloading());
  }
}

// A granted download returns a job, marks the page as downloading and resets the progress to {0,
// 0}; until DownloadEnded, every button and a build are refused.
TEST_F(BuildPageTest, WhileADownloadRunsEveryButtonSaysDownloading) {
  page_->ChoosePackage("job");
  BuildPage::LinkJob job = page_->PressPackageDownload(true, "abcdefgh");
  ASSERT_TRUE(job);
  EXPECT_TRUE(page_->Downloading());
  EXPECT_EQ(view_.progress, (std::pair<size_t, size_t>{0, 0}));
  for (Button button : {Button::kPackage, Button::kConfiguration, Button::kTrial}) {
    view_.lines.clear();
    EXPECT_FALSE(Press(*page_, button, true, "abcdefgh"));
    EXPECT_EQ(view_.lines, std::vector<std::string>{"正在下载..."});
  }
  EXPECT_EQ(page_->PressBuild("job", Slots({{1, "A"}}), 0), BuildButtonResult::kBusy);
  page_->DownloadEnded();
  EXPECT_FALSE(page_->Downloading());
  EXPECT_TRUE(Press(*page_, Button::kTrial, true));
}

// Each job runs on a session that was never connected, reports the loss through the queue, and
// ends with DownloadEnded so the next button is accepted.
TEST_F(BuildPageTest, AJobWhosePortClosedMeanwhileSaysTheDeviceIsGone) {
  page_->ChoosePackage("job");
  LinkSession closed;
  for (Button button : {Button::kPackage, Button::kConfiguration, Button::kTrial}) {
    view_.lines.clear();
    BuildPage::LinkJob job = Press(*page_, button, true);
    ASSERT_TRUE(job);
    job(closed);
    page_->DownloadEnded();
    queue_.Pump();
    EXPECT_EQ(view_.lines, std::vector<std::string>{"设备已断开。"});
  }
  EXPECT_FALSE(PathExists(Path("tmp/_tmp_.cfgp")));  // the configuration was not even built
}

}  // namespace
}  // namespace zel
