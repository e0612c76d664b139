// The updater's window of the English tour, apart from english_tour.h: the updater's package header
// and the build's declare names alike, so one file cannot include both.
#include <QWidget>

#include <functional>
#include <string>

#include "tests/ui/screenshot_support.h"
#include "ui/update_window.h"

namespace zel::test {

void ShowUpdaterWindow(const std::string& install_folder, int pause_ms, const std::function<void(QWidget*)>& seen) {
  UpdaterOptions options;
  options.install_folder = install_folder;
  UpdateWindow window(options);
  window.show();
  WaitWithEvents(pause_ms);
  seen(&window);
}

}  // namespace zel::test
