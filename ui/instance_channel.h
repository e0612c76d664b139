#pragma once
// One editor per installation: the first start listens on a local socket named after its
// installation; a later start hands the file it was given (or nothing, just to be shown) to that
// editor and ends instead of opening a second window on the same working folders.
#include <QObject>
#include <QString>

class QLocalServer;

namespace zel {

// The socket's name for an installation folder (and the user).
QString InstanceChannelName(const QString& install_folder);

class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  static constexpr int kHandOverMs = 3000;

  explicit InstanceChannel(QObject* parent = nullptr);
  ~InstanceChannel() override;

  // A later start: gives `file` (absolute, or empty) to the editor listening on `name`. False when
  // none listens (or it did not take the file within kHandOverMs): this start is the first.
  static bool HandOver(const QString& name, const QString& file);
  // The first start: listens on `name`, taking over a socket left by an editor that ended abnormally.
  bool Listen(const QString& name);

 signals:
  // A later start handed over `file` (empty: it only asks for the window).
  void Handed(const QString& file);

 private:
  QLocalServer* server_;
};

}  // namespace zel
