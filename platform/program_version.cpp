/*
 * Builds a version line from the running executable's version note: the program name followed by
 * four dotted numbers. It prints that line when a program is started with "--version" as its only
 * argument.
 */
#include "platform/program_version.h"

#include <cstdio>
#include <cstring>

#include "platform/elf_version.h"

namespace zel {

std::string OwnVersionLine(const std::string& program) {
  FourPartVersion v;
  if (!ReadElfVersion("/proc/self/exe", v)) return program + " (version unknown)";
  return program + " " + std::to_string(v.part[0]) + "." + std::to_string(v.part[1]) + "." +
         std::to_string(v.part[2]) + "." + std::to_string(v.part[3]);
}

bool PrintVersionIfAsked(int argc, char** argv, const std::string& program) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
  std::printf("%s\n", OwnVersionLine(program).c_str());
  return true;
}

}  // namespace zel
