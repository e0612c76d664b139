#pragma once
// A program compiled for the path preview with the installation's settings, the programs it calls
// read from the "save" folder: alone as slot 1 of main thread 1 (zelc's preview), or beside the other
// main thread's programs as the build selection names them (the editor's preview pane).
#include <cstdint>
#include <string>
#include <vector>

#include "compile/build.h"
#include "compile/build_message_sink.h"
#include "core/program_file.h"
#include "engine/preview_image.h"

namespace zel {

class Workspace;

// What a preview compile reads of the installation, taken where the workspace lives (the window
// thread); the compile from it may then run on any thread.
BuildInput SnapshotPreviewInput(const Workspace& home);

// 0, or the build message code of the failure, whose message went to `sink`.
int CompileProgramPreview(const BuildInput& input, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, std::vector<uint8_t>& image);
// Beside the other main thread's programs of `input.selection`; see CompilePreviewImage.
int CompileProgramPreview(const BuildInput& input, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, PreviewImage& image);
int CompileProgramPreview(const Workspace& home, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, std::vector<uint8_t>& image);

}  // namespace zel
