// SPDX-License-Identifier: MIT
#include "app/single_instance.h"

#include <QLocalSocket>
#include <QTimer>
#include <string>

#include "common/runtime_lock.h"

namespace corvid::app {
namespace {

// A second start says "show"; nothing longer is read, and a client that says nothing is let go.
constexpr qint64 kMaxMessage = 16;
constexpr int kClientPatienceMs = 2000;
constexpr int kProbeMs = 500;

}  // namespace

SingleInstance::SingleInstance(bool standIn) {
  std::string error;
  const std::filesystem::path folder = common::UserRuntimeFolder(&error);
  if (folder.empty()) {
    problem_ = QString::fromStdString("no private folder for the window's socket: " + error);
    return;
  }
  const QString name =
      QString::fromStdString((folder / (standIn ? "window-stand-in" : "window")).string());
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(kProbeMs)) {
    probe.write("show\n");
    probe.waitForBytesWritten(kProbeMs);
    probe.disconnectFromServer();
    first_ = false;
    return;
  }
  // Nobody answers: a socket left by a crashed first window is ours to take, in our own folder.
  QLocalServer::removeServer(name);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name)) {
    problem_ = name + QStringLiteral(": ") + server_.errorString();
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) Answer(socket);
  });
}

void SingleInstance::Answer(QLocalSocket* socket) {
  socket->setReadBufferSize(kMaxMessage);
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
    const QByteArray message = socket->read(kMaxMessage);
    if (message.startsWith("show")) emit ActivationRequested();
    socket->abort();
  });
  QTimer::singleShot(kClientPatienceMs, socket, [socket] { socket->abort(); });
}

}  // namespace corvid::app
