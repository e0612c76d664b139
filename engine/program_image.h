#pragma once
// A downloaded program image read back for execution: the program table block (which program runs in
// which main-thread slot, the variables' initial values) and each program's controller code, split
// into instructions. Accepts the bytes of "_tmp_.bin" with its file header or the image as the
// controller receives it (the table block first).
#include <array>
#include <cstdint>
#include <vector>

namespace zel {

struct ImageProgram {
  uint32_t id = 0;
  std::vector<uint8_t> code;
  std::vector<uint32_t> starts;  // offset of each instruction in `code`, in order
};

struct ImageVariable {
  int32_t id = 0;
  double value = 0.0;
};

struct ProgramImageData {
  std::array<uint32_t, 16> threads{};  // [t * 8 + k] = program ID of slot k + 1 of main thread t + 1
  std::vector<ImageProgram> programs;
  std::vector<ImageVariable> variables;

  // Index into `programs` of the program with this ID, or -1.
  int IndexOf(uint32_t id) const;
};

enum class ImageResult : int {
  kOk = 0,
  kTooShort = 1,        // shorter than the table block it announces
  kBadTag = 2,          // not a program table block
  kBadProgramEntry = 3, // a program's code lies outside the image
  kBadInstruction = 4,  // an instruction size below 4, not a multiple of 4, or past its program's end
  kCountMismatch = 5,   // a program holds another number of instructions than its entry says
};

ImageResult ParseProgramImage(const std::vector<uint8_t>& bytes, ProgramImageData& image);

}  // namespace zel
