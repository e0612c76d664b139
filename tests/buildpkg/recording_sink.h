#pragma once
// A message sink that keeps every message with its text, as the build page would list it.
#include <mutex>
#include <string>
#include <vector>

#include "compile/build_message_sink.h"
#include "compile/build_messages.h"

namespace zel {

class RecordingSink : public BuildMessageSink {
 public:
  // The folder message 203 names.
  void SetInstallFolder(const std::string& folder) { context_.install_folder = folder; }
  void Send(int code, const BuildMessageJob* job) override {
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.push_back(code);
    texts_.push_back(BuildMessageText(code, job, context_));
  }
  std::vector<int> Codes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return codes_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.clear();
    texts_.clear();
  }
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  BuildMessageContext context_;
  mutable std::mutex mutex_;
  std::vector<int> codes_;
  std::vector<std::string> texts_;
};

}  // namespace zel
