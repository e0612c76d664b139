#pragma once
// The program check of a program as edited: the line check (references, called programs, loops)
// against the installation's saved programs, and the warnings that need the program's path, found by
// running it offline as the path preview does: an arc that does not start where the path before it
// ended. The editor runs it at save; the build runs the same check on every program it compiles.
#include <array>
#include <string>
#include <vector>

#include "compile/build.h"
#include "core/line_references.h"
#include "core/program_file.h"
#include "engine/path_preview.h"

namespace zel {

// Where the path stands when main thread 1 first comes to `line` (0-based) of the program, run alone
// in slot 1 with the installation's settings and saved programs: the end of the move before it.
// False when the program does not compile, never comes to the line or moves nothing before it.
bool PathEndBefore(const BuildInput& input, const std::string& name, const ProgramData& program, int line,
                   std::array<double, kEngineAxes>& position);

// One warning for every arc of the program whose start point lies further than a pulse or two from
// where the path before it ended ("第6行：圆弧的起点（0.000, 0.000）不是上一段运动的终点（160.000, 90.000）").
std::vector<ProgramFinding> ArcStartWarnings(const BuildInput& input, const std::string& name, const ProgramData& program);

// Errors of the line check first (calls looked up among the saved programs), then the arc warnings
// when there is no error.
std::vector<ProgramFinding> CheckEditedProgram(const BuildInput& input, const std::string& name,
                                               const ProgramData& program);

}  // namespace zel
