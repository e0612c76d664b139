// zelworks: the editor. The application object swallows Escape everywhere, runs the main window and
// ends the process when the window closes.
#include <QApplication>

#include "app/startup_load.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  zel::CQorCtrDlg window;
  if (!window.Initialise([] { return zel::RunStartupLoad() == zel::StartupResult::kOk; })) return 1;
  return app.exec();
}
