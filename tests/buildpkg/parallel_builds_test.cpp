// Builds of two workspaces on two installations in one process, at the same time: each gives exactly
// the package (and intermediate files) that the same build gives alone. Catches any state a build
// shares with the process (program queue, special-program IDs, settings, installation folder).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "compile/build.h"
#include "compile/package.h"
#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "recording_sink.h"
#include "services/build_service.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"

namespace zel {
namespace {

// Every program in these tests is written for this model.
constexpr int32_t kModel = 0x0803;
// One fixed clock value is given to every build, so builds run alone and builds run together stamp
// the same time and their packages can be compared byte for byte.
constexpr uint32_t kClock = 0x65000000;

InstructionRecord P2p(int axis, double length) {
  InstructionRecord r(code::kPointToPoint);
  r.SetInt(Field::kP2pAxis, axis);
  r.SetInt(Field::kP2pSpeedMode, 1);
  r.SetReal(Field::kP2pSpeed, 2.0);
  r.SetReal(Field::kP2pValue, length);
  return r;
}

InstructionRecord Call(const std::string& program) {
  InstructionRecord r(code::kCall);
  r.SetText(Field::kCallProgram, program);
  return r;
}

// One installation with its own programs, settings and selection; the two differ in every one.
struct Installation {
  std::string root;
  std::unique_ptr<Workspace> ws;

  // mkdtemp makes a unique folder for each installation, so the two never share a path. The model
  // file describes one type with 3 axes and is loaded before any program is written.
  Installation(int variant) {
    char tmpl[] = "/tmp/zel_parallel_XXXXXX";
    EXPECT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    for (const char* sub : {"data", "save", "build", "tmp"}) MakeFolder(JoinPath(root, sub));
    EXPECT_TRUE(WriteFileAtomic(JoinPath(root, "data/sd8.isd"),
                                std::string("[TYPEINFO]\r\nnum=1\r\nxilie0=T\r\n[T]\r\nnum=1\r\ntype0=803\r\n"
                                            "[ZEL0803]\r\nnaxis=3\r\nin=16\r\nout=16\r\n")));
    ws = std::make_unique<Workspace>(root);
    EXPECT_TRUE(ws->Models().Load(JoinPath(root, "data/sd8.isd")));

    // Long enough programs that the two builds overlap.
    std::vector<InstructionRecord> main_lines, sub_lines;
    // 3000 point-to-point lines whose lengths depend on the variant, followed by a call to the
    // variant's sub-program; variant 1's sub-program has 1200 lines against variant 0's 500.
    for (int i = 0; i < 3000; ++i) main_lines.push_back(P2p(i % 3, 1.0 + i * (variant + 1)));
    main_lines.push_back(Call("SUB" + std::to_string(variant)));
    for (int i = 0; i < 500 + 700 * variant; ++i) sub_lines.push_back(P2p(0, 0.5 * i));
    Write("MAIN" + std::to_string(variant), main_lines);
    Write("SUB" + std::to_string(variant), sub_lines);
    Write("IRQ", {P2p(1, 3.0)});

    ws->Factory().usua.axis[0].distF = 1000.0 * (variant + 1);
    ws->Factory().usua.axis[2].axisMap = int16_t(2 + 3 * variant);
    if (variant == 1) ws->Factory().other.irq[2] = "IRQ";  // a special program in one only
    ws->VariableInits().entries = {{600, 1.5 * (variant + 1)}};  // a real variable: integers take no fraction
    ws->Selection().package_name = "pkg" + std::to_string(variant);
    ws->Selection().slot_programs[0] = "MAIN" + std::to_string(variant);
  }
  // Removes the whole temporary installation when the object goes out of scope.
  ~Installation() { std::system(("rm -rf '" + root + "'").c_str()); }

