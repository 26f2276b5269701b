// SPDX-License-Identifier: MIT
// Closing the window while it waits for a mouse ends everything at once; a restart the tool asked
// for is said as a restart, not as a lost mouse.

#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "window_bench.h"

using corvid::app::Page;
using corvid::app::testing::WindowBench;

namespace {

// A mouse read at 125 Hz, on the Advanced page: choosing 1000 Hz restarts it.
void ReadAt125Hz(WindowBench& bench) {
  std::uint8_t& rateByte = bench.mouse.Bank(0)[corvid::model::kReportRateByteOffset];
  rateByte = static_cast<std::uint8_t>(rateByte & ~0x30);
  bench.Connect();
  bench.Click(QStringLiteral("Btn_Adv_1"));
}

// Watches the restart note while the window waits for the mouse (it handles its events
// meanwhile); `whileShown` runs each time the note is seen.
class NoteWatch {
 public:
  NoteWatch(WindowBench& bench, std::function<void()> whileShown = {})
      : note_(bench.Control<QLabel>("lbl_Restarting")) {
    QObject::connect(&timer_, &QTimer::timeout, [this, whileShown] {
      if (!note_->isVisible()) return;
      texts_ << note_->text();
      if (whileShown) whileShown();
    });
    timer_.start(0);
  }
  const QStringList& Texts() const { return texts_; }

 private:
  QLabel* note_;
  QTimer timer_;
  QStringList texts_;
};

}  // namespace

class ExitAndRestartTest : public QObject {
  Q_OBJECT

 private slots:
  void ClosingDuringTheArrivalWaitSendsNothingMore() {
    WindowBench bench;
    bench.window->show();
    const corvid::sim::StandInMouseConfig& config = bench.mouse.Config();
    bench.mousePlug =
        bench.bus.PlugDevice(bench.mouse, config.vendorId, config.productId, config.collections);
    // The user closes the window while the new device settles.
    QTimer::singleShot(0, bench.window.get(), &QWidget::close);
    const std::uint64_t before = bench.clock.NowMicroseconds();
    bench.window->Session().DevTimerTimer();
    QVERIFY(bench.window->isHidden());
    QVERIFY(bench.Reports().empty());
    QVERIFY(!bench.window->Session().IsConnected());
    QVERIFY(bench.clock.NowMicroseconds() - before < 2'100'000U);
  }

  void ARestartIsSaidAsARestartOnThePage() {
    WindowBench bench;
    ReadAt125Hz(bench);
    bench.window->show();
    const NoteWatch watch(bench);
    bench.Click(QStringLiteral("lbl_Rep4"));
    QCOMPARE(bench.mouse.RestartCount(), 1);
    QVERIFY(!watch.Texts().isEmpty());
    QCOMPARE(watch.Texts().first(), WindowBench::Text(1, "MouseRestarts"));
    // Found again: no box to dismiss, nothing left on the page.
    QVERIFY(bench.dialogs.messages.isEmpty());
    QVERIFY(bench.Control("lbl_Restarting")->isHidden());
    QCOMPARE(bench.window->CurrentPage(), Page::kAdvanced);
  }

  void AMouseNotFoundAfterItsRestartIsSaidToBeMissing() {
    WindowBench bench;
    ReadAt125Hz(bench);
    bench.window->show();
    const NoteWatch watch(bench, [&bench] { bench.mouse.LeaveBus(); });  // it does not come back
    bench.Click(QStringLiteral("lbl_Rep4"));
    QVERIFY(!watch.Texts().isEmpty());
    QCOMPARE(bench.dialogs.messages,
             QStringList{WindowBench::Text(1, "Str100") + QStringLiteral("\r") +
                         WindowBench::Text(1, "Str101")});
    QVERIFY(bench.Control("lbl_Restarting")->isHidden());
  }
};

QTEST_MAIN(ExitAndRestartTest)
#include "exit_and_restart_test.moc"
