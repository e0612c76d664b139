#pragma once
// A temporary installation for the extension suites: data/, Ext/, save/ and a folder of libraries to
// register from, holding copies of the sample library under chosen names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compile/build_message_sink.h"
#include "ext/ext_registry.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tests/support/temp_install.h"

namespace zel::test {

// The build messages of a run, and the temporary programs they name.
class RecordingSink : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    codes.push_back(code);
    if (code == kMsgExtTempProgram && job) temp_programs.push_back(job->temp_program);
  }
  std::vector<int> codes;
  std::vector<std::string> temp_programs;
};

class ExtInstall : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    for (const char* folder : {"data", "Ext", "save", "tmp", "libs"}) MakeWorkingFolder(folder);
  }

  std::string RegistryPath() const { return root_ + "/data/sd9.isd"; }
  std::string ExtFolder() const { return root_ + "/Ext"; }
  ExtensionRegistry NewRegistry() const { return ExtensionRegistry(RegistryPath(), ExtFolder()); }

  // A copy of a sample library at libs/<name> (or libs/<sub>/<name>); its path.
  std::string Library(const std::string& name, const char* from = ZEL_SAMPLE_EXT, const std::string& sub = "") {
    std::string folder = root_ + "/libs";
    if (!sub.empty()) {
      folder += "/" + sub;
      MakeFolder(folder);
    }
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(CopyFile(from, path));
    return path;
  }

  std::string FileText(const std::string& path) const {
    std::string text;
    ReadFileText(path, text);
    return text;
  }
};

}  // namespace zel::test