  void Write(const std::string& name, const std::vector<InstructionRecord>& lines) const {
    EXPECT_EQ(WriteProgram(root, name, kModel, lines, nullptr), ProgramWriteResult::kOk);
  }
  // The read's result is not checked, so a missing file gives an empty vector. The lock and cancel
  // tests rely on this to test that a file is absent.
  std::vector<uint8_t> File(const std::string& relative) const {
    std::vector<uint8_t> bytes;
    ReadFileBytes(JoinPath(root, relative), bytes);
    return bytes;
  }
  std::vector<std::vector<uint8_t>> Files() const {
    return {File("build/" + ws->Selection().package_name + ".zelExe"), File("tmp/_tmp_.cfgp"),
            File("tmp/_tmp_.cfgs"), File("tmp/_tmp_.bin")};
  }
};

// Snapshots the workspace with the fixed clock and runs the selection check and the program queue,
// leaving only Run to the caller. The sink used here is local and discarded.
std::unique_ptr<Build> PreparedBuild(const Installation& inst) {
  auto build = std::make_unique<Build>(SnapshotBuildInput(*inst.ws, 0, kClock));
  BuildRefusal refusal{};
  RecordingSink sink;
  EXPECT_TRUE(build->CheckSelection(refusal));
  EXPECT_TRUE(build->QueuePrograms(sink));
  return build;
}

TEST(ParallelBuilds, TwoWorkspacesInMemoryGiveWhatEachGivesAlone) {
  Installation a(0), b(1);
  RecordingSink sink_a, sink_b;
  auto alone_a = PreparedBuild(a), alone_b = PreparedBuild(b);
  ASSERT_EQ(alone_a->Run(sink_a), BuildOutcome::kMade);
  ASSERT_EQ(alone_b->Run(sink_b), BuildOutcome::kMade);
  // The two packages must differ; otherwise a build that produced the other installation's output
  // would go unnoticed.
  ASSERT_NE(alone_a->Output().package, alone_b->Output().package);

  for (int round = 0; round < 5; ++round) {
    // Fresh builds are made in each round, and both run on their own threads at once.
    auto together_a = PreparedBuild(a), together_b = PreparedBuild(b);
    RecordingSink ta, tb;
    std::thread first([&] { EXPECT_EQ(together_a->Run(ta), BuildOutcome::kMade); });
    std::thread second([&] { EXPECT_EQ(together_b->Run(tb), BuildOutcome::kMade); });
    first.join();
    second.join();
    EXPECT_EQ(together_a->Output().package, alone_a->Output().package) << round;
    EXPECT_EQ(together_b->Output().package, alone_b->Output().package) << round;
    // The message codes each build sends must also match its lone run.
    EXPECT_EQ(ta.Codes(), sink_a.Codes());
    EXPECT_EQ(tb.Codes(), sink_b.Codes());
  }
}

TEST(ParallelBuilds, TwoBuildServicesOnDiskGiveWhatEachGivesAlone) {
  Installation a(0), b(1);
  BuildService service_a([] { return kClock; }), service_b([] { return kClock; });
  RecordingSink sink_a, sink_b;
  // Fills the button input from the installation's own selection and answers yes to any overwrite
  // question, so a package left by an earlier round does not stop the build.
  auto press = [](BuildService& service, Installation& inst, RecordingSink& sink) {
    BuildButtonInput input;
    input.package_field = inst.ws->Selection().package_name;
    input.program_fields = inst.ws->Selection().slot_programs;
    BuildButtonHooks hooks;
    hooks.sink = &sink;
    hooks.confirm_overwrite = [] { return true; };
    return service.Press(*inst.ws, input, hooks);
  };

  ASSERT_EQ(press(service_a, a, sink_a), BuildButtonResult::kStarted);
  ASSERT_EQ(service_a.Wait(), BuildOutcome::kMade);
  ASSERT_EQ(press(service_b, b, sink_b), BuildButtonResult::kStarted);
  ASSERT_EQ(service_b.Wait(), BuildOutcome::kMade);
  const auto alone_a = a.Files(), alone_b = b.Files();
  // Checks that installation a's reference files exist, so the later comparisons cannot pass
  // because both sides are empty.
  for (const auto& file : alone_a) ASSERT_FALSE(file.empty());

  for (int round = 0; round < 5; ++round) {
    // Deletes both package names and the tmp files in both installations, so each round's files
    // have to be written again.
    for (Installation* inst : {&a, &b})
      for (const char* f : {"build/pkg0.zelExe", "build/pkg1.zelExe", "tmp/_tmp_.cfgp", "tmp/_tmp_.cfgs", "tmp/_tmp_.bin"})
        RemoveFile(JoinPath(inst->root, f));
    // Both builds are started before either is waited on, so they run at the same time.
    ASSERT_EQ(press(service_a, a, sink_a), BuildButtonResult::kStarted);
    ASSERT_EQ(press(service_b, b, sink_b), BuildButtonResult::kStarted);
    EXPECT_EQ(service_a.Wait(), BuildOutcome::kMade);
    EXPECT_EQ(service_b.Wait(), BuildOutcome::kMade);
    EXPECT_EQ(a.Files(), alone_a) << round;
    EXPECT_EQ(b.Files(), alone_b) << round;
  }
}

// Two processes building different selections in one installation: each package is the one its build
// makes alone, and the intermediate files in "tmp" always come from one build, never a mix.
TEST(ParallelBuilds, TwoProcessesInOneInstallationNeverMixTheirFiles) {
  Installation inst(0);
  inst.Write("OTHER", {P2p(1, 7.0), P2p(2, 8.0)});
  BuildInput first = SnapshotBuildInput(*inst.ws, 0, kClock);
  BuildInput second = first;
  second.selection.package_name = "other";
  // Slot programs are cleared first, so the second input differs from the first only in its
  // package name and in OTHER.
  second.selection.slot_programs = {};
  second.selection.slot_programs[0] = "OTHER";
  auto run = [](const BuildInput& input) {
    Build build(input);
    RecordingSink sink;
    BuildRefusal refusal{};
    EXPECT_TRUE(build.CheckSelection(refusal));
    EXPECT_TRUE(build.QueuePrograms(sink));
    EXPECT_EQ(build.Run(sink), BuildOutcome::kMade);
    return build.Output();
  };
  const BuildOutput alone_first = run(first), alone_second = run(second);
  const std::vector<std::vector<uint8_t>> trio_first = {alone_first.parameter_file, alone_first.system_file,
                                                        alone_first.program_file};
  const std::vector<std::vector<uint8_t>> trio_second = {alone_second.parameter_file, alone_second.system_file,
                                                         alone_second.program_file};
  // The two builds' intermediate files must differ, or the no-mix check at the end of each round
  // could not tell them apart.
  ASSERT_NE(trio_first, trio_second);

  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Build build(second);
      RecordingSink sink;
      BuildRefusal refusal{};
      const bool ok = build.CheckSelection(refusal) && build.QueuePrograms(sink) && build.Run(sink) == BuildOutcome::kMade;
      // _exit ends the child without running destructors, so the copied Installation does not
      // delete the shared folder from inside the child.
      _exit(ok ? 0 : 1);
    }
    // The parent builds the first selection while the child builds the second, both in the same
    // installation.
    run(first);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    EXPECT_EQ(inst.File("build/pkg0.zelExe"), alone_first.package) << round;
    EXPECT_EQ(inst.File("build/other.zelExe"), alone_second.package) << round;
    const std::vector<std::vector<uint8_t>> trio = {inst.File("tmp/_tmp_.cfgp"), inst.File("tmp/_tmp_.cfgs"),
                                                    inst.File("tmp/_tmp_.bin")};
    // The tmp files must all come from one build or all from the other, never a mix of the two.
    EXPECT_TRUE(trio == trio_first || trio == trio_second) << round;
  }
}

