// Program texts from untrusted bytes, as `zelc load` reads them: the reader must never crash or
// overflow (raw offsets and numbers near the integer limits included), and a program it accepts holds
// only finite values and gets its texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/instruction_text.h"
#include "core/program_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zel::ProgramData program;
  zel::ProgramTextError error;
  if (!zel::ProgramFromText(text, program, error)) {
    zel::ProgramTextMessage(error);
    return 0;
  }
  zel::InstructionTextNames names;
  for (size_t i = 0; i < program.records.size() && i < 64; ++i) {
    if (zel::FirstNonFiniteField(program.records[i])) std::abort();
    zel::ShortText(program.records[i], names);
    zel::DescribeInstruction(program.records[i], names);
  }
  zel::ProgramToText(program);
  return 0;
}
