#pragma once
// zelload's download into several controllers at once: the ports ticked, each on its own link with
// the downloader's line settings and wording, one progress bar per controller, a table at the end and
// "retry the failed ones". Qt-free; ui/zelload/fleet_dlg.* shows it.
#include <string>
#include <vector>

#include "services/fleet_download.h"

namespace zel {

extern const char* const kFleetCaption;          // "多台下载"
extern const char* const kFleetChoosePortsLine;  // "请勾选要下载的串口。"

// The download button's checks (ports ticked, busy, path, password); true when it may start, else
// false with the line to add.
bool CheckFleetStart(size_t ticked, bool busy, const std::string& path, const std::string& password_field,
                     std::string& line);

// The request for `targets`: each session gets the downloader's line (192-byte blocks, its gap, the
// fast line when asked), checks the model itself and words its lines as the downloader does.
// `bytes`: the package as CheckFleetPackage read it (read here when null).
FleetRequest ZelloadFleetRequest(std::vector<FleetTarget> targets, const std::string& package_path,
                                 std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& password_field,
                                 int baud, int device_id, bool fast_line);

// The targets of `request` whose result was not a success, for "retry the failed ones".
std::vector<size_t> FailedTargets(const std::vector<FleetResult>& results);

// The cells of a controller's row: model, firmware, result (with its reason), time.
struct FleetRowTexts {
  std::string model, firmware, result, time;
};
FleetRowTexts FleetRowTextsOf(const FleetResult& result);

}  // namespace zel