// While another process holds the installation's lock, a build has made everything in memory but
// writes nothing; it writes as soon as the lock is given up.
TEST(ParallelBuilds, ABuildWaitsForTheInstallationLockBeforeWriting) {
  Installation inst(0);
  // ready carries the holder's report from child to parent; release carries the parent's go-ahead
  // to the holder.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // The child takes the installation lock, reports whether it holds it, and keeps it until the
    // parent writes to release.
    FileLock lock(InstallationLockPath(inst.root));
    char byte = lock.Held() ? 1 : 0;
    if (write(ready[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(1);
    _exit(0);
  }
  char held = 0;
  // The parent waits here until the lock is reported held, so the build below starts while the
  // lock is taken.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);

  auto build = PreparedBuild(inst);
  RecordingSink sink;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_EQ(build->Run(sink), BuildOutcome::kMade);
    done.store(true);
  });
  // After 800 ms the build must still be unfinished and must have written neither the tmp program
  // file nor the package.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_FALSE(done.load());
  EXPECT_TRUE(inst.File("tmp/_tmp_.bin").empty());
  EXPECT_TRUE(inst.File("build/pkg0.zelExe").empty());

  const char go = 1;
  // Lets the holder exit, after which the waiting build is expected to finish and write its
  // package.
  ASSERT_EQ(write(release[1], &go, 1), 1);
  worker.join();
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_EQ(inst.File("build/pkg0.zelExe"), build->Output().package);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// A sink that cancels the build when the first program is announced.
class CancellingSink : public BuildMessageSink {
 public:
  explicit CancellingSink(std::atomic<bool>& cancel) : cancel_(cancel) {}
  void Send(int code, const BuildMessageJob*) override {
    codes.push_back(code);
    // Sets the flag on the first announcement that a program is being compiled, which happens
    // while the build is already running.
    if (code == kMsgCompiling) cancel_.store(true);
  }
  std::vector<int> codes;

 private:
  // The flag belongs to the test, and the build reads the same flag through the pointer passed to
  // Run.
  std::atomic<bool>& cancel_;
};

TEST(ParallelBuilds, ACancelledBuildStopsBeforeTheNextProgramAndLeavesNoFiles) {
  Installation a(0);
  RecordingSink sink;
  // This first build leaves intermediate files behind; the cancelled build is expected to leave
  // tmp without them.
  ASSERT_EQ(PreparedBuild(a)->Run(sink), BuildOutcome::kMade);  // an older build's files
  std::atomic<bool> cancel{false};
  CancellingSink cancelling(cancel);
  auto build = PreparedBuild(a);
  // Run is given the cancel flag, and the sink sets that flag while the build is under way.
  EXPECT_EQ(build->Run(cancelling, &cancel), BuildOutcome::kCancelled);
  // MAIN0 was being compiled when the cancel came; SUB0 was never started, no result message.
  EXPECT_EQ(cancelling.codes, std::vector<int>{kMsgCompiling});
  for (const char* f : {"tmp/_tmp_.cfgp", "tmp/_tmp_.cfgs", "tmp/_tmp_.bin"}) EXPECT_TRUE(a.File(f).empty()) << f;
}

}  // namespace
}  // namespace zel
