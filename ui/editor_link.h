#pragma once
// A program's link to its controller: one session, the link worker every exchange goes through, and
// the built-in controller simulator, offered as one more port, started on demand and stopped with the
// link. Connecting runs on the worker; the window thread only starts it and hears the result. The
// editor and the downloader each hold one; they differ only in how exchanges run on the line.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "link/link_session.h"
#include "ui/link_client.h"
#include "ui/simulator_process.h"

namespace zel {

// The port number the simulator's entry is saved under ("com" of the connection settings): the
// delivered data/ports.ini names the simulator's link "tmp/zelsim.tty" as COM99, so the downloader and
// the command-line tool reach the same simulator.
constexpr int kSimulatorPortNumber = 99;

// The message of a failed connect: the simulator's start failure when there is one, else why the line
// did not open or the controller did not answer.
QString ConnectFailureMessage(const LinkSession& session, const QString& simulator_failure);

class EditorLink : public QObject {
  Q_OBJECT
 public:
  // `install_folder` is the installation whose ports file names the ports; `simulator_program` is
  // zelsim beside the program; `simulator_link` the name its line is linked as ("tmp/zelsim.tty" of
  // the working folders; empty for a private one). `also_tell` hears the session's reports on the
  // worker thread (the program model's link state); may be null.
  EditorLink(std::string install_folder, std::string simulator_program, std::string simulator_link,
             LinkObserver* also_tell = nullptr, QObject* parent = nullptr);
  ~EditorLink() override;

  LinkSession& Session() { return session_; }
  LinkClient& Client() { return *client_; }

  // How exchanges run on the lines the next connects open (the editor's defaults unless set; the
  // downloader brings its own, with a reply gap that does not follow the baud rate).
  void SetLineOptions(const ExchangeOptions& options, int fixed_gap_ms);

  // Connects to COMn at `baud` with `device_id`, or to the simulator for its entry (started first
  // unless one is already on its line). The fast line is used when `fast_line` is set and always for
  // the simulator, whose timing is ours. `done(connected, failure)` runs on the window thread;
  // `failure` is the simulator's start failure, empty otherwise. A connect asked for while one runs
  // waits for it in the worker's queue.
  using Done = std::function<void(bool connected, const QString& failure)>;
  void ConnectAtBaud(int port_number, int baud, int device_id, bool fast_line, Done done);
  // The same at the connection settings' baud index.
  void Connect(int port_number, int baud_index, int device_id, bool fast_line, Done done);
  // Closes the line on the worker; `done` (may be empty) when it is closed.
  void Disconnect(std::function<void()> done = {});
  // The exit: waits for the worker's queue, closes the line and stops a simulator this link started.
  void Close();

  bool SimulatorRunning() const { return simulator_.Running(); }
  // The process id of the simulator this editor started (0 when none runs).
  qint64 SimulatorProcessId() const { return simulator_.ProcessId(); }

 signals:
  // A port's configuration or a write failed: the error box's text (caption "错误").
  void PortError(const QString& text);

 private:
  struct LineSetup {
    uint8_t device_id;
    ExchangeOptions options;
    int fixed_gap_ms;
  };
  LineSetup Setup(int device_id, bool fast_line) const;
  void StartOwnSimulatorAndConnect(int port_number, int baud, const LineSetup& setup,
                                   std::shared_ptr<bool> connected, std::function<void(const QString&)> reply);

  std::string install_folder_;
  LinkSession session_;
  std::unique_ptr<LinkClient> client_;
  SimulatorProcess simulator_;
  ExchangeOptions line_options_;
  int fixed_gap_ms_ = 0;
};

}  // namespace zel
