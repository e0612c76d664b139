// The program actions on a temporary installation: open, new, save and save-as with their chooser
// answers, the model compatibility refusal, the unsaved-changes question, and failed files.
#include "pages/editor/program_actions.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

namespace texts = program_action_texts;

// Answers the actions' questions from a script and records what they showed.
class ScriptedHost : public ProgramActionsHost {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  // Unlike RecordingHost, an unscripted question here is answered no.
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    bool yes = answers.empty() ? false : answers.front();
    if (!answers.empty()) answers.pop_front();
    return yes;
  }
  // Every opening of the chooser is recorded, even a cancelled one; an empty `chosen` queue
  // cancels, and the name "*.txt" picks the text file type.
  bool ChooseProgram(ProgramChoice choice, std::string& name, bool& text_export) override {
    choices.push_back(choice);
    if (chosen.empty()) return false;
    name = chosen.front();
    chosen.pop_front();
    text_export = name == "*.txt";
    return true;
  }
  // An empty export_path counts as a cancelled choice.
  bool ChooseExportFile(std::string& path) override {
    path = export_path;
    return !path.empty();
  }
  void OpenTextFile(const std::string& path) override { opened.push_back(path); }

  std::deque<bool> answers;
  std::deque<std::string> chosen;
  std::string export_path;
  std::vector<std::string> shown, asked, opened;
  std::vector<ProgramChoice> choices;
};

// Models of the device catalogue: axes, inputs, outputs.
const std::map<int32_t, ModelCounts> kModels = {
    {0x0804, {4, 16, 16}}, {0x0806, {6, 24, 24}}, {0x0803, {3, 16, 16}}, {0x080A, {6, 24, 24}}};

class ProgramActionsTest : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    MakeWorkingFolder("save");
  }

  // Each call builds a new ProgramActions over the fixture's program and host; the lambdas read
  // and write current_model and modified through `this`, so tests set them before a call and check
  // them after. model_counts fails for any model missing from kModels, and the check is empty
  // unless one is given.
  ProgramActions Actions(ProgramActionsEnvironment::Check check = {}) {
    ProgramActionsEnvironment env;
    env.check = std::move(check);
    env.install_folder = root_;
    env.current_model = [this] { return current_model; };
    env.model_counts = [](int32_t model, ModelCounts& counts) {
      auto it = kModels.find(model);
      if (it == kModels.end()) return false;
      counts = it->second;
      return true;
    };
    env.modified = [this] { return modified; };
    env.set_modified = [this](bool m) { modified = m; };
    env.text_names = [](int32_t) { return std::make_unique<InstructionTextNames>(); };
    return ProgramActions(program, host, env);
  }

  void WriteFile(const std::string& name, int32_t model, size_t lines, const std::string& comment = "") {
    // Every line is a program end; the comment goes only on the first line, so a comment needs at
    // least one line.
    std::vector<InstructionRecord> records(lines, InstructionRecord(code::kProgramEnd));
    std::vector<LineAttachment> attachments(lines);
    if (!comment.empty()) attachments[0].comment = comment;
    AttachmentChunks chunks = CollectAttachments(attachments);
    ASSERT_EQ(WriteProgramFile(SavedProgramPath(root_, name), model, records, &chunks), ProgramWriteResult::kOk);
  }

  ProgramData ReadBack(const std::string& name) {
    ProgramData data;
    // A failed read is reported with the name, but the test goes on with default-built data.
    EXPECT_EQ(ReadProgramFile(SavedProgramPath(root_, name), true, data), ProgramReadResult::kOk) << name;
    return data;
  }

  OpenProgram program;
  ScriptedHost host;
  int32_t current_model = 0x0804;
  bool modified = false;
};

TEST_F(ProgramActionsTest, OpenLoadsLinesCommentsNameAndModelAndClearsTheModifiedFlag) {
  WriteFile("abc", 0x0806, 3, "第一行");
  host.chosen = {"abc"};
  modified = true;
  // Unsaved changes make Open ask first; `true` drops them before the chooser opens.
  host.answers = {true};  // drop the unsaved changes
  EXPECT_EQ(Actions().Open(), ActionOutcome::kDone);
  EXPECT_EQ(host.asked, std::vector<std::string>{texts::kDiscardChanges});
  EXPECT_EQ(program.name, "abc");
  EXPECT_EQ(program.model, 0x0806);
  ASSERT_EQ(program.lines.Count(), 3u);
  EXPECT_EQ(program.lines.Line(0).attachment.comment, "第一行");
  EXPECT_FALSE(modified);
}

