// SPDX-License-Identifier: MIT
// The recorder on the macro page: recordings fed by the desktop's input (scripted) or the window's
// own events, the limit, the Record button between steps, and the delay mode the page keeps.

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "macro_page_bench.h"
#include "session/macro_result_text.h"

using namespace corvid::app::testing;
using corvid::app::MacroPageView;
using corvid::model::TKeyboardHookKey;
using corvid::platform::InputButton;
using corvid::platform::InputEvent;
namespace macros = corvid::macros;
namespace words = corvid::session::macro_text;

namespace {

QString Words(WindowBench& bench, std::string_view key) {
  return QString::fromStdString(bench.window->Session().Text(key));
}

// The page's delay mode as its three rows show it: the lit row's name.
QString LitRow(WindowBench& bench, const QString& prefix = {}) {
  for (const char* row : {"RecDelay", "DelayTime", "NoDelay"}) {
    const QString name = QStringLiteral("LED_") + prefix + QString::fromLatin1(row);
    if (bench.PictureOf(name) == QStringLiteral("RdS_E")) return QString::fromLatin1(row);
  }
  return {};
}

}  // namespace

class MacroRecorderPageTest : public QObject {
  Q_OBJECT

 private slots:
  void RecordingAKeyWithoutDelaysStoresItsBody() {
    WindowBench bench;
    NameMacro(bench, QStringLiteral("Fire"));
    bench.Click(QStringLiteral("IB_NoDelay"));
    bench.Click(QStringLiteral("Btn_Start"));
    QVERIFY(PageOf(bench).Recorder().Recording());
    QCOMPARE(bench.PictureOf(QStringLiteral("Img_Start")), QStringLiteral("MacroS_03"));
    QCOMPARE(bench.CaptionOf(QStringLiteral("Btn_Start")), WindowBench::Text(1, "Str401"));
    QVERIFY(!bench.Control("LB_PCMacroName")->isEnabled());

    // The left click on Stop is not recorded while the pointer is over it.
    bench.Enter(QStringLiteral("Btn_Start"));
    bench.desktopInput->Send({InputEvent::Key(TKeyboardHookKey::kh_A, true, 1000),
                              InputEvent::Key(TKeyboardHookKey::kh_A, true, 1030),
                              InputEvent::Key(TKeyboardHookKey::kh_A, false, 1100),
                              InputEvent::Button(InputButton::kLeft, true, 1200)});
    QTRY_COMPARE(bench.Control<QListWidget>("LB_macro")->count(), 2);
    QCOMPARE(bench.PictureOf(QStringLiteral("Img_Start")), QStringLiteral("MacroS_03"));
    bench.Click(QStringLiteral("Btn_Start"));

    QVERIFY(!PageOf(bench).Recorder().Recording());
    QCOMPARE(bench.CaptionOf(QStringLiteral("Btn_Start")), WindowBench::Text(1, "Str400"));
    QCOMPARE(StepLines(bench), (QStringList{"00", "1 A CODE:8204", "2 A CODE:0204"}));
    QCOMPARE(bench.Control<QListWidget>("LB_macro")->item(0)->text(), QStringLiteral("A"));
    QCOMPARE(BodyInFile(bench, 0, 6), QByteArray::fromHex("820402040000"));
    QCOMPARE(LibraryBytes(bench).size(), 27200);
    QVERIFY(bench.dialogs.messages.isEmpty());
  }

  // The pointer can reach Stop and click before the window hears it come in: where it is decides.
  void TheClickThatStopsTheRecordingIsLeftOut() {
    WindowBench bench;
    OpenMacroPage(bench);
    NameMacro(bench, QStringLiteral("Fire"));
    bench.Click(QStringLiteral("IB_NoDelay"));
    bench.Click(QStringLiteral("Btn_Start"));
    bench.desktopInput->Send({InputEvent::Button(InputButton::kRight, true, 10),
                              InputEvent::Button(InputButton::kRight, false, 20)});
    QTRY_COMPARE(bench.Control<QListWidget>("LB_macro")->count(), 2);
    const QWidget* stop = bench.Control("Btn_Start");
    QCursor::setPos(stop->mapToGlobal(stop->rect().center()));
    QTRY_VERIFY(stop->rect().contains(stop->mapFromGlobal(QCursor::pos())));
    bench.desktopInput->Send({InputEvent::Button(InputButton::kLeft, true, 30)});
    QTest::qWait(50);  // the press is queued to the window's thread
    bench.Click(QStringLiteral("Btn_Start"));
    QCOMPARE(StepLines(bench), (QStringList{"00", "1 RightKey CODE:00A2", "2 RightKey CODE:0022"}));
    QCOMPARE(BodyInFile(bench, 0, 3), QByteArray::fromHex("A22200"));
  }

