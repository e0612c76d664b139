#pragma once
// The editor's side of the link: connecting with the saved settings or a chosen port, and the
// built-in controller simulator, offered as one more port, started on demand and stopped at exit.
#include <QString>

namespace zel {

// The port number the simulator's entry is saved under ("com" of the connection settings). Real
// ports are numbered by the device rule far below it.
constexpr int kSimulatorPortNumber = 240;

// Starts the simulator (the program "zelsim" of the installation) unless it runs already and returns
// its port's device path; empty with `error` set when it cannot be started.
QString SimulatorDevicePath(QString* error);
// Connects to COMn, or to the simulator for its entry. `error` gets the simulator's start failure.
bool ConnectPort(int port_number, int baud_index, QString* simulator_error = nullptr);
// The start-up connection with the saved settings; silent when it fails.
bool ConnectWithSavedSettings();
// Closes the port and stops a simulator the editor started.
void CloseConnection();

}  // namespace zel
