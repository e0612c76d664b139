#pragma once
// `PROGRAM --version`: the four-part version of the running executable's own version note.
#include <string>

namespace zel {

// "zelc 1.0.0.0"; "zelc (version unknown)" when the executable carries no readable note.
std::string OwnVersionLine(const std::string& program);

// When the only argument is "--version", prints OwnVersionLine to standard output and returns true:
// a main calls it before anything else and ends with status 0.
bool PrintVersionIfAsked(int argc, char** argv, const std::string& program);

}  // namespace zel
