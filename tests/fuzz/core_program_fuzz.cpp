// Program files from untrusted bytes: decoding must never read outside the input or crash, a decoded
// program must survive a write and a second read unchanged, and its lines must have texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/instruction_text.h"
#include "core/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::ProgramData first;
  if (zel::DecodeProgram(data, size, true, first) != zel::ProgramReadResult::kOk) return 0;

  std::vector<uint8_t> again = zel::EncodeProgram(first.model, first.records, &first.chunks);
  zel::ProgramData second;
  if (zel::DecodeProgram(again.data(), again.size(), true, second) != zel::ProgramReadResult::kOk) std::abort();
  if (second.model != first.model || second.records != first.records || !(second.chunks == first.chunks))
    std::abort();

  std::vector<zel::LineAttachment> lines = zel::ApplyAttachments(first.records.size(), first.chunks);
  zel::InstructionTextNames names;
  for (size_t i = 0; i < first.records.size() && i < 64; ++i) {
    zel::ShortText(first.records[i], names);
    zel::DescribeInstruction(first.records[i], names);
  }
  zel::CollectAttachments(lines);
  return 0;
}
