// SPDX-License-Identifier: MIT
// The window as a process: one window per user, found at a socket in the user's own runtime
// folder. Names in the shared temporary folder, the user's name and what a client sends have no
// say in it.

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr int kStartMs = 20000;

// The window on the offscreen platform against its own stand-in mouse, with the environment a test
// gives it.
class Window {
 public:
  explicit Window(const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(CORVID88_PATH), {QStringLiteral("--simulate")});
  }
  ~Window() {
    process_.kill();
    process_.waitForFinished();
  }

  QProcess& Process() { return process_; }

 private:
  QProcess process_;
};

// Waits until `path` exists while `window` runs; false when the window ended first or it took
// too long.
bool WaitForSocket(Window& window, const QString& path) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kStartMs) {
    if (QFile::exists(path)) return true;
    if (window.Process().state() == QProcess::NotRunning) return false;
    QTest::qWait(50);
  }
  return false;
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QDir(folder_->path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(folder_->filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(folder_->path()).mkdir(QStringLiteral("tmp"));
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                        folder_->filePath(QStringLiteral("run")));
    environment_.insert(QStringLiteral("TMPDIR"), folder_->filePath(QStringLiteral("tmp")));
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), folder_->filePath(QStringLiteral("data")));
    socket_ = folder_->filePath(QStringLiteral("run/corvid88/window-stand-in"));
  }

  // A name taken first in the temporary folder, under the user's name, once stopped the window
  // from starting at all, without a word.
  void ANameTakenInTheTemporaryFolderDoesNotStopTheWindow() {
    environment_.insert(QStringLiteral("USER"), QStringLiteral("squatter"));
    for (const char* name : {"corvid88-squatter-stand-in", "corvid88-squatter"}) {
      QDir(folder_->filePath(QStringLiteral("tmp"))).mkdir(QString::fromLatin1(name));
    }
    Window first(environment_);
    QVERIFY(WaitForSocket(first, socket_));

    // A second start brings the first forward and ends.
    QProcess second;
    second.setProcessEnvironment(environment_);
    second.start(QStringLiteral(CORVID88_PATH), {QStringLiteral("--simulate")});
    QVERIFY(second.waitForFinished(kStartMs));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.Process().state(), QProcess::Running);
  }

  // A client that sends more than the one word a second start sends is let go.
  void AClientIsReadNoFurtherThanAShortMessage() {
    Window first(environment_);
    QVERIFY(WaitForSocket(first, socket_));
    QLocalSocket client;
    client.connectToServer(socket_);
    QVERIFY(client.waitForConnected(kStartMs));
    client.write(QByteArray(1 << 20, 'x'));
    client.flush();
    QVERIFY(client.state() == QLocalSocket::UnconnectedState ||
            client.waitForDisconnected(kStartMs));
    QCOMPARE(first.Process().state(), QProcess::Running);
  }

  // Where the window cannot listen, it says why and starts all the same.
  void AWindowThatCannotListenSaysWhyAndStarts() {
    QDir(folder_->path()).mkpath(QStringLiteral("run/corvid88/window-stand-in/taken"));
    QFile::setPermissions(folder_->filePath(QStringLiteral("run/corvid88")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Window first(environment_);
    first.Process().setReadChannel(QProcess::StandardError);
    QString said;
    while (!said.contains(QStringLiteral("second window")) &&
           first.Process().waitForReadyRead(kStartMs)) {
      said += QString::fromUtf8(first.Process().readAllStandardError());
    }
    QVERIFY2(said.contains(QStringLiteral("window-stand-in")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("second window")), qPrintable(said));
    QTest::qWait(1000);
    QCOMPARE(first.Process().state(), QProcess::Running);
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  QProcessEnvironment environment_;
  QString socket_;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
