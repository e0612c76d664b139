/*
 * Makes the header bytes that settings files begin with, creates missing files holding them,
 * checks backups against a reference document, words load problems, and runs locked
 * read-modify-write edits. Each kind's header is built once from UTF-8 text, converted to GBK and
 * cached in a static array indexed by the enum value.
 */
#include "settings/profile_file.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

namespace {

// Kinds with fewer than three lines fill the unused slots with nullptr, which BuildHeaderBytes
// skips.
struct HeaderText {
  SettingsHeader header;
  const char* lines[3];
};

constexpr const char* kDeleteToRegenerate = ";如果修改后导致程序出错，请删除此文件，软件会自动生成";
constexpr const char* kDefaultsAfterDelete = ";文件删除后，将使用默认设置";

const HeaderText kHeaderTexts[] = {
    {SettingsHeader::kFactory,
     {";这是厂家设置的保存文件，请不要随意修改", kDeleteToRegenerate, kDefaultsAfterDelete}},
    {SettingsHeader::kSystem,
     {";这是系统设置的保存文件，请不要随意修改", kDeleteToRegenerate, kDefaultsAfterDelete}},
    {SettingsHeader::kVariable,
     {";这是全局变量初始化的保存文件，请不要随意修改", kDeleteToRegenerate, kDefaultsAfterDelete}},
    {SettingsHeader::kBuild,
     {";这是编译信息的保存文件，请不要随意修改", kDeleteToRegenerate, kDefaultsAfterDelete}},
    {SettingsHeader::kShortA, {";这是重要文件，请不要随意修改，否则将导致程序出错", nullptr, nullptr}},
    {SettingsHeader::kShortB, {";这是重要文件，请不要随意修改或删除，否则会导致程序出错", nullptr, nullptr}},
};

// Each line gets CR LF, then one more CR LF makes the empty line, and the text is converted only
// at the end. Example: kShortA gives its line, CR LF, then CR LF again.
std::string BuildHeaderBytes(SettingsHeader header) {
  std::string utf8;
  for (const HeaderText& h : kHeaderTexts) {
    if (h.header != header) continue;
    for (const char* line : h.lines) {
      if (line) utf8 += std::string(line) + "\r\n";
    }
  }
  return ToGbk(utf8 + "\r\n");
}

}  // namespace

const std::string& SettingsHeaderBytes(SettingsHeader header) {
  // Built once on first call. Because the array is indexed by int(header), its order must follow
  // the SettingsHeader enum.
  static const std::string kBytes[] = {
      BuildHeaderBytes(SettingsHeader::kFactory), BuildHeaderBytes(SettingsHeader::kSystem),
      BuildHeaderBytes(SettingsHeader::kVariable), BuildHeaderBytes(SettingsHeader::kBuild),
      BuildHeaderBytes(SettingsHeader::kShortA),  BuildHeaderBytes(SettingsHeader::kShortB),
  };
  return kBytes[int(header)];
}

bool EnsureSettingsFile(const std::string& path, SettingsHeader header) {
  // An existing file is left as it is, even if it is empty or has no header.
  if (PathExists(path)) return true;
  return WriteFileAtomic(path, SettingsHeaderBytes(header));
}

BackupCheck CheckBackupFile(const std::string& path, SettingsHeader header, const ProfileFile& reference) {
  BackupCheck check;
  std::string bytes;
  if (ReadFileText(path, bytes) != ReadResult::kOk) return {BackupFault::kUnreadable, "", ""};
  // The first header line names the kind of file ("这是厂家设置的保存文件…").
  const std::string& own = SettingsHeaderBytes(header);
  // Keeps the header up to and including its first CR LF, the line that names the kind. This is
  // compared byte for byte with the start of the GBK file.
  const std::string first_line = own.substr(0, own.find("\r\n") + 2);
  if (bytes.compare(0, first_line.size(), first_line) != 0) return {BackupFault::kHeader, "", ""};
  const ProfileFile file(path, bytes);
  // For kDamaged, the key field carries the line number.
  if (file.State() != ProfileState::kRead) return {BackupFault::kDamaged, "", std::to_string(file.DamagedLine())};
  // Only presence is checked, never values, and extra sections or keys are allowed. The first
  // missing section or key is the one reported.
  for (const std::string& section : reference.SectionNames()) {
    if (!file.HasSection(section)) return {BackupFault::kSection, section, ""};
    for (const std::string& key : reference.Keys(section))
      if (!file.HasKey(section, key)) return {BackupFault::kKey, section, key};
  }
  return check;
}

std::string SettingsProblemText(const SettingsProblem& problem) {
  return Tr("设置文件有误：") + problem.path + Tr("（") + problem.reason + Tr("）");
}

void NoteLoadProblem(const ProfileFile& pf, SettingsProblems& problems) {
  const char* kept = Tr("，不会保存覆盖此文件");
  std::string reason;
  switch (pf.State()) {
    case ProfileState::kRead:
    // A missing file is no problem because the defaults apply.
    case ProfileState::kMissing:
      return;
    case ProfileState::kUnreadable:
      reason = Tr("无法读取");
      break;
    case ProfileState::kTooLarge:
      // Shifting by 20 divides by 1048576 and truncates. Example: 5242880 gives 5.
      reason = Tr("超过 ") + std::to_string(kMaxSettingsFileBytes >> 20) + " MB";
      break;
    case ProfileState::kDamaged:
      reason = Tr("第") + std::to_string(pf.DamagedLine()) + Tr("行损坏");
      break;
  }
  problems.push_back({pf.Path(), reason + kept});
}

bool EditSettingsFile(const std::string& path, SettingsHeader header, const std::function<void(ProfileFile&)>& edit) {
  const size_t slash = path.rfind('/');
  // Locks the folder that holds the file. A path with no slash locks ".", a path like "/sd1.isd"
  // locks "/", and "/opt/x/data/sd1.isd" locks "/opt/x/data".
  FileLock lock(slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash));
  // When the lock cannot be had, nothing is created, read or written.
  if (lock.GaveUp()) return false;
  // The result is ignored; if the file could not be created, ProfileFile reads it as missing.
  EnsureSettingsFile(path, header);
  ProfileFile pf(path);
  edit(pf);
  // Returns the result of Save, which by the header's contract is false, with the file untouched,
  // when the file existed but was not read whole.
  return pf.Save();
}

}  // namespace zel
