// SPDX-License-Identifier: MIT
// The Advanced page: DPI levels, their colours, the aim DPI and the report rate write what the
// command-line tool writes for the same change; the pointer bars follow the desktop's settings.

#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <optional>

#include "cli_twin.h"
#include "keys/fire_aim_keys.h"
#include "performance/dpi.h"
#include "performance/report_rate.h"
#include "window_bench.h"

using corvid::app::testing::CliTwin;
using corvid::app::testing::WindowBench;
using corvid::performance::PointerSetting;
using Lines = std::vector<std::string>;

namespace {

void Press(WindowBench& bench, const QString& name) {
  bench.Control<QAbstractButton>(name)->click();
}

// Segments 1..filled of a bar show its filled picture.
bool BarShows(const WindowBench& bench, const QString& prefix, int count, int filled,
              const QString& filledPicture) {
  // Every segment is checked both ways: those up to `filled` must show the filled picture and
  // every later one must not, so filled 0 means no segment shows it; with count 12 and filled 7,
  // segments 1..7 match and 8..12 differ.
  for (int segment = 1; segment <= count; ++segment) {
    if ((bench.PictureOf(prefix + QString::number(segment)) == filledPicture) !=
        (segment <= filled)) {
      return false;
    }
  }
  return true;
}

// The level's red, green and blue edit texts joined by commas, such as "15,7,0".
QString Edits(const WindowBench& bench, int level) {
  QStringList channels;
  for (const char* channel : {"R", "G", "B"}) {
    channels << bench.Control<QLineEdit>(QStringLiteral("edt_DPI%1Col%2").arg(level).arg(channel))
                    ->text();
  }
  return channels.join(QLatin1Char(','));
}

// The mouse of the shipped image: eight levels, the sixth current (byte 38 = 0x75); steps
// 800, 1000, 1200, 1600, 2400, 3200, 4800, 6000 (bytes 39..42 = 43 65 98 BA); 1000 Hz.
using Operation = std::function<void(corvid::session::Session&, corvid::pages::PageModel&)>;

// One click scenario: `bank0` holds offset and value pairs put into bank 0 before the window
// connects, `clicks` are pressed in order, and `twin`, `expected` and `shows` are each checked
// only when set.
struct DpiCase {
  const char* what;
  std::vector<std::pair<int, std::uint8_t>> bank0;
  std::vector<const char*> clicks;
  QColor chosen;  // what the colour chooser answers
  // What the tool sends for the same change; none where the window's memory of an earlier page
  // decides (the tool starts without one).
  Operation twin;
  std::optional<Lines> expected;
  std::function<void(const WindowBench&)> shows;
};

}  // namespace

class AdvancedPageTest : public QObject {
  Q_OBJECT

