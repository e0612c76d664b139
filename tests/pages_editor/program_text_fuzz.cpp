// Program texts from untrusted bytes: reading never crashes, and a text that reads is written and read
// again to the same program file bytes; a program file that decodes gives a text that reads back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/program_dump.h"
#include "core/program_file.h"

namespace {

std::vector<uint8_t> FileOf(const zel::ProgramData& p) { return zel::EncodeProgram(p.model, p.records, &p.chunks); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::ProgramData read;
  zel::ProgramTextError error;
  if (zel::ProgramFromText(std::string(reinterpret_cast<const char*>(data), size), read, error)) {
    zel::ProgramData again;
    if (!zel::ProgramFromText(zel::ProgramToText(read), again, error) || FileOf(again) != FileOf(read)) std::abort();
  }
  zel::ProgramData decoded;
  if (zel::DecodeProgram(data, size, true, decoded) == zel::ProgramReadResult::kOk) {
    zel::ProgramData back;
    if (!zel::ProgramFromText(zel::ProgramToText(decoded), back, error) || FileOf(back) != FileOf(decoded)) std::abort();
  }
  return 0;
}