TEST_F(ProgramActionsTest, OpenFailuresShowTheirMessageAndKeepTheProgram) {
  program.name = "kept";
  program.lines.Load({InstructionRecord(code::kDelay)}, {});
  // An empty program encoded normally, then byte 4 set to 4, which Open must refuse with the
  // version message.
  std::vector<uint8_t> version4 = EncodeProgram(0, {}, nullptr);
  version4[4] = 4;
  ASSERT_TRUE(WriteFileAtomic(SavedProgramPath(root_, "old"), version4));
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {{"missing", "无法打开文件"}, {"old", "打开失败，文件版本不正确！"}};
  for (const Case& c : cases) {
    // A fresh host per case, so each expects exactly its own single message.
    host = ScriptedHost();
    host.chosen = {c.name};
    EXPECT_EQ(Actions().Open(), ActionOutcome::kRefused);
    EXPECT_EQ(host.shown, std::vector<std::string>{c.message});
    EXPECT_EQ(program.name, "kept");
    EXPECT_EQ(program.lines.Count(), 1u);
  }
}

TEST_F(ProgramActionsTest, UnsavedChangesAreKeptWhenTheUserSaysNo) {
  program.name = "mine";
  program.lines.Load({InstructionRecord(code::kDelay)}, {});
  modified = true;
  WriteFile("other", 0x0804, 5);
  host.chosen = {"other"};
  // 否 to the discard question cancels Open before the chooser; New then asks again and gets no
  // from the empty queue.
  host.answers = {false};
  EXPECT_EQ(Actions().Open(), ActionOutcome::kCancelled);
  EXPECT_TRUE(host.choices.empty());  // the chooser never opened
  EXPECT_EQ(Actions().New(), ActionOutcome::kCancelled);
  EXPECT_EQ(host.asked.size(), 2u);
  EXPECT_EQ(program.name, "mine");
  EXPECT_EQ(program.lines.Count(), 1u);
  EXPECT_TRUE(modified);
}

TEST_F(ProgramActionsTest, NewWritesAnEmptyFileWithTheCurrentModelAndEmptiesTheEditor) {
  program.lines.Load({InstructionRecord(code::kDelay)}, {});
  // The program's own model 0x0803 is ignored: New takes current_model.
  program.model = 0x0803;
  host.chosen = {"fresh"};
  EXPECT_EQ(Actions().New(), ActionOutcome::kDone);
  EXPECT_EQ(host.choices, std::vector<ProgramChoice>{ProgramChoice::kNew});
  EXPECT_EQ(program.lines.Count(), 0u);
  EXPECT_EQ(program.name, "fresh");
  EXPECT_EQ(program.model, 0x0804);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(SavedProgramPath(root_, "fresh"), bytes), ReadResult::kOk);
  // The empty program's file has a fixed length of 28 bytes.
  EXPECT_EQ(bytes.size(), 28u);
  EXPECT_EQ(ReadBack("fresh").model, 0x0804);
}

TEST_F(ProgramActionsTest, NewAndSaveAsWithoutAChosenModelAskForItFirst) {
  // With no model chosen, New and SaveAs are refused before any chooser opens.
  current_model = 0;
  EXPECT_EQ(Actions().New(), ActionOutcome::kRefused);
  EXPECT_EQ(Actions().SaveAs(), ActionOutcome::kRefused);
  EXPECT_EQ(host.shown, (std::vector<std::string>(2, "请先在【设备】界面中选择控制器型号！")));
  EXPECT_TRUE(host.choices.empty());
}