 private slots:
  void DpiClicksWriteWhatTheToolWrites() {
    using namespace corvid::performance;
    using corvid::pages::PageModel;
    using corvid::session::Session;
    const std::vector<DpiCase> cases{
        {"a step of level 3, then the current level twice",
         {},
         {"Img_DPI3_7"},
         {},
         [](Session& s, PageModel& p) { SetDpiLevelStep(s, p.dpi, 3, 7); },
         Lines{"set 40 05 00 28 66 00 00 01", "set 40 05 00 26 74 00 00 01",
               "set 40 05 00 26 75 00 00 01"},
         [](const WindowBench& bench) {
           // Step 7 of level 3 reads 1600 on its label and fills seven of the bar's twelve
           // segments.
           QCOMPARE(bench.Control<QLabel>(QStringLiteral("lbl_DPI3Value"))->text(),
                    QStringLiteral("1600"));
           QVERIFY(BarShows(bench, QStringLiteral("Img_DPI3_"), 12, 7, QStringLiteral("Bar2_E")));
         }},
        {"step 12 of level 4 beside step 2 of level 3",
         {{40, 0x62}},
         {"Img_DPI4_12"},
         {},
         [](Session& s, PageModel& p) { SetDpiLevelStep(s, p.dpi, 4, 12); },
         Lines{"set 40 05 00 28 B2 00 00 01", "set 40 05 00 26 74 00 00 01",
               "set 40 05 00 26 75 00 00 01"},
         {}},
        {"the only level stays; the next one is enabled",
         {{38, 0x00}},
         {"lbl_DPI1", "lbl_DPI2"},
         {},
         [](Session& s, PageModel& p) {
           // Both toggles run in one twin operation, and a single line is expected: level 1, the
           // only one, stays enabled and only level 2's toggle changes byte 38.
           ToggleDpiLevel(s, p.dpi, 1);
           ToggleDpiLevel(s, p.dpi, 2);
         },
         Lines{"set 40 05 00 26 10 00 00 01"},
         [](const WindowBench& bench) {
           // Level 2's step bar is usable now, while level 3, still off, keeps its bar disabled.
           QVERIFY(bench.Control(QStringLiteral("Img_DPI2_5"))->isEnabled());
           QVERIFY(!bench.Control(QStringLiteral("Img_DPI3_5"))->isEnabled());
           QCOMPARE(
               bench.Control<corvid::app::SkinButton>(QStringLiteral("lbl_DPI2"))->TextColour(),
               bench.window->Style().dpiEnabled);
         }},
        {"a level far past the last changes nothing but is still written",
         {{38, 0x20}},
         {"lbl_DPI5"},
         {},
         [](Session& s, PageModel& p) { ToggleDpiLevel(s, p.dpi, 5); },
         Lines{"set 40 05 00 26 20 00 00 01"},
         {}},
        {"the current last level is disabled: the level before becomes current",
         {{38, 0x22}},
         {"lbl_DPI3"},
         {},
         [](Session& s, PageModel& p) { ToggleDpiLevel(s, p.dpi, 3); },
         Lines{"set 40 05 00 26 11 00 00 01"},
         [](const WindowBench& bench) {
           // CbS_E marks the current level and CbS_D every other enabled level; the disabled level
           // 3 shows CbS_D too, with its marker and bar disabled.
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_DPI2")), QStringLiteral("CbS_E"));
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_DPI3")), QStringLiteral("CbS_D"));
           QVERIFY(!bench.Control(QStringLiteral("Img_DPI3"))->isEnabled());
           QVERIFY(!bench.Control(QStringLiteral("Img_DPI3_1"))->isEnabled());
           QCOMPARE(
               bench.Control<corvid::app::SkinButton>(QStringLiteral("lbl_DPI3"))->TextColour(),
               bench.window->Style().dpiDisabled);
         }},
        {"a marker makes its level current",
         {},
         {"Img_DPI2"},
         {},
         [](Session& s, PageModel& p) { SelectCurrentDpiLevel(s, p.dpi, 2); },
         Lines{"set 40 05 00 26 71 00 00 01"},
         [](const WindowBench& bench) {
           // The shipped image had the sixth level current, so its marker goes back to CbS_D.
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_DPI2")), QStringLiteral("CbS_E"));
           QCOMPARE(bench.PictureOf(QStringLiteral("Img_DPI6")), QStringLiteral("CbS_D"));
         }},
        {"a chosen colour is kept in 4 bits a channel, the pair's three bytes written",
         {},
         {"lbl_DPI2Col"},
         QColor(255, 128, 16),
         [](Session& s, PageModel& p) {
           // No lines are expected for this case; only the twin's reports are compared with the
           // window's.
           SetDpiLevelColour(s, p.dpi, 2, {255, 128, 16});
         },
         {},
         [](const WindowBench& bench) {
           // The chosen 255, 128, 16 are kept as 15, 7, 0, and the swatch shows each kept channel
           // times 17: 255, 119, 0.
           QCOMPARE(Edits(bench, 2), QStringLiteral("15,7,0"));
           QCOMPARE(bench.Control(QStringLiteral("cs_DPI2Col"))->palette().color(QPalette::Window),
                    QColor(255, 119, 0));
         }},
        {"a cancelled colour chooser changes nothing",
         {},
         {"lbl_DPI2Col"},
         QColor(),
         {},
         Lines{},
         [](const WindowBench& bench) { QCOMPARE(Edits(bench, 2), QStringLiteral("0,15,0")); }},
        {"a level the mouse gave no step keeps the one the page showed, and sends it",
         {{39, 0xF3}},
         {"Img_DPI1_1"},
         {},
         {},
         Lines{"set 40 05 00 27 40 00 00 01", "set 40 05 00 26 74 00 00 01",
               "set 40 05 00 26 75 00 00 01"},
         [](const WindowBench& bench) {
           // Level 2 still reads 1000, the value the page had shown, after the click on level 1
           // wrote byte 39.
           QCOMPARE(bench.Control<QLabel>(QStringLiteral("lbl_DPI2Value"))->text(),
                    QStringLiteral("1000"));
         }},
    };
    for (const DpiCase& c : cases) {
      // A fresh bench for each case, so no case sees another's bank bytes, reports or dialogs.
      WindowBench bench;
      // The bank is patched before Connect so that the window reads the patched bytes.
      for (const auto& [offset, value] : c.bank0) bench.mouse.Bank(0)[offset] = value;
      bench.Connect();
      bench.Click(QStringLiteral("Btn_Adv_1"));
      // The twin is built only after the window has read the mouse and opened the page, so both
      // start from the same bank bytes.
      CliTwin twin(bench.mouse);
      // Set before the clicks; an invalid QColor makes the chooser answer as if cancelled.
      bench.dialogs.colourToChoose = c.chosen;
      for (const char* click : c.clicks) Press(bench, QString::fromLatin1(click));
      const Lines sent = bench.Reports();
      // Cases whose outcome depends on what the window remembers from an earlier page have no twin
      // and are checked by their expected lines alone.
      if (c.twin) QCOMPARE(sent, twin.Reports(c.twin));
      if (c.expected) QCOMPARE(sent, *c.expected);
      if (c.shows) c.shows(bench);
      // No case may raise a message box; its description names the failing case.
      QVERIFY2(bench.dialogs.messages.isEmpty(), c.what);
    }
  }

