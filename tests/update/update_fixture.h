#pragma once
// What the update suites share: a local HTTP server on 127.0.0.1, a temporary installation folder with
// an editor executable of a chosen version, and update packages built field by field from the layout
// table (offsets written out, never through the installer's own code).
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zel::test {

// Serves fixed bodies by path; an unknown path answers 404. Counts the requests of each path.
class LocalServer {
 public:
  LocalServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++hits_[req.path];
      targets_.push_back(req.target);
      last_headers_ = req.headers;
      auto slow = slow_.find(req.path);
      if (slow != slow_.end()) {
        size_t total = slow->second;
        res.set_content_provider(total, "application/octet-stream",
                                 [total](size_t offset, size_t, httplib::DataSink& sink) {
                                   // 64 KiB every 20 ms; ends when the client goes away.
                                   std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                   std::string chunk(std::min<size_t>(64 << 10, total - offset), 'p');
                                   return sink.write(chunk.data(), chunk.size());
                                 });
        return;
      }
      auto status = statuses_.find(req.path);
      if (status != statuses_.end()) {
        res.status = status->second;
        return;
      }
      auto it = bodies_.find(req.path);
      if (it == bodies_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/softUpdate/zelworks/update/";
  }
  void Serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.erase(path);
    bodies_[path] = body;
  }
  // A body of `size` bytes sent in slow pieces (a download that is still running a while later).
  void ServeSlowly(const std::string& path, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    slow_[path] = size;
  }
  // Answers `path` with an error status and no body.
  void ServeStatus(const std::string& path, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_[path] = status;
  }
  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_.erase(path);
  }
  // Below the update base: "index_5.php" → "/softUpdate/zelworks/update/index_5.php".
  static std::string Under(const std::string& name) { return "/softUpdate/zelworks/update/" + name; }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_[path];
  }
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }
  httplib::Headers LastHeaders() {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_headers_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::map<std::string, size_t> slow_;
  std::map<std::string, int> statuses_;
  std::map<std::string, int> hits_;
  std::vector<std::string> targets_;
  httplib::Headers last_headers_;
};

// A minimal 64-bit little-endian ELF file: header, one note area, section headers {null, note}.
// ELF64 header: e_ident[16], e_type@16, e_machine@18, e_version@20, e_entry@24, e_phoff@32,
// e_shoff@40, e_flags@48, e_ehsize@52, e_phentsize@54, e_phnum@56, e_shentsize@58, e_shnum@60.
// Section header (64 bytes): sh_type@4, sh_offset@24, sh_size@32, sh_addralign@48.
inline std::vector<uint8_t> VersionNoteArea(const char* name, uint32_t type, const uint32_t (&v)[4]) {
  std::vector<uint8_t> note(12 + 12 + 16, 0);
  size_t name_size = std::strlen(name) + 1;  // 9 for "zelworks"
  PutU32(&note[0], uint32_t(name_size));
  PutU32(&note[4], 16);
  PutU32(&note[8], type);
  std::memcpy(&note[12], name, name_size < 12 ? name_size : 12);
  for (int i = 0; i < 4; ++i) PutU32(&note[24 + 4 * i], v[i]);
  return note;
}

