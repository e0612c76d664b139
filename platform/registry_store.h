#pragma once
// The file-backed stand-in for the registry values of the installation record: one INI-style text file
// with one section per key path ("[SOFTWARE\Kelvane\Param]") and typed values ("AppNum=dword:3",
// "AppDir0=sz:/opt/zel"). The file is ${ZEL_REGISTRY}, else ${XDG_CONFIG_HOME:-$HOME/.config}/Kelvane/
// registry.ini. Key paths and value names match without regard to ASCII case. Every change is written
// back at once, atomically.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zel {

// The lock file beside the store at `store_path` (its folder is created when missing); a FileLock on it
// is held around each read-modify-write of the store, so programs starting at once keep each other's
// values. Empty when there is no store.
std::string RegistryLockPath(const std::string& store_path);

class RegistryStore {
 public:
  // The store at its default location.
  static std::string DefaultPath();
  explicit RegistryStore(std::string path = DefaultPath());

  // Opens a key, creating it when `create` is set; `existed` tells whether it was there before.
  // False when it does not exist (and create is not set) or the store cannot be written.
  bool OpenKey(const std::string& key, bool create, bool* existed = nullptr);

  // A DWORD value; nothing when the key or value is missing or the value is not a DWORD.
  std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) const;
  // A string value; nothing when missing or not a string.
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) const;

  bool WriteDword(const std::string& key, const std::string& name, uint32_t value);
  // CR and LF are refused: a value is always one line.
  bool WriteString(const std::string& key, const std::string& name, const std::string& value);

 private:
  struct Value {
    bool is_dword = false;
    uint32_t dword = 0;
    std::string text;
  };
  struct Key {
    std::string name;  // as first written
    std::map<std::string, std::pair<std::string, Value>> values;  // lower-case name -> (name, value)
  };
  void Load();
  bool Store() const;
  bool Put(const std::string& key, const std::string& name, const Value& value);

  std::string path_;
  bool readable_ = false;
  std::map<std::string, Key> keys_;  // lower-case path
};

}  // namespace zel
