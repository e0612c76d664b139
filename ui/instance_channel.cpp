#include "ui/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace zel {

QString InstanceChannelName(const QString& install_folder) {
  const QByteArray folder = QDir(install_folder).canonicalPath().toUtf8();
  const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("zelworks-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  // Only this user's programs may hand files over.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // One line: the file's path in UTF-8, answered with "ok" once taken.
        if (!socket->canReadLine()) return;
        const QString file = QString::fromUtf8(socket->readLine()).chopped(1);
        socket->write("ok\n");
        socket->flush();
        emit Handed(file);
      });
    }
  });
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::HandOver(const QString& name, const QString& file) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kHandOverMs)) return false;
  socket.write(file.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(kHandOverMs)) return false;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(kHandOverMs)) return false;
  }
  return socket.readLine() == "ok\n";
}

bool InstanceChannel::Listen(const QString& name) {
  // A running editor answers: its socket is not ours to take (listening would quietly replace it).
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(500)) return false;
  // A socket file without an editor behind it (one that was killed) is taken over.
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

}  // namespace zel
