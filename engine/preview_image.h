#pragma once
// The program image the preview runs for one program as the editor holds it, unsaved lines included:
// compiled alone as slot 1 of main thread 1, as a build would compile it.
#include <cstdint>
#include <string>
#include <vector>

#include "compile/encoder.h"

namespace zel {

// `inputs` carry the settings of the installation (its slot names are not used); the programs the
// lines call are read through `others`. 0, or the build message code of the failure, whose message
// went to `sink`.
int CompilePreviewImage(const std::string& name, const ProgramData& program, EncoderInputs inputs,
                        ProgramSource& others, BuildMessageSink& sink, std::vector<uint8_t>& image,
                        ExtensionExpander* expander = nullptr);

}  // namespace zel
