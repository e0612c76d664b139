/*
 * Keeps a small registry-like store in one text file. Load parses the file into a map from
 * lower-cased key path to a Key holding its values. Each successful change calls Store, which
 * rewrites the whole file atomically from these maps. OpenKey and Put change memory first and undo
 * the change when Store fails, so memory matches the file. readable_ decides whether anything may
 * be written, so a store that exists but could not be read is left as it is.
 */
#include "platform/registry_store.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/file.h"
#include "platform/paths.h"

namespace zel {

namespace {

constexpr size_t kMaxStoreBytes = size_t(1) << 20;

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Creates every missing folder above `path`.
void MakeParentFolders(const std::string& path) {
  // The search starts after position 0, so an absolute path never tries to create "". Each prefix
  // ending at a '/' is made in turn: "/a/b/c.ini" checks "/a", then "/a/b". Failures are not
  // reported here; the later write fails instead.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (!PathExists(folder)) MakeFolder(folder);
  }
}

}  // namespace

std::string RegistryStore::DefaultPath() {
  // A set, non-empty ZEL_REGISTRY takes precedence over the XDG and HOME lookups. When none of
  // these is set, the path is empty and Load treats the store as not writable.
  if (const char* env = std::getenv("ZEL_REGISTRY"); env && *env) return env;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = JoinPath(home, ".config");
  } else {
    return std::string();
  }
  return JoinPath(JoinPath(config, "Kelvane"), "registry.ini");
}

std::string RegistryLockPath(const std::string& store_path) {
  if (store_path.empty()) return std::string();
  // Creates the store's folder, so the lock file beside it can be made before the store itself
  // exists.
  MakeParentFolders(store_path);
  return store_path + ".lock";
}

RegistryStore::RegistryStore(std::string path) : path_(std::move(path)) { Load(); }

void RegistryStore::Load() {
  keys_.clear();
  std::string text;
  ReadResult r = path_.empty() ? ReadResult::kCannotOpen : ReadFileText(path_, text, kMaxStoreBytes);
  // A missing store is an empty one that can be created; an oversized one is left alone.
  readable_ = r == ReadResult::kOk || (r == ReadResult::kCannotOpen && !path_.empty() && !PathExists(path_));
  if (r != ReadResult::kOk) return;
  Key* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line is a section header only when it is wholly bracketed. A repeated header merges into
    // one key that keeps its first spelling.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string name = line.substr(1, line.size() - 2);
      Key& key = keys_[Lower(name)];
      if (key.name.empty()) key.name = name;
      current = &key;
      continue;
    }
    size_t eq = line.find('=');
    // Values before any section, lines without '=' and empty names are skipped, so these lines
    // disappear at the next Store.
    if (!current || eq == std::string::npos || eq == 0) continue;
    std::string name = line.substr(0, eq);
    std::string typed = line.substr(eq + 1);
    Value value;
    if (typed.compare(0, 6, "dword:") == 0) {
      char* end = nullptr;
      unsigned long n = std::strtoul(typed.c_str() + 6, &end, 16);
      // Only a complete hexadecimal number within 32 bits is accepted. "dword:", "dword:1g" and
      // "dword:100000000" are all skipped.
      if (end == typed.c_str() + 6 || *end != '\0' || n > 0xFFFFFFFFul) continue;
      value.is_dword = true;
      value.dword = uint32_t(n);
    } else if (typed.compare(0, 3, "sz:") == 0) {
      value.text = typed.substr(3);
    } else {
      continue;
    }
    // emplace keeps the first of two values with the same lower-cased name.
    current->values.emplace(Lower(name), std::make_pair(name, value));
  }
}

bool RegistryStore::Store() const {
  std::string out;
  for (const auto& [lower, key] : keys_) {
    out += "[" + key.name + "]\n";
    for (const auto& [lower_name, entry] : key.values) {
      const Value& v = entry.second;
      if (v.is_dword) {
        char buf[16];
        // Writes eight lower-case hex digits, so 3 becomes "00000003", which Load reads back in
        // base 16.
        std::snprintf(buf, sizeof buf, "%08x", unsigned(v.dword));
        out += entry.first + "=dword:" + buf + "\n";
      } else {
        out += entry.first + "=sz:" + v.text + "\n";
      }
    }
    out += "\n";
  }
  MakeParentFolders(path_);
  return WriteFileAtomic(path_, out);
}

bool RegistryStore::OpenKey(const std::string& key, bool create, bool* existed) {
  bool found = keys_.count(Lower(key)) != 0;
  if (existed) *existed = found;
  if (found) return true;
  // A new key needs a writable store and a name that reads back as a single section header.
  if (!create || !readable_ || key.empty() || HasLineBreak(key) || key.find(']') != std::string::npos)
    return false;
  keys_[Lower(key)].name = key;
  if (Store()) return true;
  // Removes the key from memory again when the file could not be written.
  keys_.erase(Lower(key));
  return false;
}

std::optional<uint32_t> RegistryStore::ReadDword(const std::string& key, const std::string& name) const {
  auto k = keys_.find(Lower(key));
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.values.find(Lower(name));
  if (v == k->second.values.end() || !v->second.second.is_dword) return std::nullopt;
  return v->second.second.dword;
}

std::optional<std::string> RegistryStore::ReadString(const std::string& key, const std::string& name) const {
  auto k = keys_.find(Lower(key));
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.values.find(Lower(name));
  if (v == k->second.values.end() || v->second.second.is_dword) return std::nullopt;
  return v->second.second.text;
}

bool RegistryStore::Put(const std::string& key, const std::string& name, const Value& value) {
  if (!OpenKey(key, true) || name.empty() || HasLineBreak(name) || name.find('=') != std::string::npos)
    return false;
  auto& values = keys_[Lower(key)].values;
  auto old = values.find(Lower(name));
  std::optional<std::pair<std::string, Value>> previous;
  if (old != values.end()) previous = old->second;
  // An existing value keeps the spelling of its first name. For example, writing "appnum" over
  // "AppNum" keeps "AppNum".
  values[Lower(name)] = {previous ? previous->first : name, value};
  if (Store()) return true;
  // Restores the earlier value, or removes the new one, so memory matches the unchanged file.
  if (previous) {
    values[Lower(name)] = *previous;
  } else {
    values.erase(Lower(name));
  }
  return false;
}

bool RegistryStore::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
  Value v;
  v.is_dword = true;
  v.dword = value;
  return Put(key, name, v);
}

bool RegistryStore::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  if (HasLineBreak(value)) return false;
  Value v;
  v.text = value;
  return Put(key, name, v);
}

}  // namespace zel
