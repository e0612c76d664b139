#pragma once
// How the encoder and the build worker report build messages: a message code plus the few names and
// lines its text needs. The receiver turns the code into text (BuildMessageText) and shows the line;
// senders never format text themselves.
#include <cstdint>
#include <string>

namespace zel {

// The details of the compile job a message is about. Lines are 0-based here; texts show them + 1.
struct BuildMessageJob {
  std::string program;          // program being compiled (or the special program at fault, 700..703)
  std::string caller;           // program whose instruction reached it ("" for slot and special programs)
  int32_t caller_kind = 0;      // 0 for slot and special programs, else the reaching instruction's type
  int32_t caller_line = 0;      // line of that instruction in the caller
  int32_t current_index = 0;    // index of the instruction being encoded when the message was sent
  std::string temp_program;     // newest temporary program made for an extension instruction (12)
  uint16_t target_model = 0;    // model code the build is for (103)
};

// Receives build messages synchronously, in the order they are sent. `job` is null for messages that
// name nothing (100, 101, 102, 104, 105, 107, 200, ...).
class BuildMessageSink {
 public:
  virtual ~BuildMessageSink() = default;
  virtual void Send(int code, const BuildMessageJob* job) = 0;
};

}  // namespace zel
