#pragma once
// A program compiled alone for the path preview with the installation's settings: slot 1 of main
// thread 1, the programs it calls read from the "save" folder. zelc's preview and the editor's preview
// pane both compile this way.
#include <cstdint>
#include <string>
#include <vector>

#include "compile/build.h"
#include "compile/build_message_sink.h"
#include "core/program_file.h"

namespace zel {

class Workspace;

// What a preview compile reads of the installation, taken where the workspace lives (the window
// thread); the compile from it may then run on any thread.
BuildInput SnapshotPreviewInput(const Workspace& home);

// 0, or the build message code of the failure, whose message went to `sink`.
int CompileProgramPreview(const BuildInput& input, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, std::vector<uint8_t>& image);
int CompileProgramPreview(const Workspace& home, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, std::vector<uint8_t>& image);

}  // namespace zel
