#pragma once
// The demo installation made by zelc (DEMO1 and DEMO2 for zEL804A) in a temporary folder, loaded
// into a workspace as the editor loads it; removed afterwards.
#include <QProcess>
#include <QStringList>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "services/startup_load.h"
#include "services/workspace.h"

namespace zel::test {

class DemoWorkspace {
 public:
  DemoWorkspace() {
    char tmpl[] = "/tmp/zel-debug-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir_ = tmpl;
    setenv("ZEL_REGISTRY", (dir_ + "/registry.ini").c_str(), 1);
    const std::string home = dir_ + "/inst";
    if (QProcess::execute(QStringLiteral(ZEL_INSTALL_DIR "/zelc"), {QStringLiteral("demo-install"), QString::fromStdString(home)}) != 0)
      return;
    workspace_ = std::make_unique<Workspace>(home);
    RunStartupLoad(*workspace_);
  }
  ~DemoWorkspace() {
    workspace_.reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // Null when the installation could not be made.
  Workspace* Get() const { return workspace_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<Workspace> workspace_;
};

}  // namespace zel::test
