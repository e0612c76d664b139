/*
 * Changes the two kinds of passwords. A page password goes through ChangePassword on the access
 * profiles, and a success raises the kPasswordChanged flag; SaveIfChanged writes the profiles when
 * the page is left, and only while that flag is set. A download password is first checked into a
 * DownloadPasswordChange, then sent over a link session, and the result becomes a message.
 */
#include "pages/relations/password_presenters.h"

#include "core/dirty_flags.h"
#include "link/commands.h"
#include "pages/relations/relation_texts.h"
#include "platform/text.h"

namespace zel {

PagePasswordPresenter::PagePasswordPresenter(AccessProfiles& profiles, InstallationRecord& record, DirtyFlags& dirty)
    : profiles_(profiles), record_(record), dirty_(dirty) {}

std::string PagePasswordPresenter::Change(PasswordSlot slot, const std::string& old_password,
                                          const std::string& new_password, const std::string& confirm) {
  const PasswordChange result = ChangePassword(profiles_, record_, slot, old_password, new_password, confirm);
  // Only a successful change marks the profiles as needing a save.
  if (result == PasswordChange::kOk) dirty_.Set(Dirty::kPasswordChanged);
  return PasswordChangeMessage(result);
}

void PagePasswordPresenter::SaveIfChanged(const std::string& path) {
  if (!dirty_.IsSet(Dirty::kPasswordChanged)) return;
  // A failed write is not reported: the profiles stay in memory and the editor writes the record again
  // when it closes.
  SaveAccessProfiles(path, profiles_, record_);
  // The flag is cleared after the write, so leaving the page again writes nothing more.
  dirty_.Set(Dirty::kPasswordChanged, false);
}

std::string CheckDownloadPasswordChange(bool connected, const std::string& old_password,
                                        const std::string& new_password, const std::string& confirm,
                                        DownloadPasswordChange& change) {
  // Reset first, so any refusal leaves the change unset with zeroed passwords.
  change = DownloadPasswordChange{};
  if (!connected) return relation_text::kNotConnected;
  if (!PasswordFromField(old_password, change.old_password)) return relation_text::kWrongDownloadPassword;
  // New and confirm both empty means clearing: set stays false and new_password stays zero.
  if (new_password.empty() && confirm.empty()) return "";
  // The new password's length is counted in UTF-16 units and must equal the fixed size of the
  // block's password.
  if (Utf8ToUtf16(new_password).size() != change.new_password.size()) return relation_text::kNewPasswordLength;
  PasswordFromField(new_password, change.new_password);
  // Confirmation is checked only after the length, so a wrong length is reported first.
  if (confirm != new_password) return relation_text::kNewPasswordsDiffer;
  change.set = true;
  return "";
}

bool SendDownloadPasswordChange(LinkSession& session, const DownloadPasswordChange& change) {
  return TransferDownloadPassword(session, change.old_password.data(), change.set, change.new_password.data());
}

std::string DownloadPasswordResult(bool sent) {
  return sent ? relation_text::kDownloadPasswordSet : relation_text::kDownloadPasswordFailed;
}

}  // namespace zel
