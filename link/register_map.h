#pragma once
// The controller's registers by name, compiled into the program: 262 entries in a fixed order and
// a terminating entry (empty name, all fields 0) that stands for "no register".
#include <cstddef>
#include <cstdint>

namespace zel {

constexpr uint16_t kRegReadOnly = 0x0001;  // a status the controller reports
constexpr uint16_t kRegGlobal = 0x0100;    // one value for the whole controller, else one per axis

struct RegisterEntry {
  const char* name;    // ASCII letters, digits and "_", at most 23 characters, unique (case-sensitive)
  const char* format;  // "16", "32", "48", "16.16", "0.16", "16.32"
  uint16_t address;
  uint16_t length_code;  // 1 = 16 bits, 2 = 32 bits, 3 = 48 bits
  uint16_t flags;

  bool IsGlobal() const { return (flags & kRegGlobal) != 0; }
  bool IsReadOnly() const { return (flags & kRegReadOnly) != 0; }
};

constexpr int kRegisterCount = 262;  // the terminating entry is at this index

// Entry by index 0..262; any other index gives the terminating entry.
const RegisterEntry& RegisterAt(int index);

// Index of the first entry whose name equals `name` exactly, or -1. The empty name is never found.
int FindRegister(const char* name);

}  // namespace zel
