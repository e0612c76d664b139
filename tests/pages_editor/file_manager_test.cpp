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

class RecordingHost : public FileManagerHost {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    return yes;
  }
  std::string OpenProgramName() const override { return open; }
  bool yes = true;
  std::string open;  // the program open in the editor
  std::vector<std::string> shown, asked;
};

std::vector<std::string> Names(const std::vector<ProgramFileRow>& rows) {
  std::vector<std::string> out;
  for (const ProgramFileRow& r : rows) out.push_back(r.name);
  return out;
}

// An installation with three programs and a "usb" drive holding one program and a sub-folder.
class FileManagerTest : public TempInstall {
 protected:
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

  void Program(const std::string& path, int32_t model) {
    ASSERT_EQ(WriteProgramFile(path, model, {InstructionRecord(code::kDelay)}, nullptr), ProgramWriteResult::kOk);
  }

  FileManager Page() {
    return FileManager(root_, host_, [this] { return drives_; });
  }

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
  std::vector<uint8_t> short_file = {'Q', 'V', 'X', 0, 5, 0};
  ASSERT_TRUE(WriteFileAtomic(SavedProgramPath(root_, "short"), short_file));
  ASSERT_TRUE(WriteFileAtomic(root_ + "/save/notes.txt", std::string("x")));
  MakeFolder(root_ + "/save/folder.ilc");
  FileManager page = Page();
  page.PageShown();
  EXPECT_EQ(Names(page.SystemRows()), (std::vector<std::string>{"a", "b", "c", "short"}));
  // Nothing is ticked: a delete pressed at once deletes nothing.
  for (const ProgramFileRow& r : page.SystemRows()) EXPECT_FALSE(r.ticked);
  EXPECT_EQ(page.SystemRows()[0].version, "0804.1");
  EXPECT_EQ(page.SystemRows()[3].version, "0000.FFFFFFFF");
  ASSERT_EQ(page.Root().children.size(), 2u);
  EXPECT_EQ(page.Selected(), &page.Root());
  EXPECT_TRUE(page.FolderRows().empty());
}

TEST_F(FileManagerTest, DeleteNamesTheTickedProgramsAndKeepsTheOpenOne) {
  FileManager page = Page();
  page.PageShown();
  page.DeleteTicked();
  EXPECT_EQ(host_.shown, std::vector<std::string>{"请先勾选要删除的程序文件。"});
  EXPECT_TRUE(host_.asked.empty());
  page.SystemRows()[0].ticked = page.SystemRows()[2].ticked = true;
  host_.open = "c";
  page.DeleteTicked();
  EXPECT_EQ(host_.shown.back(), "程序c正在编辑中，请先关闭再删除。");
  EXPECT_TRUE(host_.asked.empty());
  EXPECT_TRUE(PathExists(SavedProgramPath(root_, "c")));
  host_.open = "b";
  host_.yes = false;
  page.DeleteTicked();
  EXPECT_EQ(page.SystemRows().size(), 3u);
  host_.yes = true;
  page.DeleteTicked();
  EXPECT_EQ(host_.asked, (std::vector<std::string>(2, "是否确定删除以下程序文件？\na、c")));
  EXPECT_EQ(Names(page.SystemRows()), std::vector<std::string>{"b"});
  EXPECT_FALSE(PathExists(SavedProgramPath(root_, "a")));
}

TEST_F(FileManagerTest, CopyingIntoTheSystemAsksBeforeReplacingAndNeverReplacesTheOpenProgram) {
  FileManager page = Page();
  page.PageShown();
  page.CopyIntoSystem();  // nothing selected: the folder list is empty, nothing asked
  EXPECT_TRUE(host_.asked.empty());
  page.Select(Drive(page, usb_));
  ASSERT_EQ(Names(page.FolderRows()), std::vector<std::string>{"b"});
  EXPECT_EQ(page.FolderRows()[0].version, "8A06.1");
  auto model_of_b = [this] {
    ProgramData program;
    EXPECT_EQ(ReadProgramFile(SavedProgramPath(root_, "b"), false, program), ProgramReadResult::kOk);
    return program.model;
  };
  const int32_t before = model_of_b();
  // Open in the editor: not replaced, and said so.
  host_.open = "b";
  page.CopyIntoSystem();
  EXPECT_EQ(host_.shown, std::vector<std::string>{"程序b正在编辑中，请先关闭再覆盖，它没有被复制。"});
  EXPECT_EQ(model_of_b(), before);
  // Not open: replaced only when the user says so.
  host_.open.clear();
  host_.asked.clear();
  host_.yes = true;
  page.CopyIntoSystem();
  EXPECT_EQ(host_.asked, (std::vector<std::string>{texts::kAskCopyIntoSystem, "b 已存在，是否覆盖？"}));
  EXPECT_EQ(model_of_b(), 0x8A06);
}

