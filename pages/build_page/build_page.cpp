/*
 * Drives the build-and-download page between its view, the workspace and the build service.
 * Presses on the window thread check Busy, then either start a build through the build service or
 * set downloading_ and return a LinkJob for the link worker. Worker threads reach the view only
 * through Say and post_, which queue updates onto the window thread in order. The build's finished
 * hook and DownloadEnded clear building_ and downloading_ there, so both flags are only written on
 * the window thread.
 */
#include "pages/build_page/build_page.h"

#include <utility>

#include "compile/build.h"
#include "link/connection.h"
#include "pages/zelload/downloader.h"
#include "services/workspace.h"

namespace zel {

// Build messages as lines of the page, from whichever thread sends them.
class BuildPage::LineSink : public BuildMessageSink {
 public:
  // The message context gets its own copy of the install folder and is passed to BuildMessageText
  // with every message.
  LineSink(BuildPage& page, std::string install_folder) : page_(page) { context_.install_folder = std::move(install_folder); }
  void Send(int code, const BuildMessageJob* job) override {
    std::string line = BuildMessageText(code, job, context_);
    // Messages that BuildMessageText turns into an empty text are dropped.
    if (!line.empty()) page_.Say(line);
  }

 private:
  BuildPage& page_;
  BuildMessageContext context_;
};

BuildPage::BuildPage(Workspace& workspace, BuildService& builds, BuildPageView& view, Post post)
    : workspace_(workspace),
      builds_(builds),
      view_(view),
      post_(std::move(post)),
      install_folder_(workspace.Folder()),
      sink_(std::make_unique<LineSink>(*this, workspace.Folder())) {}

// The build reports through hooks that capture this page, so it is cancelled and waited for before
// the page goes away.
BuildPage::~BuildPage() {
  if (building_) {
    builds_.Cancel();
    builds_.Wait();
  }
}

const BuildSelection& BuildPage::Selection() const { return workspace_.Selection(); }

void BuildPage::ChoosePackage(const std::string& name) {
  package_field_ = name;
  view_.ShowPackage(name);
}

// `line` is copied into the posted call because the caller's string may be gone when the window
// thread runs it.
void BuildPage::Say(const std::string& line) {
  post_([this, line] { view_.AddLine(line); });
}

BuildButtonResult BuildPage::PressBuild(const std::string& name_field,
                                        const std::array<std::string, kSlotCount>& program_fields,
                                        uint32_t connected_model) {
  // Busy covers downloads too, so a press during a download returns kBusy without reaching the
  // build service.
  if (Busy()) return BuildButtonResult::kBusy;
  BuildButtonInput input;
  input.package_field = name_field;
  input.program_fields = program_fields;
  input.connected_model = connected_model;
  BuildButtonHooks hooks;
  hooks.sink = sink_.get();
  hooks.refusal_line = [this](const std::string& line) { view_.AddLine(line); };
  hooks.confirm_overwrite = [this] { return view_.AskOverwrite(); };
  hooks.clear_messages = [this] { view_.ClearLines(); };
  // finished goes through post_: building_ is cleared and a non-empty package name is put into the
  // field on the window thread, after every line queued before it.
  hooks.finished = [this](BuildOutcome, const std::string& package) {
    post_([this, package] {
      building_ = false;
      if (!package.empty()) ChoosePackage(package);
      view_.StateChanged();
    });
  };
  const BuildButtonResult result = builds_.Press(workspace_, input, hooks);
  // Only kStarted marks the page building; any other result leaves it idle.
  if (result == BuildButtonResult::kStarted) {
    building_ = true;
    view_.StateChanged();
  }
  return result;
}

void BuildPage::BeginDownload() {
  downloading_ = true;
  // cancel_ is reset here so a cancel left from an earlier download does not stop the new one at
  // its first block.
  cancel_.store(false);
  view_.ShowProgress(0, 0);
  view_.StateChanged();
}

void BuildPage::DownloadEnded() {
  downloading_ = false;
  view_.StateChanged();
}

void BuildPage::RunDownload(LinkSession& session, DownloadRequest& request) {
  request.install_folder = install_folder_;
  request.cancel = &cancel_;
  request.progress = [this](int, const std::string& line) {
    if (!line.empty()) Say(line);
  };
  // done and total are copied into the posted call, which runs later on the window thread.
  request.blocks = [this](size_t done, size_t total) { post_([this, done, total] { view_.ShowProgress(done, total); }); };
  DownloadWorker(session, request);
}

BuildPage::LinkJob BuildPage::PressPackageDownload(bool connected, const std::string& password_field) {
  DownloadPassword password;
  std::string line;
  if (!CheckDownloadStart(connected, Busy(), package_field_, password_field, password, line)) {
    view_.AddLine(line);
    return {};
  }
  // The password is kept only for an accepted start; a later configuration download sends it.
  password_ = password;
  BeginDownload();
  // The package name is captured now, so a ChoosePackage after the press does not change what this
  // job downloads.
  return [this, name = package_field_, password_field](LinkSession& session) {
    // The page's own flag guards the window side; the link's checks (the port) run here.
    std::atomic<bool> busy{false};
    DownloadRequest request;
    std::string refusal;
    if (!PreparePackageDownload(session, name, password_field, busy, request, refusal)) {
      Say(refusal);
      return;
    }
    RunDownload(session, request);
  };
}

BuildPage::LinkJob BuildPage::PressConfigurationDownload(bool connected, uint32_t now) {
  if (!connected || Busy()) {
    view_.AddLine(!connected ? kLineDisconnected : kLineBusy);
    return {};
  }
  if (const std::string problem = BuildSettingsProblem(workspace_); !problem.empty()) {
    view_.AddLine(problem);
    return {};
  }
  BeginDownload();
  // The settings as they are now; the controller's model is filled in on the link worker.
  auto input = std::make_shared<BuildInput>(SnapshotBuildInput(workspace_, 0, now));
  // The password is captured at press time: the one of the last accepted package download, or the
  // default one if there was none.
  return [this, input, password = password_](LinkSession& session) {
    std::atomic<bool> busy{false};
    std::string refusal;
    if (!CheckConfigurationDownload(session, busy, refusal)) {
      Say(refusal);
      return;
    }
    const uint32_t model = ConnectedModelId(session);
    input->connected_model = model;
    Build build(std::move(*input));
    bool compiled = false;
    const bool made = build.RunConfiguration(model, *sink_, &compiled);
    // The erased-package line is said whenever compiling happened, even when the build then made
    // nothing.
    if (compiled) Say(kLinePackageErased);
    // With nothing made the job ends without downloading; the build's messages already went out
    // through sink_.
    if (!made) return;
    DownloadRequest request;
    StartConfigurationDownload(session, build.Output(), password, busy, request);
    RunDownload(session, request);
  };
}

BuildPage::LinkJob BuildPage::PressTrialDownload(bool connected) {
  std::string line;
  if (!connected) line = kLineDisconnected;
  else if (Busy()) line = kLineBusy;
  else if (package_field_.empty()) line = kLineChooseTrialPackage;
  if (!line.empty()) {
    view_.AddLine(line);
    return {};
  }
  BeginDownload();
  // The last build's parts are read on the window thread at press time, not on the link worker.
  return [this, name = package_field_, last_build = builds_.LastBuildParts()](LinkSession& session) {
    std::atomic<bool> busy{false};
    DownloadRequest request;
    std::string refusal;
    if (!PrepareTrialDownload(session, name, last_build, busy, request, refusal)) {
      Say(refusal);
      return;
    }
    RunDownload(session, request);
  };
}

}  // namespace zel
