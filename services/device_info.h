#pragma once
// The connection dialog's label/value lines of the controller a session is connected to.
#include <string>
#include <utility>
#include <vector>

#include "link/link_session.h"
#include "settings/catalogues.h"

namespace zel {

// `model` is the catalogue entry of the connected model id (nullptr when the catalogue has none:
// counts show as 0).
std::vector<std::pair<std::string, std::string>> DeviceInfoLines(const LinkSession& session,
                                                                  const ControllerModel* model);

}  // namespace zel
