// The program management page on a temporary folder tree: listing with versions, copying both ways,
// deleting, new folders, renaming (a name that would leave its parent refused), and drive changes.
#include "pages/editor/file_manager.h"
#include "pages/editor/program_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

namespace texts = file_manager_texts;

// RecordingHost implements FileManagerHost by recording every message and question and answering
// from queues, so each test scripts the dialog it expects and then checks what the page said.
class RecordingHost : public FileManagerHost {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  // Ask takes the front of `answers` and removes it; once the queue is empty every further
  // question gets `yes`, so a test that only sets `yes` answers all questions alike.
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    if (answers.empty()) return yes;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // AskReplace takes the front of `replace`; with the queue empty it answers kNo, so any overwrite
  // question beyond the script counts as 否.
  ReplaceAnswer AskReplace(const std::string& text) override {
    asked.push_back(text);
    if (replace.empty()) return ReplaceAnswer::kNo;
    const ReplaceAnswer answer = replace.front();
    replace.erase(replace.begin());
    return answer;
  }
  std::string OpenProgramName() const override { return open; }
  bool OpenProgramModified() const override { return modified; }
  // Each call is counted in saves_as; an empty save_as_name leaves `open` and `modified` as they
  // were and returns false, otherwise the editor now holds the new name with no changes.
  bool SaveOpenProgramAs() override {
    ++saves_as;
    if (save_as_name.empty()) return false;  // cancelled
    open = save_as_name;
    modified = false;
    return true;
  }
  // Counts the close and empties `open`, so OpenProgramName returns an empty name afterwards.
  void CloseOpenProgram() override {
    ++closes;
    open.clear();
    modified = false;
  }
  bool yes = true;
  std::vector<bool> answers;           // the next "是/否" answers; none left: `yes`
  std::vector<ReplaceAnswer> replace;  // answers to "X 已存在，是否覆盖？"; none left: 否
  std::string open;                    // the program open in the editor
  bool modified = false;
  std::string save_as_name;            // what "另存程序" names it; empty: cancelled
  int saves_as = 0, closes = 0;
  std::vector<std::string> shown, asked;
};

// Keeps row order, so comparing the result also checks the order of the listing.
std::vector<std::string> Names(const std::vector<ProgramFileRow>& rows) {
  std::vector<std::string> out;
  for (const ProgramFileRow& r : rows) out.push_back(r.name);
  return out;
}

// An installation with three programs and a "usb" drive holding one program and a sub-folder.
class FileManagerTest : public TempInstall {
 protected:
  // The usb copy of b is written with a different model from the three system programs, so ModelOf
  // can tell whether a copy replaced a file; home is listed first among the drives.
  void SetUp() override {
    TempInstall::SetUp();
    MakeWorkingFolder("save");
    for (const char* name : {"a", "b", "c"}) Program(SavedProgramPath(root_, name), 0x0804);
    usb_ = root_ + "/usb";
    MakeFolder(usb_);
    MakeFolder(usb_ + "/old");
    Program(usb_ + "/b.ilc", 0x8A06);
    drives_ = {root_ + "/home", usb_};
    MakeFolder(drives_[0]);
  }

  // A fatal assertion inside a void helper returns only from the helper, so the calling test goes
  // on after a failed write.
  void Program(const std::string& path, int32_t model) {
    ASSERT_EQ(WriteProgramFile(path, model, {InstructionRecord(code::kDelay)}, nullptr), ProgramWriteResult::kOk);
  }

  // Returns 0 for a missing or unreadable program, so a missing file never compares equal to
  // 0x8A06.
  int32_t ModelOf(const std::string& name) {
    ProgramData program;
    if (ReadProgramFile(SavedProgramPath(root_, name), false, program) != ProgramReadResult::kOk) return 0;
    return program.model;
  }

  // Each call builds a new page; the lambda returns drives_ when called, so a test can change
  // drives_ and then call DrivesChanged to have the page see it.
  FileManager Page() {
    return FileManager(root_, host_, [this] { return drives_; });
  }

