#pragma once
// The program image the preview runs for one program as the editor holds it, unsaved lines included:
// compiled as a build would compile it, alone or beside the other main thread's programs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compile/encoder.h"

namespace zel {

// `inputs` carry the settings of the installation (its slot names are not used); the programs the
// lines call are read through `others`. The program is slot 1 of main thread 1. 0, or the build
// message code of the failure, whose message went to `sink`.
int CompilePreviewImage(const std::string& name, const ProgramData& program, EncoderInputs inputs,
                        ProgramSource& others, BuildMessageSink& sink, std::vector<uint8_t>& image,
                        ExtensionExpander* expander = nullptr);

// A program compiled with what the machine runs beside it.
struct PreviewImage {
  std::vector<uint8_t> bytes;
  int thread = 0;         // the main thread (0, 1) the program runs as, from its slot 1
  std::string left_out;   // why the other main thread's programs are not in it; empty when they are
};

// The main thread a program runs as: main thread 2 when `slot_names` (a build selection's, slot k + 1
// at k) name it among main thread 2's slots and not among main thread 1's; else main thread 1.
int PreviewThreadOf(const std::string& name, const std::array<std::string, 16>& slot_names);

// The program in slot 1 of its main thread (PreviewThreadOf `inputs.slot_names`) and the other main
// thread's slot programs as `inputs.slot_names` name them, so both threads run as on the machine.
// When the other thread's programs cannot be compiled with it (they are missing, fail, or move the
// program's axes), the program is compiled alone and `image.left_out` gives the failure's message.
// 0, or the build message code of the failure of the program's own compile, whose message went to
// `sink`.
int CompilePreviewImage(const std::string& name, const ProgramData& program, const EncoderInputs& inputs,
                        ProgramSource& others, BuildMessageSink& sink, PreviewImage& image,
                        ExtensionExpander* expander = nullptr);

}  // namespace zel
