/*
 * Compiles a program for the path preview from a BuildInput snapshot. The encoder takes the
 * factory scale table, follow targets, registers, variables, the build time and the axis count of
 * the program's own model. Called programs are read from the install folder. The byte-image
 * overload compiles the program alone; the PreviewImage overload also passes the selection's slot
 * program names. The workspace overload takes the snapshot first.
 */
#include "services/program_preview.h"

#include <ctime>

#include "compile/encoder.h"
#include "engine/preview_image.h"
#include "services/build_service.h"
#include "services/workspace.h"

namespace zel {

BuildInput SnapshotPreviewInput(const Workspace& home) {
  // The build time is the current clock in seconds, cut to 32 bits.
  return SnapshotBuildInput(home, 0, uint32_t(std::time(nullptr)));
}

int CompileProgramPreview(const Workspace& home, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, std::vector<uint8_t>& image) {
  return CompileProgramPreview(SnapshotPreviewInput(home), name, program, sink, image);
}

namespace {

EncoderInputs PreviewInputs(const BuildInput& input, const ProgramData& program) {
  EncoderInputs inputs;
  inputs.scale = ScaleTable(input.factory);
  // These are pointers into `input`, which must outlive the returned inputs.
  inputs.follow = &input.follow;
  inputs.registers = &input.registers;
  inputs.variables = input.variables;
  // The axis count comes from the program's model, looked up in the snapshot's model catalogue.
  inputs.model_axes = input.models.Axes(uint32_t(program.model));
  inputs.build_time = input.build_time;
  return inputs;
}

}  // namespace

int CompileProgramPreview(const BuildInput& input, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, std::vector<uint8_t>& image) {
  SavedProgramSource saved(input.install_folder);
  return CompilePreviewImage(name, program, PreviewInputs(input, program), saved, sink, image, input.expander.get());
}

int CompileProgramPreview(const BuildInput& input, const std::string& name, const ProgramData& program,
                          BuildMessageSink& sink, PreviewImage& image) {
  EncoderInputs inputs = PreviewInputs(input, program);
  // Only this overload places the program beside the selection's other slot programs.
  inputs.slot_names = input.selection.slot_programs;
  SavedProgramSource saved(input.install_folder);
  return CompilePreviewImage(name, program, inputs, saved, sink, image, input.expander.get());
}

}  // namespace zel
