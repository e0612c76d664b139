#include "engine/preview_image.h"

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

 private:
  std::string key_;
  const ProgramData& program_;
  ProgramSource& others_;
};

}  // namespace

int CompilePreviewImage(const std::string& name, const ProgramData& program, EncoderInputs inputs,
                        ProgramSource& others, BuildMessageSink& sink, std::vector<uint8_t>& image,
                        ExtensionExpander* expander) {
  inputs.slot_names = {};
  inputs.slot_names[0] = name;
  ProgramQueue queue;
  queue.Enqueue(name, 1, "", 0, 0);
  ProgramFirst source(name, program, others);
  ProgramCompiler compiler(queue, inputs, source, sink, expander);
  return compiler.CompilePrograms(program.model, image);
}

}  // namespace zel
