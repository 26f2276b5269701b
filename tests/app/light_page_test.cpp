// SPDX-License-Identifier: MIT
// The Breathing Light page: the modes the mouse's LED family offers, the step time and the
// colours, each click sending what the command-line tool sends for the same change.

#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <optional>

#include "cli_twin.h"
#include "performance/lighting.h"
#include "window_bench.h"

using corvid::app::testing::CliTwin;
using corvid::app::testing::WindowBench;
using Lines = std::vector<std::string>;

namespace {

void Press(WindowBench& bench, const QString& name) {
  bench.Control<QAbstractButton>(name)->click();
}

// isHidden reflects only explicit hiding, so it tells the page's choice even though the window is
// never shown, where isVisible would be false for every control.
bool Shown(const WindowBench& bench, const QString& name) {
  return !bench.Control(name)->isHidden();
}

using Operation = std::function<void(corvid::session::Session&, corvid::pages::PageModel&)>;

// One scenario: the starting LED byte, the controls clicked in order, the colour chooser's answer,
// the same change made through the tool's operations, the reports both must send, and checks of
// what the page then shows.
struct LightCase {
  const char* what;
  std::uint8_t ledModeByte;  // byte 37 as the mouse holds it
  std::vector<const char*> clicks;
  QColor chosen;  // what the colour chooser answers
  // Empty for the cancelled chooser; then only the expected lines are compared.
  Operation twin;
  Lines expected;
  std::function<void(const WindowBench&)> shows;
};

}  // namespace

class LightPageTest : public QObject {
  Q_OBJECT