  void TheAimBarWritesTheAimKeysOrGoesBackWithoutOne() {
    WindowBench bench;
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Adv_1"));
    // The layer on show has no aim key: the user is told, the bar is back at its first step.
    Press(bench, QStringLiteral("Img_AIMDPI_5"));
    // A single message in language 1: Str105 followed by Str004.
    QCOMPARE(bench.dialogs.messages,
             QStringList{WindowBench::Text(1, "Str105") + WindowBench::Text(1, "Str004")});
    QVERIFY(bench.Reports().empty());
    // The refused step leaves the bar at step 1 and the label at 200.
    QVERIFY(BarShows(bench, QStringLiteral("Img_AIMDPI_"), 12, 1, QStringLiteral("Bar2_E")));
    QCOMPARE(bench.Control<QLabel>(QStringLiteral("lbl_AIMDPIValue"))->text(),
             QStringLiteral("200"));

    // With an aim key on the third button, read in again as the window reads a mouse.
    bench.Assign(0, 3, "AIM Key");
    // ReFindDev and a fresh click on the page make the window read the mouse with the new aim key.
    bench.window->Session().ReFindDev();
    bench.Click(QStringLiteral("Btn_Adv_1"));
    // Built after the read, so the twin starts from the mouse with the aim key on it.
    CliTwin twin(bench.mouse);
    // The trace is emptied so that only the reports of the next press are compared.
    bench.trace.str({});
    Press(bench, QStringLiteral("Img_AIMDPI_7"));
    // The tool's way: SetAimDpi is given a callback that writes the aim keys for the chosen step
    // through SettingAIMKey.
    const Lines expected = twin.Reports([](auto& session, auto& pages) {
      corvid::performance::SetAimDpi(session, pages.dpi, 7, [&](int step) {
        return corvid::keys::SettingAIMKey(session, pages.key, step).result;
      });
    });
    // A non-empty expectation keeps the comparison below from passing with nothing sent on either
    // side.
    QVERIFY(!expected.empty());
    QCOMPARE(bench.Reports(), expected);
    QVERIFY(BarShows(bench, QStringLiteral("Img_AIMDPI_"), 12, 7, QStringLiteral("Bar2_E")));
    QCOMPARE(bench.Control<QLabel>(QStringLiteral("lbl_AIMDPIValue"))->text(),
             QStringLiteral("1600"));
    // Still the one message from the first press: the write with an aim key raised none.
    QCOMPARE(bench.dialogs.messages.size(), 1);
  }

  void AHigherRateThanTheMouseWasReadWithRestartsItAndFindsItAgain() {
    struct Case {
      std::uint8_t loadedBits;  // bits 5..4 of byte 6 as read
      int option;               // 1..4: 125, 250, 500, 1000 Hz
      bool restarts;
    };
    // Bits 00, 01, 10 and 11 stand for 125, 250, 500 and 1000 Hz, as `written` shows; only a
    // higher rate than the one read restarts: 125 to 1000 and 250 to 500 do, 1000 to 250, 1000 to
    // 1000 and 500 to 250 do not.
    for (const Case& c : {Case{0x00, 4, true}, Case{0x10, 3, true}, Case{0x30, 2, false},
                          Case{0x30, 4, false}, Case{0x20, 2, false}}) {
      WindowBench bench;
      std::uint8_t& rateByte = bench.mouse.Bank(0)[6];
      // Only bits 5..4 are replaced; the other bits of byte 6 keep the shipped value.
      rateByte = static_cast<std::uint8_t>((rateByte & ~0x30) | c.loadedBits);
      // The byte the page must write: option 3 puts 10 in bits 5..4, 0x20 over the other bits.
      const std::uint8_t written =
          static_cast<std::uint8_t>((rateByte & ~0x30) | (c.option - 1) << 4);
      bench.Connect();
      bench.Click(QStringLiteral("Btn_Adv_1"));
      bench.Click(QStringLiteral("lbl_Rep%1").arg(c.option));

      const Lines sent = bench.Reports();
      QVERIFY(!sent.empty());
      // The rate byte at offset 06 is always the first report sent.
      QCOMPARE(QString::fromStdString(sent.front()),
               QString::asprintf("set 40 05 00 06 %02X 00 00 01", written));
      QCOMPARE(bench.mouse.RestartCount(), c.restarts ? 1 : 0);
      // Reports after the first come only with a restart, when the mouse is found and read again.
      QCOMPARE(sent.size() > 1, c.restarts);
      // Back again and read with the new rate, on the same page.
      QVERIFY(bench.window->Session().IsConnected());
      QCOMPARE(bench.window->Session().State(), corvid::session::ConnectionState::kConnected);
      // The page box that was on show before the click stays on show after the restart.
      QCOMPARE(bench.window->VisiblePageBox(), 2);
      for (int option = 1; option <= 4; ++option) {
        // Only the chosen rate's radio picture is RdS_E after the mouse is read again.
        QCOMPARE(bench.PictureOf(QStringLiteral("Img_Rep%1").arg(option)),
                 option == c.option ? QStringLiteral("RdS_E") : QStringLiteral("RdS_D"));
      }
      // A restart is no lost mouse: there is no box to dismiss.
      QVERIFY(bench.dialogs.messages.isEmpty());
    }
  }

