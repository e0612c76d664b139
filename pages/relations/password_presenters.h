#pragma once
// The password pages: the page passwords of the access profile (factory settings, system settings,
// program editing) and the controller's download password, changed by one 12-byte block.
#include <string>

#include "services/download.h"
#include "settings/catalogues.h"

namespace zel {

class DirtyFlags;
class LinkSession;

class PagePasswordPresenter {
 public:
  PagePasswordPresenter(AccessProfiles& profiles, InstallationRecord& record, DirtyFlags& dirty);
  // "修改密码" of one group: the message to show, "密码设置成功！" or why nothing changed.
  std::string Change(PasswordSlot slot, const std::string& old_password, const std::string& new_password,
                     const std::string& confirm);
  // The page left: writes the profiles to `path` (and the installation record) when a change is due.
  void SaveIfChanged(const std::string& path);

 private:
  AccessProfiles& profiles_;
  InstallationRecord& record_;
  DirtyFlags& dirty_;
};

// What the controller is sent: the old password in the block headers (eight zero bytes when none),
// whether a new one is set, and the new one (zeros when clearing).
struct DownloadPasswordChange {
  DownloadPassword old_password{};
  bool set = false;
  DownloadPassword new_password{};
};

// The checks of "修改密码" in the download password group, in order: a connected controller, an old
// password empty or of 8 characters, a new one of 8 characters (or new and confirm both empty: clear)
// confirmed alike. "" with `change` filled when it may be sent, else the refusal.
std::string CheckDownloadPasswordChange(bool connected, const std::string& old_password,
                                        const std::string& new_password, const std::string& confirm,
                                        DownloadPasswordChange& change);
// On the link worker: the block and its kept finish; true when both were acknowledged.
bool SendDownloadPasswordChange(LinkSession& session, const DownloadPasswordChange& change);
// "设置成功！" or "密码设置失败！".
std::string DownloadPasswordResult(bool sent);

}  // namespace zel
