#pragma once
// zelsim started by a program for its own use, as the "no hardware" controller: its line is linked at
// a path the program names (or at one in a private temporary folder), it ends with the program even
// when the program does not end normally, and it is stopped when this object goes.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QProcess;

namespace zel {

class SimulatorProcess : public QObject {
  Q_OBJECT
 public:
  // How long the simulator has to name its pseudo-terminal.
  static constexpr int kStartMs = 3000;

  // `program` is zelsim; `link` the path its line is linked as, empty for one in a temporary folder
  // made at the first start and removed with this object.
  SimulatorProcess(QString program, QString link, QObject* parent = nullptr);
  ~SimulatorProcess() override;

  // Starts the simulator unless it runs. `ready(device, failure)` runs on the window thread with its
  // pseudo-terminal, or with an empty device and the reason it did not start; the window never waits.
  using Ready = std::function<void(const QString& device, const QString& failure)>;
  void Start(Ready ready);
  bool Running() const;
  // Its process id while it runs, else 0.
  qint64 ProcessId() const;
  // Terminates it (killed when it does not end within a second).
  void Stop();
  const QString& Program() const { return program_; }
  // Where its line is linked (empty before the first start when the folder is its own).
  const QString& Link() const { return link_; }

 private:
  QString program_;
  QString link_;
  QString temporary_folder_;
  std::unique_ptr<QProcess> process_;
  QString device_;
};

}  // namespace zel