  void WithoutTheDesktopsInputTheWindowsOwnKeysAreRecordedAndThePageSaysSo() {
    WindowBench bench;
    bench.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(bench.window.get()));
    NameMacro(bench, QStringLiteral("Keys"));
    bench.desktopInput->available = false;
    bench.desktopInput->reason =
        "the desktop session is Wayland, where a program sees only the input sent to its own "
        "window";
    bench.Click(QStringLiteral("IB_NoDelay"));
    bench.Click(QStringLiteral("Btn_Start"));
    QVERIFY(PageOf(bench).RecordingWindowEvents());
    auto* notice = bench.Control<QLabel>("lbl_RecordSource");
    QVERIFY(!notice->isHidden());
    QVERIFY(notice->text().contains(QString::fromStdString(bench.desktopInput->reason)));
    // The whole notice shows, within the delay group.
    QVERIFY(notice->height() >= notice->heightForWidth(notice->width()));
    QVERIFY(bench.Control("Gb_Delay")->geometry().contains(notice->geometry()));
    QTest::keyClick(bench.window->windowHandle(), Qt::Key_B);
    QTRY_COMPARE(bench.Control<QListWidget>("LB_macro")->count(), 2);
    bench.Click(QStringLiteral("Btn_Start"));
    QVERIFY(notice->isHidden());
    QCOMPARE(BodyInFile(bench, 0, 5), QByteArray::fromHex("8205020500"));
  }

  // Holding Shift and typing until the macro is full: the recording stops itself with Shift
  // released at the end, says so, and the button is the Record button again.
  void AtTheLimitTheRecordingStopsWithTheHeldKeysReleased() {
    WindowBench bench;
    NameMacro(bench, QStringLiteral("Full"));
    bench.Click(QStringLiteral("IB_NoDelay"));
    bench.Click(QStringLiteral("Btn_Start"));
    std::vector<InputEvent> typed{InputEvent::Key(TKeyboardHookKey::kh_Shift, true, 0)};
    for (int i = 0; i < 70; ++i) {
      typed.push_back(InputEvent::Key(TKeyboardHookKey::kh_A, true, 0));
      typed.push_back(InputEvent::Key(TKeyboardHookKey::kh_A, false, 0));
    }
    bench.desktopInput->Send(typed);
    QTRY_VERIFY(!PageOf(bench).Recorder().Recording());

    QCOMPARE(StepLines(bench).last(), QStringLiteral("2 Shift CODE:0102"));
    const QByteArray body = BodyInFile(bench, 0, 256);
    const int end = PageOf(bench).Recorder().RecordCount();
    QVERIFY(end <= macros::kRecordLimitNoDelay);
    QCOMPARE(body.mid(end - 2, 3), QByteArray::fromHex("010200"));
    QCOMPARE(bench.dialogs.messages, QStringList{Words(bench, words::kRecordingFull) + ' ' +
                                                 Words(bench, words::kRecordingReleased)});
    QCOMPARE(bench.CaptionOf(QStringLiteral("Btn_Start")), WindowBench::Text(1, "Str400"));
    QCOMPARE(bench.PictureOf(QStringLiteral("Img_Start")), QStringLiteral("MacroS_01"));
    QVERIFY(bench.Control("LB_PCMacroName")->isEnabled());
  }

  // Stopped with the pointer on it, the button turns back into Record: its hover look, and the
  // caption under the pointer runs as "Record", not as the "Stop" it showed when the pointer came.
  void AfterStopTheButtonReadsAndLooksAsRecordAgain() {
    WindowBench bench;
    NameMacro(bench, QStringLiteral("Look"));
    bench.Click(QStringLiteral("Btn_Start"));
    bench.Enter(QStringLiteral("Btn_Start"));
    bench.window->LabelRunTimer();
    bench.Click(QStringLiteral("Btn_Start"));
    QCOMPARE(bench.PictureOf(QStringLiteral("Img_Start")), QStringLiteral("MacroS_02"));
    for (int tick = 0; tick < 3; ++tick) bench.window->LabelRunTimer();
    const QString shown =
        bench.Control<corvid::app::SkinButton>("Btn_Start")->ShownText().remove(QLatin1Char(' '));
    QVERIFY2((shown + shown).contains(WindowBench::Text(1, "Str400")), qPrintable(shown));
    bench.Leave(QStringLiteral("Btn_Start"));
    QCOMPARE(bench.PictureOf(QStringLiteral("Img_Start")), QStringLiteral("MacroS_01"));
  }

  // The user's delay mode changes when the user changes it, or when a macro with steps is shown
  // (it was made with one); an empty new macro and a change of language leave it alone.
  void TheDelayModeStaysTheUsersChoice() {
    WindowBench bench;
    StoreMacro(bench, {"00", "1 A CODE:8204", "2 A CODE:0204"});
    QCOMPARE(LitRow(bench), QStringLiteral("NoDelay"));
    bench.Click(QStringLiteral("IB_DelayTime"));
    NameMacro(bench, QStringLiteral("Fresh"));
    QCOMPARE(bench.Control<QListWidget>("LB_PCMacroName")->currentRow(), 1);
    QCOMPARE(LitRow(bench), QStringLiteral("DelayTime"));
    QCOMPARE(PageOf(bench).Recorder().GetDelayMode(), macros::DelayMode::kDefaultDelay);

    bench.Control<QListWidget>("LB_PCMacroName")->setCurrentRow(0);
    bench.Control<QListWidget>("LB_macro")->setCurrentRow(0);
    bench.Click(QStringLiteral("Btn_Insert"));
    bench.Control<QComboBox>("CB_Insert")->setCurrentIndex(3);
    bench.Click(QStringLiteral("IB_InsertNoDelay"));
    bench.window->LanguageButtonClick(2);
    QCOMPARE(bench.Control<QComboBox>("CB_Insert")->currentIndex(), 3);
    QCOMPARE(LitRow(bench, QStringLiteral("Insert")), QStringLiteral("NoDelay"));
    QCOMPARE(PageOf(bench).Editor().InsertDelayMode(), macros::DelayMode::kNoDelay);
    QCOMPARE(LitRow(bench), QStringLiteral("NoDelay"));  // the macro shown was made so
  }

  void InsertRecordingPutsKeysBeforeTheStepAndOkStoresThem() {
    WindowBench bench;
    StoreMacro(bench, {"00", "7 FD02", "8 FC"});
    bench.Control<QListWidget>("LB_macro")->setCurrentRow(1);
    bench.Click(QStringLiteral("Btn_Insert"));
    bench.Control<QComboBox>("CB_Insert")->setCurrentIndex(2);
    bench.Click(QStringLiteral("IB_InsertNoDelay"));
    bench.Click(QStringLiteral("Btn_InsertStart"));
    QVERIFY(!bench.Control("Btn_OK")->isEnabled());
    bench.desktopInput->Send({InputEvent::Key(TKeyboardHookKey::kh_A, true, 10),
                              InputEvent::Key(TKeyboardHookKey::kh_A, false, 20)});
    QTRY_COMPARE(bench.Control<QListWidget>("LB_macro")->count(), 4);
    bench.Click(QStringLiteral("Btn_InsertStart"));
    bench.Click(QStringLiteral("Btn_OK"));
    QCOMPARE(StepLines(bench),
             (QStringList{"00", "7 FD02", "1 A CODE:8204", "2 A CODE:0204", "8 FC"}));
    QCOMPARE(BodyInFile(bench, 0, 8), QByteArray::fromHex("FD0282040204FC00"));
  }
};

QTEST_MAIN(MacroRecorderPageTest)
#include "macro_recorder_page_test.moc"