  // Matches the drive by exact path among the root's children and returns nullptr when none
  // matches; the pointer belongs to the page's tree.
  FolderEntry* Drive(FileManager& page, const std::string& path) {
    for (auto& d : page.Root().children)
      if (d->path == path) return d.get();
    return nullptr;
  }

  RecordingHost host_;
  std::string usb_;
  std::vector<std::string> drives_;
};

TEST_F(FileManagerTest, ShowingThePageListsTheSystemProgramsUntickedWithTheirVersions) {
  // A six-byte file, a non-program text file and a folder whose name ends in .ilc sit next to the
  // three programs; only the short file joins the listing.
  std::vector<uint8_t> short_file = {'Q', 'V', 'X', 0, 5, 0};
  ASSERT_TRUE(WriteFileAtomic(SavedProgramPath(root_, "short"), short_file));
  ASSERT_TRUE(WriteFileAtomic(root_ + "/save/notes.txt", std::string("x")));
  MakeFolder(root_ + "/save/folder.ilc");
  FileManager page = Page();
  page.PageShown();
  // Names come in alphabetical order, with the short file last.
  EXPECT_EQ(Names(page.SystemRows()), (std::vector<std::string>{"a", "b", "c", "short"}));
  // Nothing is ticked: a delete pressed at once deletes nothing.
  for (const ProgramFileRow& r : page.SystemRows()) EXPECT_FALSE(r.ticked);
  EXPECT_EQ(page.SystemRows()[0].version, "0804.1");
  // The short file is still listed, with the version text "0000.FFFFFFFF".
  EXPECT_EQ(page.SystemRows()[3].version, "0000.FFFFFFFF");
  // Both drives hang below the root, the root starts selected, and with no folder chosen the
  // folder list is empty.
  ASSERT_EQ(page.Root().children.size(), 2u);
  EXPECT_EQ(page.Selected(), &page.Root());
  EXPECT_TRUE(page.FolderRows().empty());
}

TEST_F(FileManagerTest, DeleteNamesTheTickedProgramsAndKeepsTheOpenOne) {
  FileManager page = Page();
  page.PageShown();
  // Nothing ticked: a message is shown and no question is asked.
  page.DeleteTicked();
  EXPECT_EQ(host_.shown, std::vector<std::string>{"请先勾选要删除的程序文件。"});
  EXPECT_TRUE(host_.asked.empty());
  // The chained assignment ticks rows 0 and 2, that is a and c.
  page.SystemRows()[0].ticked = page.SystemRows()[2].ticked = true;
  host_.open = "c";
  // With c open in the editor, the delete is refused before any question and c's file stays.
  page.DeleteTicked();
  EXPECT_EQ(host_.shown.back(), "程序c正在编辑中，请先关闭再删除。");
  EXPECT_TRUE(host_.asked.empty());
  EXPECT_TRUE(PathExists(SavedProgramPath(root_, "c")));
  host_.open = "b";
  // Answering 否 to the confirmation deletes nothing, so all three rows remain.
  host_.yes = false;
  page.DeleteTicked();
  EXPECT_EQ(page.SystemRows().size(), 3u);
  host_.yes = true;
  page.DeleteTicked();
  // Both confirmations carry the same text because the same rows stayed ticked; the names are
  // joined by 、.
  EXPECT_EQ(host_.asked, (std::vector<std::string>(2, "是否确定删除以下程序文件？\na、c")));
  EXPECT_EQ(Names(page.SystemRows()), std::vector<std::string>{"b"});
  EXPECT_FALSE(PathExists(SavedProgramPath(root_, "a")));
}