inline std::vector<uint8_t> Elf64WithNote(const std::vector<uint8_t>& note, bool with_sections = true) {
  // 64 header + 40 note (+ 56 program header when there are no sections) + 2 × 64 section headers.
  std::vector<uint8_t> elf(64 + note.size() + (with_sections ? 128 : 56), 0);
  const uint8_t ident[] = {0x7f, 'E', 'L', 'F', 2, 1, 1};
  std::memcpy(elf.data(), ident, sizeof ident);
  PutU16(&elf[16], 2);
  PutU16(&elf[18], 62);
  PutU32(&elf[20], 1);
  PutU16(&elf[52], 64);
  std::copy(note.begin(), note.end(), elf.begin() + 64);
  const size_t headers_at = 64 + note.size();
  if (with_sections) {
    PutU64(&elf[40], headers_at);
    PutU16(&elf[58], 64);
    PutU16(&elf[60], 2);
    uint8_t* sh = &elf[headers_at + 64];
    PutU32(sh + 4, 7);  // SHT_NOTE
    PutU64(sh + 24, 64);
    PutU64(sh + 32, note.size());
    PutU64(sh + 48, 4);
  } else {
    // Program header (56 bytes): p_type@0 (PT_NOTE = 4), p_offset@8, p_filesz@32, p_align@48.
    PutU64(&elf[32], headers_at);
    PutU16(&elf[54], 56);
    PutU16(&elf[56], 1);
    uint8_t* ph = &elf[headers_at];
    PutU32(ph + 0, 4);
    PutU64(ph + 8, 64);
    PutU64(ph + 32, note.size());
    PutU64(ph + 48, 4);
  }
  return elf;
}

inline std::vector<uint8_t> EditorExecutable(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  const uint32_t v[4] = {a, b, c, d};
  return Elf64WithNote(VersionNoteArea("zelworks", 0x5a454c31u, v));
}

struct PackageFile {
  std::u16string name;
  std::string content;
};

// Update package: 'Z','E','L',0 | i32 N | i32 H | N × {u32 L, u32 n, H-8 zero bytes, n UTF-16 units,
// L bytes} | u16 sum of the signed bytes from offset 12 up to the checksum.
inline std::string BuildPackage(const std::vector<PackageFile>& files, int32_t header_size = 8,
                                const char* magic = "ZEL") {
  std::vector<uint8_t> bytes(12, 0);
  std::memcpy(bytes.data(), magic, 3);
  PutI32(&bytes[4], int32_t(files.size()));
  PutI32(&bytes[8], header_size);
  for (const PackageFile& f : files) {
    size_t at = bytes.size();
    bytes.resize(at + size_t(header_size), 0);
    PutU32(&bytes[at], uint32_t(f.content.size()));
    PutU32(&bytes[at + 4], uint32_t(f.name.size()));
    for (char16_t c : f.name) {
      bytes.push_back(uint8_t(c));
      bytes.push_back(uint8_t(c >> 8));
    }
    bytes.insert(bytes.end(), f.content.begin(), f.content.end());
  }
  int sum = 0;
  for (size_t i = 12; i < bytes.size(); ++i) sum += int8_t(bytes[i]);
  bytes.push_back(uint8_t(sum));
  bytes.push_back(uint8_t(sum >> 8));
  return std::string(bytes.begin(), bytes.end());
}

// A temporary installation: data/, tool/ and the editor "zelworks" of version 2.1.5.0.
class TempInstallation {
 public:
  TempInstallation() {
    char tmpl[] = "/tmp/zel_update_XXXXXX";
    root_ = mkdtemp(tmpl);
    folder_ = root_ + "/inst";
    MakeFolder(folder_);
    MakeFolder(folder_ + "/data");
    MakeFolder(folder_ + "/tool");
    SetEditorVersion(2, 1, 5, 0);
  }
  ~TempInstallation() { std::system(("rm -rf '" + root_ + "'").c_str()); }

  const std::string& folder() const { return folder_; }
  // Beside the installation folder: a place that must never be written by an installation.
  const std::string& outside() const { return root_; }
  std::string Path(const std::string& rel) const { return JoinPath(folder_, rel); }
  void SetEditorVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    WriteFileAtomic(Path("zelworks"), EditorExecutable(a, b, c, d));
  }
  void Write(const std::string& rel, const std::string& text) const { WriteFileAtomic(Path(rel), text); }
  std::string Read(const std::string& rel) const {
    std::string text;
    ReadFileText(Path(rel), text);
    return text;
  }
  bool Exists(const std::string& rel) const { return PathExists(Path(rel)); }

 private:
  std::string root_;
  std::string folder_;
};

// Polls until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 10000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zel::test
