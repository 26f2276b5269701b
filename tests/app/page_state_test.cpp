// SPDX-License-Identifier: MIT
// The page on show, its highlighted button and the key page's layer agree after every refill of
// the pages: a read, a reset, a profile load; and after the mouse left and came back, restarted
// for a report rate, or restarted with a patch.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "cli_twin.h"
#include "model/profile_file.h"
#include "performance/dpi.h"
#include "window_bench.h"
#include "window_invariants.h"

using corvid::app::Page;
using corvid::app::testing::BenchOptions;
using corvid::app::testing::CliTwin;
using corvid::app::testing::OpenMenu;
using corvid::app::testing::PageStateViolation;
using corvid::app::testing::WindowBench;
using corvid::device::MemoryLayout;
namespace keys = corvid::keys;
namespace model = corvid::model;

namespace {

// A profile of the defaults saved on `layer`, as the tool saves profiles (checksums sealed).
QString ProfileOnLayer(const QTemporaryDir& folder, WindowBench& bench, int layer) {
  model::DeviceImage image = bench.window->Session().DeviceImage();
  image.sections.parameter.SetActiveLayer(static_cast<std::uint8_t>(layer));
  image.sections.parameter.RecomputeChecksum();
  image.sections.profile.RecomputeChecksum();
  const std::vector<std::uint8_t> bytes = model::EncodeProfileFile(image, MemoryLayout::LayoutI2C);
  const QString path = folder.filePath(QStringLiteral("layer%1.bin").arg(layer));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  return path;
}

// Gives button 4 the middle button through the menus; returns what the command line's
// `button LAYER 4 "Middle Key"` sends to a mouse in the same state, for the layer on show.
std::vector<std::string> MiddleKeyOnButton4(WindowBench& bench, int layer) {
  CliTwin twin(bench.mouse);
  bench.trace.str({});
  bench.Click(QStringLiteral("Key4"));
  bench.Enter(QStringLiteral("Key_Standard"));
  bench.Click(QStringLiteral("Key_Middle"));
  return twin.Reports([layer](corvid::session::Session& session, auto&) {
    const keys::KeyPageState page{
        layer, keys::LayerCaptions(session.DataBuf(), layer,
                                   keys::CaptionContextOf(session, &session.Macros()))};
    keys::AssignMenuFunction(session, page, 4, *keys::MenuTagOfCaption(1, "Middle Key"), {});
  });
}

}  // namespace

class PageStateTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryRefillShowsTheLayerItsChoicesWrite_data() {
    QTest::addColumn<QString>("refill");
    QTest::addColumn<int>("layer");
    // The defaults are in Switch Control.
    QTest::newRow("reset") << "reset" << keys::kSwitchLayer;
    for (const int layer : {keys::kMainLayer, keys::kSwitchLayer, keys::kFixedLayer}) {
      QTest::newRow(qPrintable(QStringLiteral("a profile of layer %1").arg(layer)))
          << "load" << layer;
      QTest::newRow(qPrintable(QStringLiteral("a read of layer %1").arg(layer))) << "read" << layer;
    }
  }

  void EveryRefillShowsTheLayerItsChoicesWrite() {
    QFETCH(QString, refill);
    QFETCH(int, layer);
    QTemporaryDir folder;
    WindowBench bench;
    bench.Connect();
    const QString profile = ProfileOnLayer(folder, bench, layer);
    // The user is on a layer page other than the one the refill brings, with a menu open.
    bench.Click(QStringLiteral("Btn_Main_1"));
    bench.Click(QStringLiteral("Key2"));
    bench.Enter(QStringLiteral("Key_Standard"));
    if (refill == QLatin1String("reset")) {
      bench.Click(QStringLiteral("Btn_Reset_1"));
    } else if (refill == QLatin1String("load")) {
      bench.dialogs.fileToOpen = profile;
      bench.Click(QStringLiteral("Btn_Load_1"));
    } else {
      bench.mouse.Bank(0)[model::kActiveLayerOffset] = static_cast<std::uint8_t>(layer);
      bench.bus.Unplug(bench.mousePlug);
      bench.window->Session().DevTimerTimer();
      bench.dialogs.messages.clear();
      bench.Connect();
    }
    QVERIFY(bench.dialogs.messages.isEmpty());
    QCOMPARE(OpenMenu(*bench.window), QString());
    QCOMPARE(bench.window->CurrentPage(), static_cast<Page>(static_cast<int>(Page::kMain) + layer));
    QCOMPARE(PageStateViolation(*bench.window), QString());

    const std::vector<std::string> cli = MiddleKeyOnButton4(bench, layer);
    if (keys::IsLayerEditable(layer)) {
      QVERIFY(!cli.empty());
      QCOMPARE(bench.Reports(), cli);
    } else {
      // Reset Control is looked at under its cover; its labels take no click.
      QVERIFY(bench.Reports().empty());
      QCOMPARE(OpenMenu(*bench.window), QString());
    }
    QCOMPARE(PageStateViolation(*bench.window), QString());
  }

  void ThePageOnShowKeepsItsButtonWhenTheMouseComesBack() {
    WindowBench bench;
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Adv_1"));
    bench.bus.Unplug(bench.mousePlug);
    bench.window->Session().DevTimerTimer();
    // While it is gone, the key page is shown under its cover, with its layer's button.
    QCOMPARE(bench.window->VisiblePageBox(), 1);
    QCOMPARE(PageStateViolation(*bench.window), QString());
    bench.Connect();
    QCOMPARE(bench.window->CurrentPage(), Page::kAdvanced);
    QCOMPARE(bench.window->VisiblePageBox(), 2);
    QCOMPARE(PageStateViolation(*bench.window), QString());
  }

  void ThePageOnShowKeepsItsButtonThroughAReportRateRestart() {
    WindowBench bench;
    std::uint8_t& rateByte = bench.mouse.Bank(0)[model::kReportRateByteOffset];
    rateByte = static_cast<std::uint8_t>(rateByte & ~0x30);  // read at 125 Hz
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Adv_1"));
    bench.Click(QStringLiteral("lbl_Rep4"));  // 1000 Hz: the mouse restarts
    QCOMPARE(bench.mouse.RestartCount(), 1);
    QVERIFY(bench.window->Session().IsConnected());
    QCOMPARE(bench.window->CurrentPage(), Page::kAdvanced);
    QCOMPARE(bench.window->VisiblePageBox(), 2);
    QCOMPARE(PageStateViolation(*bench.window), QString());
  }

  void ThePageOnShowKeepsItsButtonThroughAPatch() {
    QTemporaryDir folder;
    WindowBench bench(BenchOptions{MemoryLayout::LayoutFlashFlash, true, 1});
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Update_1"));
    const QString patch = folder.filePath(QStringLiteral("patch.bin"));
    QFile file(patch);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(0x8000 + 1024, '\0'));
    file.close();
    bench.dialogs.fileToOpen = patch;
    bench.Click(QStringLiteral("Btn_LoadBIN"));
    bench.Click(QStringLiteral("Btn_Program"));
    QCOMPARE(bench.mouse.RestartCount(), 1);
    QVERIFY(bench.window->Session().IsConnected());
    QCOMPARE(bench.window->CurrentPage(), Page::kUpdate);
    QCOMPARE(PageStateViolation(*bench.window), QString());
  }
};

QTEST_MAIN(PageStateTest)
#include "page_state_test.moc"
