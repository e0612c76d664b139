#pragma once
// The editor's side of the link: connecting with the saved settings or a chosen port, and the
// built-in controller simulator, offered as one more port, started on demand and stopped at exit.
#include <QObject>
#include <QString>

#include <functional>

namespace zel {

struct SystemSettings;

class LinkSession;

// The editor's link session, until the page context's link worker carries it. Port errors open an
// error box on the window thread; what the link learns goes on to the program model.
LinkSession& EditorLink();

// The port number the simulator's entry is saved under ("com" of the connection settings): the
// delivered data/ports.ini names the simulator's link "tmp/zelsim.tty" as COM99, so the downloader and
// the command-line tool reach the same simulator.
constexpr int kSimulatorPortNumber = 99;

// Starts the simulator (the program "zelsim" of the installation, linked as "tmp/zelsim.tty") unless
// the editor's own runs already, and returns its port's device path; empty with `error` set when it
// cannot be started.
QString SimulatorDevicePath(QString* error);
// Connects to COMn, or to the simulator for its entry; the exchanges run on a worker while the window
// keeps drawing. `error` gets the simulator's start failure.
bool ConnectPort(int port_number, int baud_index, int device_id, QString* simulator_error = nullptr);
// The start-up connection with the saved settings, silent when it fails. The exchanges run on a worker
// so the window shows at once; `done` runs on `context`'s thread when the attempt is over.
void ConnectWithSavedSettingsInBackground(const SystemSettings& ss, QObject* context, std::function<void()> done);
// Closes the port (after a running start-up attempt ends) and stops a simulator the editor started.
void CloseConnection();

}  // namespace zel
