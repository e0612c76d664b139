#pragma once
// The build-and-download page "编译下载": the program slots and the package name of the build
// selection, the build button on the build service, and the three downloads (package, current
// configuration, trial) with their checks, lines, block progress and cancel. Qt-free: the view
// (ui/build_page/ced_build1.*) fills its controls from here, hands the link jobs made here to the
// link worker and runs what the workers report on the window thread through `Post`.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "compile/build_message_sink.h"
#include "compile/build_messages.h"
#include "compile/build_selection.h"
#include "link/link_session.h"
#include "services/build_service.h"
#include "services/download.h"

namespace zel {

class Workspace;

// What the page shows. Called on the window thread only.
class BuildPageView {
 public:
  virtual ~BuildPageView() = default;
  // A new last line of the message list "提示信息：", scrolled into view.
  virtual void AddLine(const std::string& line) = 0;
  virtual void ClearLines() = 0;
  // kOverwriteQuestion under kOverwriteCaption; true to overwrite.
  virtual bool AskOverwrite() = 0;
  // The read-only field "zelExe文件：".
  virtual void ShowPackage(const std::string& name) = 0;
  // Blocks acknowledged against all blocks of the running download (0 of 0 when one starts).
  virtual void ShowProgress(size_t done, size_t total) = 0;
  // A build or a download began or ended.
  virtual void StateChanged() = 0;
};

class BuildPage {
 public:
  // Runs a call on the window thread after everything posted before it; callable from any thread.
  using Post = std::function<void(std::function<void()>)>;
  // Work for the link worker; the view hands it to the link client with DownloadEnded as its end.
  using LinkJob = std::function<void(LinkSession&)>;

  BuildPage(Workspace& workspace, BuildService& builds, BuildPageView& view, Post post);
  // A build of this page is cancelled and waited for. A running download must have ended (its job
  // holds this page): the view cancels it and lets the link worker settle first.
  ~BuildPage();
  BuildPage(const BuildPage&) = delete;
  BuildPage& operator=(const BuildPage&) = delete;

  // The fields as the page opens: the build selection's package name and slot programs.
  const BuildSelection& Selection() const;
  const std::string& PackageField() const { return package_field_; }
  // "选择zelExe文件": the chosen package goes into the read-only field.
  void ChoosePackage(const std::string& name);

  // "生成zelExe文件" with the fields as typed and the connected controller's model (0: none).
  BuildButtonResult PressBuild(const std::string& name_field, const std::array<std::string, kSlotCount>& program_fields,
                               uint32_t connected_model);
  bool Building() const { return building_; }
  // The page's one busy flag: while it builds or downloads, the build button does nothing and the
  // download buttons only say "正在下载..." (a build and a download share the temporary files).
  bool Busy() const { return building_ || downloading_; }

  // The download buttons: "下载zelExe程序", "下载当前系统配置" and the hidden "测试程序". Each either
  // adds its refusal line and returns no job ("正在下载..." while Busy), or marks the page downloading and returns the job that
  // runs the link's own checks and the download on the link worker. `connected` is the link state
  // the window knows; `now` the build time of a configuration download (seconds since 1970).
  LinkJob PressPackageDownload(bool connected, const std::string& password_field);
  LinkJob PressConfigurationDownload(bool connected, uint32_t now);
  LinkJob PressTrialDownload(bool connected);
  // The download's job has run (window thread).
  void DownloadEnded();
  bool Downloading() const { return downloading_; }
  // Stops the running download before its next block ("下载已取消。").
  void CancelDownload() { cancel_.store(true); }

 private:
  class LineSink;
  void BeginDownload();
  // A line from any thread, shown in order with every other.
  void Say(const std::string& line);
  void RunDownload(LinkSession& session, DownloadRequest& request);

  Workspace& workspace_;
  BuildService& builds_;
  BuildPageView& view_;
  Post post_;
  const std::string install_folder_;  // workers read this copy, never the workspace
  std::unique_ptr<LineSink> sink_;
  std::string package_field_;
  // The password the last accepted package download gave; the configuration download sends it.
  DownloadPassword password_{};
  bool building_ = false;
  bool downloading_ = false;
  std::atomic<bool> cancel_{false};
};

}  // namespace zel
