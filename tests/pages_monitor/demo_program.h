#pragma once
// A demo installation (made by zelc) whose package "demo" holds DEMO1 on main thread 1 and DEMO2 on
// main thread 2, downloaded into a connected controller, so that a started thread really runs and
// moves the axes in zelsim.
#include <stdlib.h>

#include <atomic>
#include <string>

#include "link/link_session.h"
#include "services/download.h"

namespace zel::test {

// zelc demo-install and build into `home`; false when either failed.
// `home` is a folder name of the caller's own making (no quotes or shell characters).
inline bool MakeDemoPackage(const std::string& home) {
  // A registry file of its own, beside the installation, so the caller's registry is left alone.
  const std::string zelc = "ZEL_REGISTRY='" + home + ".registry.ini' '" + std::string(ZEL_INSTALL_DIR) + "/zelc";
  const std::string quiet = " >/dev/null 2>&1";
  return system((zelc + "' demo-install '" + home + "'" + quiet).c_str()) == 0 &&
         system((zelc + "' --home '" + home + "' build --name demo --t1 DEMO1 --t2 DEMO2" + quiet).c_str()) == 0;
}

// Downloads the demo package of `home` on the session's line; true when every part went through.
inline bool DownloadDemoPackage(LinkSession& session, const std::string& home) {
  std::atomic<bool> busy{false};
  DownloadRequest request;
  std::string line;
  if (!PreparePackageDownload(session, "demo", "", busy, request, line)) return false;
  request.install_folder = home;
  return DownloadWorker(session, request);
}

}  // namespace zel::test
