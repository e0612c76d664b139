#include "engine/preview_image.h"

#include <utility>

#include "compile/build_messages.h"
#include "compile/build_selection.h"
#include "compile/program_queue.h"

namespace zel {

namespace {

// The program being previewed as the editor holds it; every other program as `others` serve it.
class ProgramFirst : public ProgramSource {
 public:
  ProgramFirst(const std::string& name, const ProgramData& program, ProgramSource& others)
      : key_(ProgramNameKey(name)), program_(program), others_(others) {}
  ProgramReadResult Read(const std::string& name, bool want_attachments, ProgramData& program) override {
    if (ProgramNameKey(name) != key_) return others_.Read(name, want_attachments, program);
    program = program_;
    return ProgramReadResult::kOk;
  }
  bool Exists(const std::string& name) override { return ProgramNameKey(name) == key_ || others_.Exists(name); }

 private:
  std::string key_;
  const ProgramData& program_;
  ProgramSource& others_;
};

// Keeps the text of every message but the compile notices, to name the one that failed.
class KeptMessages : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    if (code != kMsgCompiling) texts.emplace_back(code, BuildMessageText(code, job));
  }
  std::string TextOf(int code) const {
    for (const auto& [kept, text] : texts)
      if (kept == code) return text;
    return std::string();
  }
  std::vector<std::pair<int, std::string>> texts;
};

// `name` in slot 1 of main thread `thread`, beside the slot programs `inputs.slot_names` give the
// other main thread (the slots of `thread` itself are left empty).
int Compile(const std::string& name, const ProgramData& program, EncoderInputs inputs, int thread,
            ProgramSource& others, BuildMessageSink& sink, std::vector<uint8_t>& image, ExtensionExpander* expander) {
  const size_t own = size_t(thread) * size_t(kSlotsPerThread);
  for (size_t k = own; k < own + size_t(kSlotsPerThread); ++k) inputs.slot_names[k].clear();
  inputs.slot_names[own] = name;
  ProgramQueue queue;
  queue.Enqueue(name, uint32_t(own + 1), "", 0, 0);
  for (size_t k = 0; k < inputs.slot_names.size(); ++k) queue.Enqueue(inputs.slot_names[k], uint32_t(k + 1), "", 0, 0);
  ProgramFirst source(name, program, others);
  ProgramCompiler compiler(queue, inputs, source, sink, expander);
  return compiler.CompilePrograms(program.model, image);
}

}  // namespace

int CompilePreviewImage(const std::string& name, const ProgramData& program, EncoderInputs inputs,
                        ProgramSource& others, BuildMessageSink& sink, std::vector<uint8_t>& image,
                        ExtensionExpander* expander) {
  inputs.slot_names = {};
  return Compile(name, program, inputs, 0, others, sink, image, expander);
}

int PreviewThreadOf(const std::string& name, const std::array<std::string, 16>& slot_names) {
  const std::string key = ProgramNameKey(name);
  bool first = false, second = false;
  for (size_t k = 0; k < slot_names.size(); ++k) {
    if (slot_names[k].empty() || ProgramNameKey(slot_names[k]) != key) continue;
    (k < size_t(kSlotsPerThread) ? first : second) = true;
  }
  return second && !first ? 1 : 0;
}

int CompilePreviewImage(const std::string& name, const ProgramData& program, const EncoderInputs& inputs,
                        ProgramSource& others, BuildMessageSink& sink, PreviewImage& image,
                        ExtensionExpander* expander) {
  image = PreviewImage();
  image.thread = PreviewThreadOf(name, inputs.slot_names);
  // The other thread's slots, without the program itself: one program never runs in both threads.
  EncoderInputs beside = inputs;
  const size_t other = size_t(1 - image.thread) * size_t(kSlotsPerThread);
  bool any_beside = false;
  for (size_t k = 0; k < beside.slot_names.size(); ++k) {
    std::string& slot = beside.slot_names[k];
    const bool kept = k >= other && k < other + size_t(kSlotsPerThread) && !slot.empty() &&
                      ProgramNameKey(slot) != ProgramNameKey(name);
    if (!kept) slot.clear();
    any_beside = any_beside || kept;
  }
  if (any_beside) {
    KeptMessages kept;
    const int result = Compile(name, program, beside, image.thread, others, kept, image.bytes, expander);
    if (result == 0) return 0;
    beside.slot_names = {};
    image.bytes.clear();
    // The program fails alone too: that is the failure to report.
    const int alone = Compile(name, program, beside, image.thread, others, sink, image.bytes, expander);
    if (alone == 0) image.left_out = kept.TextOf(result);
    return alone;
  }
  return Compile(name, program, beside, image.thread, others, sink, image.bytes, expander);
}

}  // namespace zel
