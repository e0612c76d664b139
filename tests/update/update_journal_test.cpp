// An update killed at any point of its replacement: the next start finds every file new or every file
// old, and nothing the updater put beside the targets is left.
#include "update/update_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "tests/update/update_fixture.h"
#include "update/update_package.h"

namespace zel {
namespace {

using test::BuildPackage;
using test::PackageFile;
using test::TempInstallation;

using Tree = std::map<std::string, std::string>;  // path below the installation → content

// Every regular file and link below the installation, but the lock file that stays like tmp/.lock.
Tree FilesOf(const TempInstallation& inst) {
  Tree tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(inst.folder())) {
    if (e.is_directory()) continue;
    const std::string rel = std::filesystem::relative(e.path(), inst.folder()).string();
    if (rel == "tool/update.lock") continue;
    tree[rel] = inst.Read(rel);
  }
  return tree;
}

// Runs the installer in a child that stops itself at `step` (update/update_journal.h numbers them) and is
// then killed with SIGKILL. True when it was killed there.
bool KillAt(size_t step, const std::function<void()>& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    SetReplaceStepHook([step](size_t at) {
      if (at == step) raise(SIGSTOP);
    });
    work();
    _exit(0);
  }
  int status = 0;
  if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return false;
  kill(pid, SIGKILL);
  return waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The installation before the update: three files the update replaces, one it leaves, no fourth.
void MakeOldInstallation(const TempInstallation& inst) {
  MakeFolder(inst.Path("doc"));
  inst.Write("zelworks", "old editor");
  inst.Write("zelc", "old zelc");
  inst.Write("data/sd8.isd", "old models");
  inst.Write("doc/notes.txt", "the user's");
}

const std::vector<PackageFile> kUpdate = {
    {u"\\zelworks", "new editor"}, {u"\\zelc", "new zelc"}, {u"\\data\\sd8.isd", "new models"},
    {u"\\tool\\zelsim", "new simulator"}};

Tree Expected(const TempInstallation& inst, bool updated) {
  Tree tree = {{"zelworks", "old editor"}, {"zelc", "old zelc"}, {"data/sd8.isd", "old models"},
               {"doc/notes.txt", "the user's"}, {"tool/dup.bak", inst.Read("tool/dup.bak")}};
  if (updated) {
    tree["zelworks"] = "new editor";
    tree["zelc"] = "new zelc";
    tree["data/sd8.isd"] = "new models";
    tree["tool/zelsim"] = "new simulator";
  }
  return tree;
}

TEST(UpdateJournal, KilledAtEveryStepTheNextStartFinishesOrRollsBack) {
  const size_t n = kUpdate.size();
  for (size_t step = 0; step <= 2 * n; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    TempInstallation inst;
    MakeOldInstallation(inst);
    inst.Write("tool/dup.bak", BuildPackage(kUpdate));
    ASSERT_TRUE(KillAt(step, [&] { InstallPackage(inst.Path("tool/dup.bak"), inst.folder()); }));
    ASSERT_TRUE(inst.Exists("tool/update.journal"));

    // Before the first target is replaced every new content may be incomplete: the update is undone.
    // From then on every new content is whole: the update is finished.
    const bool forward = step >= n;
    EXPECT_EQ(FinishInterruptedUpdate(inst.folder()),
              forward ? UpdateRecovery::kFinished : UpdateRecovery::kRolledBack);
    EXPECT_EQ(FilesOf(inst), Expected(inst, forward));
    EXPECT_EQ(FinishInterruptedUpdate(inst.folder()), UpdateRecovery::kNone);

    // A later update goes through and leaves exactly its files.
    ASSERT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kOk);
    EXPECT_EQ(FilesOf(inst), Expected(inst, true));
  }
}

TEST(UpdateJournal, AKilledStartIsFinishedByTheNextOne) {
  const size_t n = kUpdate.size();
  struct Case {
    size_t update_killed_at, start_killed_at;
  } cases[] = {{n, n + 2}, {n + 1, n + 3}, {n + 3, 2 * n}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.update_killed_at) + " then " + std::to_string(c.start_killed_at));
    TempInstallation inst;
    MakeOldInstallation(inst);
    inst.Write("tool/dup.bak", BuildPackage(kUpdate));
    ASSERT_TRUE(KillAt(c.update_killed_at, [&] { InstallPackage(inst.Path("tool/dup.bak"), inst.folder()); }));
    ASSERT_TRUE(KillAt(c.start_killed_at, [&] { FinishInterruptedUpdate(inst.folder()); }));
    EXPECT_EQ(FinishInterruptedUpdate(inst.folder()), UpdateRecovery::kFinished);
    EXPECT_EQ(FilesOf(inst), Expected(inst, true));
  }
}

TEST(UpdateJournal, ATargetThatCannotBeReplacedMidwayPutsTheOthersBack) {
  TempInstallation inst;
  MakeOldInstallation(inst);
  inst.Write("tool/dup.bak", BuildPackage(kUpdate));
  const size_t n = kUpdate.size();
  // Just before the third target is replaced, something puts a folder in its place.
  SetReplaceStepHook([&](size_t step) {
    if (step != n + 2) return;
    RemoveFile(inst.Path("data/sd8.isd"));
    MakeFolder(inst.Path("data/sd8.isd"));
    inst.Write("data/sd8.isd/inside", "x");
  });
  EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kCannotWrite);
  SetReplaceStepHook(nullptr);
  Tree expected = Expected(inst, false);
  expected.erase("data/sd8.isd");
  expected["data/sd8.isd/inside"] = "x";
  EXPECT_EQ(FilesOf(inst), expected);
  EXPECT_EQ(FinishInterruptedUpdate(inst.folder()), UpdateRecovery::kNone);
}

TEST(UpdateJournal, APackageNamingTheJournalOrItsLockIsRefused) {
  for (const char16_t* name : {u"\\tool\\update.journal", u"tool/update.lock", u"tool//update.journal"}) {
    TempInstallation inst;
    MakeOldInstallation(inst);
    inst.Write("tool/dup.bak", BuildPackage({{u"\\zelc", "new zelc"}, {name, "x"}}));
    EXPECT_EQ(InstallPackage(inst.Path("tool/dup.bak"), inst.folder()), InstallResult::kCannotWrite);
    EXPECT_EQ(FilesOf(inst), Expected(inst, false));
  }
}

TEST(UpdateJournal, AJournalThatIsNotOursTouchesNothing) {
  const char* journals[] = {
      "something else\n",
      "zelworks update journal\npid 7\nphase commit\n1 18:../../outside/file\n",
      "zelworks update journal\npid 7\nphase commit\n1 40:zelc\n",
      "zelworks update journal\npid 0\nphase commit\n1 4:zelc\n",
      "zelworks update journal\npid 7\nphase later\n1 4:zelc\n",
  };
  for (const char* journal : journals) {
    SCOPED_TRACE(journal);
    TempInstallation inst;
    MakeOldInstallation(inst);
    inst.Write("tool/dup.bak", "package");
    inst.Write("zelc.update7_0new", "someone's");
    inst.Write("tool/update.journal", journal);
    EXPECT_EQ(FinishInterruptedUpdate(inst.folder()), UpdateRecovery::kFailed);
    EXPECT_FALSE(inst.Exists("tool/update.journal"));
    EXPECT_EQ(inst.Read("zelc"), "old zelc");
    EXPECT_EQ(inst.Read("zelc.update7_0new"), "someone's");
  }
}

}  // namespace
}  // namespace zel