// Each program that exists is replaced only on "是" or after "全部"; one that does not exist is copied
// without a question.
TEST_F(FileManagerTest, CopyingIntoTheSystemAsksForEachProgramThatExists) {
  // The usb drive now holds a, b, c and d, all of model 0x8A06, and the system has no d.
  for (const char* name : {"a", "c", "d"}) Program(usb_ + "/" + name + ".ilc", 0x8A06);
  struct Case {
    const char* what;
    std::vector<ReplaceAnswer> answers;
    std::vector<std::string> asked;     // after the first question
    std::vector<std::string> replaced;  // of a, b, c
  } cases[] = {
      {"否 to each", {ReplaceAnswer::kNo, ReplaceAnswer::kNo, ReplaceAnswer::kNo},
       {"a 已存在，是否覆盖？", "b 已存在，是否覆盖？", "c 已存在，是否覆盖？"}, {}},
      {"是, 否, 是", {ReplaceAnswer::kYes, ReplaceAnswer::kNo, ReplaceAnswer::kYes},
       {"a 已存在，是否覆盖？", "b 已存在，是否覆盖？", "c 已存在，是否覆盖？"}, {"a", "c"}},
      {"否, then 全部", {ReplaceAnswer::kNo, ReplaceAnswer::kAll},
       {"a 已存在，是否覆盖？", "b 已存在，是否覆盖？"}, {"b", "c"}},
      {"全部 at once", {ReplaceAnswer::kAll}, {"a 已存在，是否覆盖？"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rewrites a, b and c with the system model and removes d, so no case depends on the
    // copies of the one before.
    for (const char* name : {"a", "b", "c"}) Program(SavedProgramPath(root_, name), 0x0804);
    RemoveFile(SavedProgramPath(root_, "d"));
    host_.asked.clear();
    // host_ is shared by all cases, so its question record is cleared and the replace answers set
    // anew.
    host_.replace = c.answers;
    FileManager page = Page();
    page.PageShown();
    page.Select(Drive(page, usb_));
    // The folder list shows only the usb programs, not its sub-folder old.
    ASSERT_EQ(Names(page.FolderRows()), (std::vector<std::string>{"a", "b", "c", "d"}));
    page.CopyIntoSystem();
    // The first question, the copy confirmation, is answered from `yes`; the overwrite questions
    // follow in name order and stop after 全部. For "否, then 全部": a is kept, b gets 全部, and c is
    // replaced without being asked.
    std::vector<std::string> asked = {texts::kAskCopyIntoSystem};
    asked.insert(asked.end(), c.asked.begin(), c.asked.end());
    EXPECT_EQ(host_.asked, asked);
    std::vector<std::string> replaced;
    for (const char* name : {"a", "b", "c"})
      if (ModelOf(name) == 0x8A06) replaced.push_back(name);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(ModelOf("d"), 0x8A06);  // new: copied without a question
    EXPECT_EQ(Names(page.SystemRows()), (std::vector<std::string>{"a", "b", "c", "d"}));
  }
}

// The program open in the editor is never replaced under it: unchanged, it is closed and replaced;
// with changes, the user may save them under another name first (the editor then holds that one) or
// drop them (the editor closes it); a cancelled save-as leaves it open and its file as it was.
TEST_F(FileManagerTest, TheOpenProgramIsClosedBeforeItsFileIsReplaced) {
  struct Case {
    const char* what;
    bool modified;
    bool save_first;          // the answer to the offer to save
    std::string save_as;      // the new name, empty: cancelled
    bool replaced;
    std::string open_after;
    int closes;
    std::vector<std::string> shown;
  } cases[] = {
      {"unchanged", false, false, "", true, "", 1, {"程序b已关闭，将被复制的文件覆盖。"}},
      {"changed, dropped", true, false, "", true, "", 1, {"程序b已关闭，将被复制的文件覆盖。"}},
      {"changed, saved as b2", true, true, "b2", true, "b2", 0, {}},
      {"changed, save-as cancelled", true, true, "", false, "b", 0, {"程序b没有被覆盖。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program(SavedProgramPath(root_, "b"), 0x0804);
    // Assigning a fresh host resets the counters, queues and records for each case.
    host_ = RecordingHost();
    host_.open = "b";
    host_.modified = c.modified;
    // The second answer is used only when the program has changes; for "unchanged" it stays
    // unread.
    host_.answers = {true, c.save_first};  // the copy's question, then the offer to save
    // b is the only system program the usb drive holds, so exactly one overwrite question comes
    // up.
    host_.replace = {ReplaceAnswer::kYes};
    host_.save_as_name = c.save_as;
    FileManager page = Page();
    page.PageShown();
    page.Select(Drive(page, usb_));
    page.CopyIntoSystem();
    // Copy confirmation, overwrite question, and for a changed program the offer to save: three
    // questions, otherwise two.
    EXPECT_EQ(host_.asked.size(), c.modified ? 3u : 2u);
    EXPECT_EQ(ModelOf("b") == 0x8A06, c.replaced);
    EXPECT_EQ(host_.open, c.open_after);
    EXPECT_EQ(host_.closes, c.closes);
    EXPECT_EQ(host_.shown, c.shown);
  }
}

TEST_F(FileManagerTest, CopyingIntoAFolderNeedsOneChosen) {
  FileManager page = Page();
  page.PageShown();
  // With the root selected there is no folder to copy into, so only the message is shown.
  page.CopyIntoFolder();
  EXPECT_EQ(host_.shown, std::vector<std::string>{texts::kNoFolderChosen});
  page.Select(Drive(page, usb_));
  // usb holds one sub-folder, old, so children[0] is it.
  ASSERT_EQ(page.Selected()->children.size(), 1u);
  page.Select(page.Selected()->children[0].get());  // usb/old
  // Rows 1 and 2 are b and c.
  page.SystemRows()[1].ticked = page.SystemRows()[2].ticked = true;
  page.CopyIntoFolder();
  // The folder list is read again after the copy and now shows the two copied programs.
  EXPECT_EQ(Names(page.FolderRows()), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(PathExists(usb_ + "/old/c.ilc"));
}

TEST_F(FileManagerTest, NewFolderTakesTheFirstFreeNumber) {
  // 新建文件夹1 already exists on disk, so numbering on usb starts at 2.
  MakeFolder(usb_ + "/新建文件夹1");
  FileManager page = Page();
  page.PageShown();
  // The root takes no new folder and nullptr is returned.
  EXPECT_EQ(page.NewFolder(), nullptr);  // the root
  FolderEntry* usb = Drive(page, usb_);
  page.Select(usb);
  FolderEntry* second = page.NewFolder();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->label, "新建文件夹2");
  // NewFolder selects the folder it made, so usb is selected again before the next one.
  page.Select(usb);
  FolderEntry* third = page.NewFolder();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->label, "新建文件夹3");
  EXPECT_EQ(page.Selected(), third);
  EXPECT_TRUE(IsDirectory(usb_ + "/新建文件夹3"));
  // The folder made outside the page is listed along with old and the two new ones.
  EXPECT_EQ(usb->children.size(), 4u);  // old, 新建文件夹1, 2, 3
}

TEST_F(FileManagerTest, RenamingMovesTheFolderAndRefusesNamesThatLeaveTheParent) {
  FileManager page = Page();
  page.PageShown();
  FolderEntry* usb = Drive(page, usb_);
  // Selecting usb and then old explores them, so old gets a child entry for the new folder.
  page.Select(usb);
  FolderEntry* old = usb->children[0].get();
  page.Select(old);
  page.NewFolder();  // usb/old/新建文件夹1, explored below old
  ASSERT_EQ(old->children.size(), 1u);

  struct Case {
    const char* label;
    RenameResult result;
  };
  // Five names that contain a separator or are dot names are refused with kBadName; the empty name
  // gives kUnchanged without any message.
  const Case refused[] = {{"../x", RenameResult::kBadName}, {"..", RenameResult::kBadName},
                          {".", RenameResult::kBadName},    {"a/b", RenameResult::kBadName},
                          {"a\\b", RenameResult::kBadName}, {"", RenameResult::kUnchanged}};
  for (const Case& c : refused) {
    EXPECT_EQ(page.Rename(old, c.label), c.result) << c.label;
    EXPECT_EQ(old->label, "old");
  }
  // Five messages for six names, because the empty name shows nothing.
  EXPECT_EQ(host_.shown, (std::vector<std::string>(5, texts::kBadFolderName)));
  EXPECT_FALSE(PathExists(root_ + "/x"));
  EXPECT_TRUE(IsDirectory(usb_ + "/old"));

  // The entry keeps its address; the folder moves on disk with its contents and the child's stored
  // path follows the new name.
  EXPECT_EQ(page.Rename(old, "旧程序"), RenameResult::kRenamed);
  EXPECT_TRUE(IsDirectory(usb_ + "/旧程序/新建文件夹1"));
  EXPECT_FALSE(PathExists(usb_ + "/old"));
  EXPECT_EQ(old->children[0]->path, usb_ + "/旧程序/新建文件夹1");
  // Neither a drive nor the root may be renamed.
  EXPECT_EQ(page.Rename(usb, "y"), RenameResult::kNotAllowed);
  EXPECT_EQ(page.Rename(&page.Root(), "y"), RenameResult::kNotAllowed);
}

TEST_F(FileManagerTest, RenamingAFolderThatIsGoneMakesIt) {
  FileManager page = Page();
  page.PageShown();
  page.Select(Drive(page, usb_));
  FolderEntry* old = page.Selected()->children[0].get();
  // The folder is removed behind the page's back with a shell command.
  std::system(("rm -rf '" + usb_ + "/old'").c_str());
  // Renaming the stale entry still succeeds and creates the folder under the new name.
  EXPECT_EQ(page.Rename(old, "again"), RenameResult::kRenamed);
  EXPECT_TRUE(IsDirectory(usb_ + "/again"));
}

TEST_F(FileManagerTest, DriveChangesAddAndRemoveEntriesAndKeepTheOthersExplored) {
  FileManager page = Page();
  page.PageShown();
  FolderEntry* usb = Drive(page, usb_);
  page.Select(usb);
  // Exploring usb/old marks usb as explored.
  page.Select(usb->children[0].get());
  drives_.push_back(root_ + "/card");
  // Adding a drive keeps the existing usb entry at the same address and still explored.
  page.DrivesChanged();
  EXPECT_EQ(page.Root().children.size(), 3u);
  EXPECT_EQ(Drive(page, usb_), usb);
  EXPECT_TRUE(usb->explored);
  drives_.erase(drives_.begin() + 1);  // the usb drive is removed
  // Removing the drive that holds the selection moves the selection back to the root and empties
  // the folder list.
  page.DrivesChanged();
  EXPECT_EQ(page.Root().children.size(), 2u);
  EXPECT_EQ(page.Selected(), &page.Root());
  EXPECT_TRUE(page.FolderRows().empty());
}

TEST(DriveFolders, HomeThenBlockDeviceMountsThenRemovableMedia) {
  const std::string mounts =
      "proc /proc proc rw 0 0\n"
      "/dev/sda2 / ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
      "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
      "/dev/sda1 /boot/efi vfat rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n";
  // Home comes first, then mount points whose source is a /dev device other than a loop device in
  // the order of the mount list, and media mounted below the user's /media folder last; the \040
  // escape of the mount list becomes a space, and /home is listed though its device also holds /.
  EXPECT_EQ(DriveFolders("/home/ann", "ann", mounts),
            (std::vector<std::string>{"/home/ann", "/", "/boot/efi", "/home", "/media/ann/MY STICK"}));
  // With the home folder being / itself and an empty user, / is listed once.
  EXPECT_EQ(DriveFolders("/", "", "/dev/sda2 / ext4 rw 0 0\n"), std::vector<std::string>{"/"});
}

}  // namespace
}  // namespace zel