TEST_F(FileManagerTest, CopyingIntoAFolderNeedsOneChosen) {
  FileManager page = Page();
  page.PageShown();
  page.CopyIntoFolder();
  EXPECT_EQ(host_.shown, std::vector<std::string>{texts::kNoFolderChosen});
  page.Select(Drive(page, usb_));
  ASSERT_EQ(page.Selected()->children.size(), 1u);
  page.Select(page.Selected()->children[0].get());  // usb/old
  page.SystemRows()[1].ticked = page.SystemRows()[2].ticked = true;
  page.CopyIntoFolder();
  EXPECT_EQ(Names(page.FolderRows()), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(PathExists(usb_ + "/old/c.ilc"));
}

TEST_F(FileManagerTest, NewFolderTakesTheFirstFreeNumber) {
  MakeFolder(usb_ + "/新建文件夹1");
  FileManager page = Page();
  page.PageShown();
  EXPECT_EQ(page.NewFolder(), nullptr);  // the root
  FolderEntry* usb = Drive(page, usb_);
  page.Select(usb);
  FolderEntry* second = page.NewFolder();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->label, "新建文件夹2");
  page.Select(usb);
  FolderEntry* third = page.NewFolder();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->label, "新建文件夹3");
  EXPECT_EQ(page.Selected(), third);
  EXPECT_TRUE(IsDirectory(usb_ + "/新建文件夹3"));
  EXPECT_EQ(usb->children.size(), 4u);  // old, 新建文件夹1, 2, 3
}

TEST_F(FileManagerTest, RenamingMovesTheFolderAndRefusesNamesThatLeaveTheParent) {
  FileManager page = Page();
  page.PageShown();
  FolderEntry* usb = Drive(page, usb_);
  page.Select(usb);
  FolderEntry* old = usb->children[0].get();
  page.Select(old);
  page.NewFolder();  // usb/old/新建文件夹1, explored below old
  ASSERT_EQ(old->children.size(), 1u);

  struct Case {
    const char* label;
    RenameResult result;
  };
  const Case refused[] = {{"../x", RenameResult::kBadName}, {"..", RenameResult::kBadName},
                          {".", RenameResult::kBadName},    {"a/b", RenameResult::kBadName},
                          {"a\\b", RenameResult::kBadName}, {"", RenameResult::kUnchanged}};
  for (const Case& c : refused) {
    EXPECT_EQ(page.Rename(old, c.label), c.result) << c.label;
    EXPECT_EQ(old->label, "old");
  }
  EXPECT_EQ(host_.shown, (std::vector<std::string>(5, texts::kBadFolderName)));
  EXPECT_FALSE(PathExists(root_ + "/x"));
  EXPECT_TRUE(IsDirectory(usb_ + "/old"));

  EXPECT_EQ(page.Rename(old, "旧程序"), RenameResult::kRenamed);
  EXPECT_TRUE(IsDirectory(usb_ + "/旧程序/新建文件夹1"));
  EXPECT_FALSE(PathExists(usb_ + "/old"));
  EXPECT_EQ(old->children[0]->path, usb_ + "/旧程序/新建文件夹1");
  EXPECT_EQ(page.Rename(usb, "y"), RenameResult::kNotAllowed);
  EXPECT_EQ(page.Rename(&page.Root(), "y"), RenameResult::kNotAllowed);
}

TEST_F(FileManagerTest, RenamingAFolderThatIsGoneMakesIt) {
  FileManager page = Page();
  page.PageShown();
  page.Select(Drive(page, usb_));
  FolderEntry* old = page.Selected()->children[0].get();
  std::system(("rm -rf '" + usb_ + "/old'").c_str());
  EXPECT_EQ(page.Rename(old, "again"), RenameResult::kRenamed);
  EXPECT_TRUE(IsDirectory(usb_ + "/again"));
}

TEST_F(FileManagerTest, DriveChangesAddAndRemoveEntriesAndKeepTheOthersExplored) {
  FileManager page = Page();
  page.PageShown();
  FolderEntry* usb = Drive(page, usb_);
  page.Select(usb);
  page.Select(usb->children[0].get());
  drives_.push_back(root_ + "/card");
  page.DrivesChanged();
  EXPECT_EQ(page.Root().children.size(), 3u);
  EXPECT_EQ(Drive(page, usb_), usb);
  EXPECT_TRUE(usb->explored);
  drives_.erase(drives_.begin() + 1);  // the usb drive is removed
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
  EXPECT_EQ(DriveFolders("/home/ann", "ann", mounts),
            (std::vector<std::string>{"/home/ann", "/", "/boot/efi", "/home", "/media/ann/MY STICK"}));
  EXPECT_EQ(DriveFolders("/", "", "/dev/sda2 / ext4 rw 0 0\n"), std::vector<std::string>{"/"});
}

}  // namespace
}  // namespace zel
