// zelsim: a controller of the ZEL8xxKB family on a pseudo-terminal, for tests and for working
// without hardware. Prints the slave device path as its first line of standard output.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/program_version.h"
#include "sim/server.h"

namespace {

const char kUsage[] =
    "usage: zelsim [--model 0x804A] [--id 1] [--firmware 0x02030000] [--date 0x20181117]\n"
    "              [--link PATH] [--baud-emulate RATE] [--control SOCKET] [--fault RULE]...\n"
    "Fault rules: KIND[,code=C][,finish=1][,skip=N][,times=N][,ms=N][,byte=N][,bit=N][,value=N]\n"
    "with KIND one of drop, dropbyte, flip, late, busy, echo, result, close (see sim/README.md).\n";

// Rejects empty text and a leading '-', because strtoull would accept a minus sign and wrap the
// value; base 0 allows hex such as 0x804A. The maximum comes before the minimum in the arguments.
bool ParseUnsigned(const char* text, unsigned long long max, unsigned long long min, unsigned long long& out) {
  if (!text || !*text || *text == '-') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 0);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (zel::PrintVersionIfAsked(argc, argv, "zelsim")) return 0;
  zel::sim::ServerOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Every option except --help takes the next argument as its value, so an option left without
    // one at the end stops with exit code 2.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) {
      std::fprintf(stderr, "zelsim: %s needs a value\n%s", opt.c_str(), kUsage);
      return 2;
    }
    ++i;
    unsigned long long n = 0;
    bool ok = true;
    if (opt == "--model") {
      ok = ParseUnsigned(value, 0xFFFF, 0, n);
      options.identity.model = uint16_t(n);
    } else if (opt == "--id") {
      // The id must lie within kMinDeviceId..kMaxDeviceId, while the other identity numbers are
      // bounded only by their field widths.
      ok = ParseUnsigned(value, zel::kMaxDeviceId, zel::kMinDeviceId, n);
      options.identity.device_id = uint8_t(n);
    } else if (opt == "--firmware") {
      ok = ParseUnsigned(value, 0xFFFFFFFF, 0, n);
      options.identity.firmware = uint32_t(n);
    } else if (opt == "--date") {
      ok = ParseUnsigned(value, 0xFFFFFFFF, 0, n);
      options.identity.date = uint32_t(n);
    } else if (opt == "--baud-emulate") {
      ok = ParseUnsigned(value, 4000000, 0, n);
      options.baud_emulate = long(n);
    } else if (opt == "--link") {
      options.link_path = value;
    } else if (opt == "--control") {
      options.control_path = value;
    } else if (opt == "--fault") {
      zel::sim::FaultRule rule;
      std::string error;
      if (!zel::sim::ParseFaultRule(value, rule, error)) {
        std::fprintf(stderr, "zelsim: %s\n", error.c_str());
        return 2;
      }
      // Several --fault options accumulate in the order given.
      options.faults.push_back(rule);
    } else {
      std::fprintf(stderr, "zelsim: unknown option %s\n%s", opt.c_str(), kUsage);
      return 2;
    }
    // ok stays true for the path options and for --fault, which reports its own error above.
    if (!ok) {
      std::fprintf(stderr, "zelsim: bad value for %s: %s\n", opt.c_str(), value);
      return 2;
    }
  }

  zel::sim::Server server(options);
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "zelsim: %s\n", error.c_str());
    // Shutdown runs even after a failed Start, before the exit code 1.
    server.Shutdown();
    return 1;
  }
  // The slave path goes to standard output and is flushed before Run blocks, so a process reading
  // the first line gets it while the server keeps running.
  std::printf("%s\n", server.slave_path().c_str());
  std::fflush(stdout);
  server.Run();
  return 0;
}
