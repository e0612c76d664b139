#pragma once
// What a page suite makes its pages with: a temporary installation, the workspace over it, and a page
// context whose messages are recorded. A suite derives from it beside QObject (QObject first), opens
// the installation in init() or initTestCase() and closes it in cleanup().
#include <functional>
#include <memory>

#include "services/workspace.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/page_context.h"

namespace zel::test {

class PageFixture {
 protected:
  // A fresh installation, its files written by `prepare` before the workspace reads them, and a
  // context over its workspace without a link; the messages of an earlier case are forgotten.
  void OpenInstallation(const std::function<void(TempInstallation&)>& prepare = {}) {
    install_ = std::make_unique<TempInstallation>();
    if (prepare) prepare(*install_);
    workspace_ = std::make_unique<Workspace>(install_->Folder());
    messages_.shown.clear();
    messages_.answers.clear();
    context_ = PageContext{};
    context_.workspace = workspace_.get();
    context_.messages = &messages_;
  }
  // The workspace first: it may still write into the installation.
  void CloseInstallation() {
    workspace_.reset();
    install_.reset();
  }

  std::unique_ptr<TempInstallation> install_;
  std::unique_ptr<Workspace> workspace_;
  RecordingMessages messages_;
  PageContext context_;
};

}  // namespace zel::test