  void PointerBarsShowTheDesktopsValuesAndEveryClickRewritesAllOfThem() {
    using corvid::platform::GSettingsPointerStore;
    // The desktop's own settings are written first, so the bench's window reads them as it starts.
    auto desktop = GSettingsPointerStore::ForThisSession();
    QVERIFY(desktop->Write(PointerSetting::kSpeed, 10));
    QVERIFY(desktop->Write(PointerSetting::kDoubleClick, 500));
    WindowBench bench;
    // Sensitivity 10 is step 6; 500 ms lies off the scale and leaves its bar empty.
    QVERIFY(BarShows(bench, QStringLiteral("Img_Spd"), 10, 6, QStringLiteral("Bar1_E")));
    QVERIFY(BarShows(bench, QStringLiteral("Img_DbSpd"), 10, 0, QStringLiteral("Bar1_E")));
    // GNOME keeps no wheel lines: that bar says why it cannot be used.
    const corvid::platform::PointerHome wheel = desktop->Home(PointerSetting::kWheel);
    // The store itself reports the wheel as unavailable, and its reason is the tooltip each wheel
    // control must carry.
    QVERIFY(!wheel.available);
    for (const char* name : {"Img_ScrSpd1", "Img_ScrSpd10", "lbl_ScrSpd4"}) {
      QWidget* control = bench.Control(QString::fromLatin1(name));
      QVERIFY(!control->isEnabled());
      QCOMPARE(control->toolTip(), QString::fromStdString(wheel.reason));
    }
    // An enabled bar has no tooltip.
    QVERIFY(bench.Control(QStringLiteral("Img_Spd3"))->toolTip().isEmpty());

    // A click on the speed bar keeps 500 ms: the double-click bar has no step to write.
    Press(bench, QStringLiteral("Img_Spd8"));
    // Step 6 was 10 and step 8 writes 14, while the double-click time is left as 500.
    QCOMPARE(desktop->Read(PointerSetting::kSpeed), std::optional<int>(14));
    QCOMPARE(desktop->Read(PointerSetting::kDoubleClick), std::optional<int>(500));
    QVERIFY(BarShows(bench, QStringLiteral("Img_Spd"), 10, 8, QStringLiteral("Bar1_E")));

    // Step 3 of the double-click bar is 760 ms; the speed is written again from its step.
    QVERIFY(desktop->Write(PointerSetting::kSpeed, 12));
    Press(bench, QStringLiteral("Img_DbSpd3"));
    QCOMPARE(desktop->Read(PointerSetting::kDoubleClick), std::optional<int>(760));
    QCOMPARE(desktop->Read(PointerSetting::kSpeed), std::optional<int>(14));
    QVERIFY(BarShows(bench, QStringLiteral("Img_DbSpd"), 10, 3, QStringLiteral("Bar1_E")));

    // A full read of the mouse reads the desktop again: a value off the scale keeps the step.
    QVERIFY(desktop->Write(PointerSetting::kSpeed, 3));
    QVERIFY(desktop->Write(PointerSetting::kDoubleClick, 270));
    bench.Connect();
    QVERIFY(BarShows(bench, QStringLiteral("Img_Spd"), 10, 8, QStringLiteral("Bar1_E")));
    QVERIFY(BarShows(bench, QStringLiteral("Img_DbSpd"), 10, 10, QStringLiteral("Bar1_E")));
  }
};

// Provides main(), which creates the Qt application and runs every private slot of the class as a
// test.
QTEST_MAIN(AdvancedPageTest)
#include "advanced_page_test.moc"