TEST_F(ProgramActionsTest, SaveWritesTheNamedProgramWithItsOwnModel) {
  WriteFile("prog", 0x0806, 2);
  host.chosen = {"prog"};
  ASSERT_EQ(Actions().Open(), ActionOutcome::kDone);
  ProgramLine line;
  line.record = InstructionRecord(code::kDelay);
  line.attachment.comment = "新的";
  program.lines.ReplaceLine(1, line);
  modified = true;
  EXPECT_EQ(Actions().Save(), ActionOutcome::kDone);
  EXPECT_FALSE(modified);
  ProgramData back = ReadBack("prog");
  // Save keeps the model the file was opened with.
  EXPECT_EQ(back.model, 0x0806);  // not the current 0x0804
  EXPECT_EQ(back.records[1].Type(), code::kDelay);
  ASSERT_EQ(back.chunks.comments.size(), 1u);
  // The comment stays on line index 1, the line that was replaced.
  EXPECT_EQ(back.chunks.comments[0].line, 1);
}

// The check runs on the program as saved; a program with findings is saved all the same (nothing typed
// is lost) and the findings are shown, one line each; a clean one shows nothing.
TEST_F(ProgramActionsTest, SaveWritesTheProgramWhateverTheCheckFindsAndShowsTheFindings) {
  InstructionRecord jump(code::kJump);
  jump.SetInt(Field::kJumpLine, 39);
  InstructionRecord call(code::kCall);
  call.SetText(Field::kCallProgram, "Nowhere");
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    std::vector<std::string> shown;
  } cases[] = {
      {"a clean program", {InstructionRecord(code::kDelay)}, {}},
      {"a jump past the end and a call of a program that is not there",
       {InstructionRecord(code::kDelay), jump, call},
       {"程序已保存。检查发现以下问题：\n第2行：跳转指向第40行，程序只有3行\n第3行：调用的程序“Nowhere”不存在"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.shown.clear();
    std::string checked_name;
    program.lines.Load(c.lines, {});
    program.name = "checked";
    program.model = 0x0804;
    modified = true;
    // The check gets the name and the saved data; it also checks that the data equal what the file
    // now holds, and calls of other programs count as present when their saved file exists.
    ProgramActions actions = Actions([&](const std::string& name, const ProgramData& saved) {
      checked_name = name;
      EXPECT_EQ(ReadBack(name).records, saved.records);  // the check sees what the file holds
      return CheckProgram(saved.records, [this](const std::string& called) { return PathExists(SavedProgramPath(root_, called)); });
    });
    // Findings never stop the save. Worked case: the jump on index 1 with stored target 39 is
    // shown as 第2行 pointing to 第40行 in a 3-line program.
    EXPECT_EQ(actions.Save(), ActionOutcome::kDone);
    EXPECT_FALSE(modified);
    EXPECT_EQ(checked_name, "checked");
    EXPECT_EQ(ReadBack("checked").records, c.lines);
    EXPECT_EQ(host.shown, c.shown);
  }
}

TEST_F(ProgramActionsTest, SavingAnUnnamedProgramAsksForANameAndTakesTheCurrentModel) {
  program.lines.Load({InstructionRecord(code::kDelay)}, {});
  modified = true;
  host.chosen = {"named"};
  EXPECT_EQ(Actions().Save(), ActionOutcome::kDone);
  // An unnamed program makes Save open the save-as chooser.
  EXPECT_EQ(host.choices, std::vector<ProgramChoice>{ProgramChoice::kSaveAs});
  EXPECT_EQ(program.name, "named");
  EXPECT_EQ(program.model, 0x0804);
  EXPECT_FALSE(modified);
  EXPECT_EQ(ReadBack("named").records.size(), 1u);
}

TEST_F(ProgramActionsTest, SaveAsChecksTheModelCompatibility) {
  struct Case {
    int32_t program_model;
    int32_t current;
    bool passes;
  };
  // 0x0804 to 0x0806 passes since 4≤6 axes and 16≤24 inputs and outputs; 0x080A has the same
  // counts as 0x0806 yet is refused, so counts alone do not decide; 0x0999 fails because
  // model_counts finds nothing.
  const Case cases[] = {
      {0, 0x0803, true},        // no program model
      {0x0806, 0x0806, true},   // the same model
      {0x0804, 0x0806, true},   // more axes, inputs, outputs of the same class
      {0x0804, 0x0803, false},  // fewer axes
      {0x0806, 0x0804, false},  // fewer inputs
      {0x0806, 0x080A, false},  // an analog model for a plain one
      {0x0804, 0x0999, false},  // a model the catalogue does not know
  };
  for (const Case& c : cases) {
    host = ScriptedHost();
    program.name = "src";
    program.model = c.program_model;
    current_model = c.current;
    host.chosen = {"dst"};
    // dst is removed so that its existence after the call reflects this case alone.
    RemoveFile(SavedProgramPath(root_, "dst"));
    const ActionOutcome outcome = Actions().SaveAs();
    EXPECT_EQ(outcome == ActionOutcome::kDone, c.passes) << std::hex << c.program_model << " " << c.current;
    EXPECT_EQ(PathExists(SavedProgramPath(root_, "dst")), c.passes);
    if (!c.passes) {
      EXPECT_EQ(host.shown, std::vector<std::string>{"原文件对应的控制器型号不能兼容当前设置的控制器型号！  保存失败！"});
      EXPECT_EQ(program.name, "src");
    } else {
      EXPECT_EQ(program.name, "dst");
      EXPECT_EQ(program.model, c.current);
    }
  }
}

TEST_F(ProgramActionsTest, ACancelledChooserChangesNothing) {
  program.name = "p";
  modified = true;
  // An empty chooser queue cancels SaveAs.
  EXPECT_EQ(Actions().SaveAs(), ActionOutcome::kCancelled);
  host.answers = {true};
  // The discard question is answered yes, but the chooser is then cancelled, so Open changes
  // nothing.
  EXPECT_EQ(Actions().Open(), ActionOutcome::kCancelled);
  EXPECT_EQ(program.name, "p");
  EXPECT_TRUE(modified);
}

TEST_F(ProgramActionsTest, AFileThatCannotBeWrittenIsReportedAndTheProgramKeepsItsName) {
  program.name = "p";
  program.lines.Load({InstructionRecord(code::kDelay)}, {});
  modified = true;
  // The save folder is replaced by a plain file, so every write into it fails.
  std::system(("rm -rf '" + InstallPath("save") + "' && touch '" + InstallPath("save") + "'").c_str());
  EXPECT_EQ(Actions().Save(), ActionOutcome::kRefused);
  // Save needs no chooser since the program has a name; SaveAs takes q and New takes r.
  host.chosen = {"q", "r"};
  host.answers = {true};  // drop the unsaved changes for the new program
  EXPECT_EQ(Actions().SaveAs(), ActionOutcome::kRefused);
  EXPECT_EQ(Actions().New(), ActionOutcome::kRefused);
  // All three failures show the same message, and the program keeps its name, lines and changes.
  EXPECT_EQ(host.shown, (std::vector<std::string>(3, texts::kSaveFailed)));
  EXPECT_EQ(program.name, "p");
  EXPECT_EQ(program.lines.Count(), 1u);
  EXPECT_TRUE(modified);
}

TEST_F(ProgramActionsTest, TheTextFileTypeExportsTheProgramAndOffersToOpenIt) {
  WriteFile("two", 0x0804, 2, "备注文字");
  // Open takes "two"; SaveAs then takes "*.txt", which picks the text export.
  host.chosen = {"two", "*.txt"};
  ASSERT_EQ(Actions().Open(), ActionOutcome::kDone);
  host.export_path = root_ + "/two.txt";
  // Answering yes to the question after the export opens the text file.
  host.answers = {true};
  EXPECT_EQ(Actions().SaveAs(), ActionOutcome::kDone);
  EXPECT_EQ(host.asked, std::vector<std::string>{texts::kExportSaved});
  EXPECT_EQ(host.opened, std::vector<std::string>{host.export_path});
  std::string gbk;
  // The export is GBK text, so the expected strings are converted before searching.
  ASSERT_EQ(ReadFileText(host.export_path, gbk), ReadResult::kOk);
  EXPECT_NE(gbk.find(ToGbk("行号：2")), std::string::npos);
  EXPECT_NE(gbk.find(ToGbk("备注文字")), std::string::npos);
  EXPECT_EQ(program.name, "two");  // the program itself is not renamed
}

}  // namespace
}  // namespace zel
