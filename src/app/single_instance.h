// SPDX-License-Identifier: MIT
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace corvid::app {

// One window per user (and one more for the stand-in mouse, so trying the tool never touches the
// real one): a second start asks the first to come to the front and ends. The two meet at a socket
// in the user's own runtime folder, which no other user can enter or take first.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(bool standIn);

  // True when this process is the first, or when it could not find out: then it starts anyway.
  bool IsFirst() const { return first_; }
  // Why this window cannot be found by a second start; empty when it can.
  const QString& Problem() const { return problem_; }

 signals:
  void ActivationRequested();

 private:
  void Answer(class QLocalSocket* socket);

  QLocalServer server_;
  bool first_ = true;
  QString problem_;
};

}  // namespace corvid::app