 private slots:
  void ClicksWriteWhatTheToolWritesForEachLedFamily() {
    using namespace corvid::performance;
    using corvid::pages::PageModel;
    using corvid::session::Session;
    // In each report the fourth field is the byte written and the last is how many value bytes
    // follow it. 0x25 is byte 37, the LED mode, and 0x34 is byte 52, the first step-time byte.
    const std::vector<LightCase> cases{
        {"NT keeps its family bits; off stops the step time",
         0xF2,
         {"lbl_LED5", "lbl_Off", "Img_Fall4"},
         {},
         [](Session& s, PageModel& p) {
           // The first two clicks give mode 5, then off. The high nibble of 0xF2 stays, so the
           // reports carry F5 and then F0. The click on Img_Fall4 adds nothing because off
           // disables the step bar.
           SetLedMode(s, p.lighting, 5);
           SetLedMode(s, p.lighting, 0);
         },
         Lines{"set 40 05 00 25 F5 00 00 01", "set 40 05 00 25 F0 00 00 01"},
         [](const WindowBench& bench) {
           QVERIFY(!Shown(bench, QStringLiteral("lbl_LED4")));
           QVERIFY(!Shown(bench, QStringLiteral("Img_LED4")));
           QVERIFY(Shown(bench, QStringLiteral("lbl_LED5")));
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_Off")), QStringLiteral("RdS_E"));
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_LED5")), QStringLiteral("RdS_D"));
           QVERIFY(!bench.Control(QStringLiteral("Img_Fall4"))->isEnabled());
           QVERIFY(Shown(bench, QStringLiteral("cs_Col1")));
         }},
        {"Sync offers off and two modes, and no colours",
         0x41,
         {"lbl_LED2"},
         {},
         [](Session& s, PageModel& p) { SetLedMode(s, p.lighting, 2); },
         Lines{"set 40 05 00 25 42 00 00 01"},
         [](const WindowBench& bench) {
           // Sync (0x41) hides modes 3 to 5 and every colour control, both LED and DPI.
           for (const char* hidden : {"lbl_LED3", "Img_LED4", "lbl_LED5", "cs_Col1", "lbl_Col7",
                                      "Img_Col4", "cs_DPI1Col", "lbl_DPI8Col"}) {
             QVERIFY2(!Shown(bench, QString::fromLatin1(hidden)), hidden);
           }
           QVERIFY(Shown(bench, QStringLiteral("lbl_LED2")));
           // Sync keeps the step bar enabled, unlike off in the NT case.
           QVERIFY(bench.Control(QStringLiteral("Img_Fall4"))->isEnabled());
         }},
        {"RGB offers every mode; the firmware's bits stay",
         0x34,
         {"lbl_LED1"},
         {},
         [](Session& s, PageModel& p) { SetLedMode(s, p.lighting, 1); },
         Lines{"set 40 05 00 25 31 00 00 01"},
         [](const WindowBench& bench) {
           QVERIFY(Shown(bench, QStringLiteral("lbl_LED4")));
           // The chosen mode's picture is RdS_E and the others are RdS_D. Mode 1 turns 0x34 into
           // 0x31, keeping the high nibble 3.
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_LED1")), QStringLiteral("RdS_E"));
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_LED4")), QStringLiteral("RdS_D"));
         }},
        {"step 7 is 35 in both step-time bytes",
         0xF2,
         {"Img_Fall7"},
         {},
         [](Session& s, PageModel& p) { SetLedStepTime(s, p.lighting, 7); },
         Lines{"set 40 05 00 34 23 23 00 02"},
         [](const WindowBench& bench) {
           // The bar fills up to the chosen step: segment 7 is Bar1_E and segment 8 is Bar1_D.
           // Step 7 writes 35 (0x23) into bytes 0x34 and 0x35.
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_Fall7")), QStringLiteral("Bar1_E"));
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_Fall8")), QStringLiteral("Bar1_D"));
         }},
        {"white is 15 a channel",
         0xF2,
         {"lbl_Col1"},
         Qt::white,
         [](Session& s, PageModel& p) {
           SetLedColour(s, p.lighting, 1, {255, 255, 255});
         },
         Lines{"set 40 05 00 36 0F 0F 0F 03"},
         {}},
        {"a channel of 16 is 0; the swatch shows what the mouse keeps",
         0xF2,
         {"lbl_Col3"},
         QColor(16, 255, 32),
         [](Session& s, PageModel& p) {
           // Colour 1's bytes start at 0x36 and colour 3's at 0x3C, three bytes per colour.
           SetLedColour(s, p.lighting, 3, {16, 255, 32});
         },
         Lines{"set 40 05 00 3C 00 0F 01 03"},
         [](const WindowBench& bench) {
           QCOMPARE(bench.Control<QLineEdit>(QStringLiteral("Edt_Col3R"))->text(),
                    QStringLiteral("0"));
           QCOMPARE(bench.Control<QLineEdit>(QStringLiteral("Edt_Col3B"))->text(),
                    QStringLiteral("1"));
           // The swatch shows each stored channel times 17, so 0, 15 and 1 give 0, 255 and 17.
           QCOMPARE(bench.Control(QStringLiteral("cs_Col3"))->palette().color(QPalette::Window),
                    QColor(0, 255, 17));
         }},
        {"a cancelled colour chooser sends nothing", 0xF2, {"lbl_Col2"}, QColor(), {}, Lines{}, {}},
    };
    // Each case gets a fresh bench, so no state passes from one case to the next.
    for (const LightCase& c : cases) {
      WindowBench bench;
      // The LED byte is set in the bench's mouse before Connect, so the page is built from it.
      bench.mouse.Bank(0)[37] = c.ledModeByte;
      bench.Connect();
      bench.Click(QStringLiteral("Btn_Breath_1"));
      // The twin works on the same mouse, so its reports can be compared with the window's.
      CliTwin twin(bench.mouse);
      bench.dialogs.colourToChoose = c.chosen;
      for (const char* click : c.clicks) Press(bench, QString::fromLatin1(click));
      const Lines sent = bench.Reports();
      // The tool's reports for the same operation must match the window's exactly, and so must the
      // fixed expected lines.
      if (c.twin) QCOMPARE(sent, twin.Reports(c.twin));
      QCOMPARE(sent, c.expected);
      if (c.shows) c.shows(bench);
      // No case may raise a message; the case's description names the one that fails.
      QVERIFY2(bench.dialogs.messages.isEmpty(), c.what);
    }
  }

  // Steps are 5 apart (step 7 is 35). The bar lights the smallest step whose time is at least the
  // stored byte, from 1 to 10.
  void TheStepTimeBarShowsTheSmallestStepThatCoversTheStoredTime() {
    struct Case {
      std::uint8_t stored;
      int step;
    };
    // 0 and 5 give step 1, 14 rounds up to 15 for step 3, and 50 is step 10. 255 stays capped at
    // 10.
    for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{14, 3}, Case{50, 10}, Case{255, 10}}) {
      WindowBench bench;
      // Byte 53 is the second of the two step-time bytes written at 0x34 and 0x35.
      bench.mouse.Bank(0)[53] = c.stored;
      bench.Connect();
      // Segments up to the step show Bar1_E and the rest show Bar1_D.
      for (int segment = 1; segment <= 10; ++segment) {
        QCOMPARE(bench.PictureOf(QStringLiteral("Img_Fall%1").arg(segment)),
                 segment <= c.step ? QStringLiteral("Bar1_E") : QStringLiteral("Bar1_D"));
      }
    }
  }
};

QTEST_MAIN(LightPageTest)
#include "light_page_test.moc"
