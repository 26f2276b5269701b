// SPDX-License-Identifier: MIT
// The key-combination dialog: keys and boxes in, text and code out, and what Confirm gives the
// selected button.

#include "app/dialogs/assembly_key_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/pages/key_page_view.h"
#include "window_bench.h"

using corvid::app::AssemblyKeyDialog;
using corvid::app::KeyPageView;
using corvid::app::testing::WindowBench;
namespace keys = corvid::keys;

namespace {

// One step: "+Ctrl" / "-Ctrl" ticks or clears a box, "Clear" presses Clear, "S-A" presses A with
// Shift held, "held-A" is A repeating while held down, anything else is a key ("A", "Tab").
void Perform(AssemblyKeyDialog& dialog, const QString& step) {
  // Every key step goes to this field, found by object name; the box and button steps look up
  // their own widgets.
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Edt_Assembly"));
  // A leading sign picks the box named "CB_" plus the rest of the step, so "+Alt" ticks CB_Alt and
  // "-Alt" clears it.
  if (step.startsWith(QLatin1Char('+')) || step.startsWith(QLatin1Char('-'))) {
    dialog.findChild<QCheckBox*>(QStringLiteral("CB_") + step.mid(1))
        ->setChecked(step.startsWith(QLatin1Char('+')));
  } else if (step == QLatin1String("Clear")) {
    // The Clear step clicks IB_Cancel, the button whose caption the tests give as "Clear".
    dialog.findChild<QPushButton*>(QStringLiteral("IB_Cancel"))->click();
  } else if (step.startsWith(QLatin1String("S-"))) {
    // Only the letter after "S-" is sent, with Shift as a modifier; the "a key under a held Shift"
    // row expects no text and no Confirmed signal from this.
    QTest::keyClick(edit, step.at(2).toLatin1(), Qt::ShiftModifier);
  } else if (step.startsWith(QLatin1String("held-"))) {
    // The letter after "held-" supplies both the key code and the event text.
    const int key = step.at(5).unicode();
    // The event is built by hand so that it carries the autorepeat flag, which the "a held key is
    // one key" row needs to count as no new key.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, step.mid(5), /*autorep=*/true);
    QCoreApplication::sendEvent(edit, &repeat);
  } else if (step == QLatin1String("Tab")) {
    // Tab is named before the fallback because the fallback would send only its first letter, T.
    QTest::keyClick(edit, Qt::Key_Tab);
  } else {
    // Only the first character is sent, so a multi-letter step other than those handled above
    // would press just its first letter.
    QTest::keyClick(edit, step.at(0).toLatin1());
  }
}

}  // namespace

class AssemblyKeyDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row lists the steps played in order, the text the dialog should show, and the code
  // Confirm should emit.
  void KeySequences_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");  // empty: Confirm gives the button nothing
    QTest::newRow("boxes then a key") << "+Ctrl +Shift A"
                                      << "Ctrl+Shift+A"
                                      << "02030400";
    // The box goes first in the text even when it is ticked after the keys.
    QTest::newRow("keys then a box") << "A B +Alt"
                                     << "Alt+A+B"
                                     << "02040405";
    // With keys A and B held, C replaces both of them but the Ctrl box stays, leaving Ctrl+C.
    QTest::newRow("a third key starts over") << "+Ctrl A B C"
                                             << "Ctrl+C"
                                             << "02010600";
    QTest::newRow("first box cleared") << "+Ctrl +Shift A -Ctrl"
                                       << "Shift+A"
                                       << "02020400";
    QTest::newRow("middle box cleared") << "+Ctrl +Shift A -Shift"
                                        << "Ctrl+A"
                                        << "02010400";
    // Clearing the last box leaves nothing, so Confirm emits no signal.
    QTest::newRow("the only box cleared") << "+Ctrl -Ctrl"
                                          << ""
                                          << "";
    QTest::newRow("a key under a held Shift") << "S-A"
                                              << ""
                                              << "";
    QTest::newRow("a lone Win") << "+Win"
                                << "Win"
                                << "02080000";
    QTest::newRow("after Clear") << "+Ctrl A Clear A"
                                 << "A"
                                 << "02000400";
    QTest::newRow("a held key is one key") << "A held-A held-A"
                                           << "A"
                                           << "02000400";
    QTest::newRow("Tab is a key") << "Tab"
                                  << "Tab"
                                  << "02002B00";
  }

  void KeySequences() {
    QFETCH(QString, steps);
    QFETCH(QString, text);
    QFETCH(QString, code);
    // The dialog has no parent and is made on the heap because Confirm disposes of it, which the
    // final check waits for.
    auto* dialog = new AssemblyKeyDialog(nullptr, {"Assembly Key", "Confirm", "Clear"}, Qt::cyan);
    // The guard turns null once the dialog is destroyed, so no raw pointer is kept after Confirm.
    QPointer<AssemblyKeyDialog> alive(dialog);
    // The spy is attached before any step so that it records every emission.
    QSignalSpy confirmed(dialog, &AssemblyKeyDialog::Confirmed);
    // Splitting skips empty parts, so a row with no steps plays nothing.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      Perform(*dialog, step);
    }
    QCOMPARE(dialog->CombinationText(), text);
    // Confirm is clicked in every row, including those that expect no signal.
    dialog->findChild<QPushButton*>(QStringLiteral("IB_Confirm"))->click();
    if (code.isEmpty()) {
      QCOMPARE(confirmed.count(), 0);
    } else {
      QCOMPARE(confirmed.count(), 1);
      // The first argument is the shown text and the second is the code.
      QCOMPARE(confirmed.at(0).at(0).toString(), text);
      QCOMPARE(confirmed.at(0).at(1).toString(), code);
    }
    // Confirm ends the dialog either way.
    QTRY_VERIFY(alive.isNull());
  }

  // Keys by their place, as X11 gives them on a German keyboard: AltGr+Q ("@") is Q pressed with
  // AltGr, which is ignored as one pressed with Alt; E alone is E. The Menu key asks for the
  // field's menu before its press arrives, and is captured as the Applications key.
  void AltGrIsAltAndTheMenuKeyIsAKey() {
    // This test sends raw events with native codes, so it does not use Perform.
    auto* dialog = new AssemblyKeyDialog(nullptr, {"Assembly Key", "Confirm", "Clear"}, Qt::cyan);
    QPointer<AssemblyKeyDialog> alive(dialog);
    // The dialog is shown, which lets the later check for an open popup mean something.
    dialog->show();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edt_Assembly"));
    // Each event carries a native scan code and keysym as well as the Qt key, and never any
    // modifier flags, so AltGr appears only as its own press.
    const auto send = [edit](QEvent::Type type, int key, quint32 code, quint32 keysym,
                             const QString& text) {
      QKeyEvent event(type, key, Qt::NoModifier, code, keysym, 0, text);
      QCoreApplication::sendEvent(edit, &event);
    };
    // AltGr goes down first and is still down when @ arrives, so @ counts as pressed with AltGr.
    send(QEvent::KeyPress, Qt::Key_AltGr, 108, 0xFE03, {});
    send(QEvent::KeyPress, Qt::Key_At, 24, 0x40, QStringLiteral("@"));
    send(QEvent::KeyRelease, Qt::Key_At, 24, 0x40, QStringLiteral("@"));
    send(QEvent::KeyRelease, Qt::Key_AltGr, 108, 0xFE03, {});
    // A key pressed under AltGr adds nothing, in the same way as a key pressed under Alt.
    QCOMPARE(dialog->CombinationText(), QString());
    // After AltGr is released, E is taken as a plain key.
    send(QEvent::KeyPress, Qt::Key_E, 26, 0x65, QStringLiteral("e"));
    QCOMPARE(dialog->CombinationText(), QStringLiteral("E"));

    // The context-menu request comes from the keyboard, as the Menu key sends it, and arrives
    // before that key's press.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, edit->rect().center(),
                           edit->mapToGlobal(edit->rect().center()));
    QCoreApplication::sendEvent(edit, &menu);
    // No popup may open; the field keeps the request for itself.
    QVERIFY(!QApplication::activePopupWidget());
    send(QEvent::KeyPress, Qt::Key_Menu, 135, 0xFF67, {});
    // The Menu key is added after E under the name Applications.
    QCOMPARE(dialog->CombinationText(), QStringLiteral("E+Applications"));
    QSignalSpy confirmed(dialog, &AssemblyKeyDialog::Confirmed);
    dialog->findChild<QPushButton*>(QStringLiteral("IB_Confirm"))->click();
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(confirmed.at(0).at(1).toString(), QStringLiteral("02000865"));
    QTRY_VERIFY(alive.isNull());
  }

  // Btn_Lang3_1 switches the window to language 3, which the caption checks below compare against.
  void OpensInTheLanguageOnShowAndConfirmGoesToTheSelectedButton() {
    WindowBench bench;
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Lang3_1"));
    // View 1 is the key page, so the cast gives access to OpenDialog.
    auto& keyPage = static_cast<KeyPageView&>(bench.window->View(1));

    bench.Click(QStringLiteral("Key4"));
    bench.Click(QStringLiteral("Key_Assembly"));
    // Choosing the assembly item for Key4 opens the dialog, and OpenDialog returns it.
    AssemblyKeyDialog* dialog = keyPage.OpenDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The dialog is not modal, which leaves the page usable while it is open.
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lbl_Assembly"))->text(),
             WindowBench::Text(3, "Str500"));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("IB_Confirm"))->text(),
             WindowBench::Text(3, "Str501"));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("IB_Cancel"))->text(),
             WindowBench::Text(3, "Str502"));
    const QRect window = bench.window->geometry();
    // The dialog opens 223 pixels right of and 250 pixels below the window's top-left corner.
    QCOMPARE(dialog->pos(), QPoint(window.x() + 223, window.y() + 250));
    // Opening the dialog sends no report.
    QVERIFY(bench.Reports().empty());

    // The page stays usable: another label chosen meanwhile takes the result.
    bench.Click(QStringLiteral("Key6"));
    // Key6 is chosen after the dialog opened, so the result belongs to Key6 and not to Key4.
    for (const char* step : {"+Ctrl", "A", "B"}) Perform(*dialog, QString::fromLatin1(step));
    dialog->findChild<QPushButton*>(QStringLiteral("IB_Confirm"))->click();
    QCOMPARE(bench.CaptionOf(QStringLiteral("Key6")), QStringLiteral("Ctrl+A+B"));
    // A second connected bench acts as the command line, applying the same combination straight
    // through the keys API.
    WindowBench cli;
    cli.Connect();
    corvid::session::Session& session = cli.window->Session();
    // The page state is built from the main layer's captions, as the window builds it.
    const corvid::keys::KeyPageState page{
        keys::kMainLayer, keys::LayerCaptions(session.DataBuf(), keys::kMainLayer,
                                              keys::CaptionContextOf(session, nullptr))};
    QVERIFY(
        keys::IsStored(keys::ApplyAssemblyKey(session, page, 6, "Ctrl+A+B", "02010405").result));
    // Both paths must send the same reports.
    QCOMPARE(bench.Reports(), cli.Reports());
  }

  // Key1 is the only left button, so the assembly item yields no dialog.
  void TheOnlyLeftButtonOpensNoDialog() {
    WindowBench bench;
    bench.Connect();
    auto& keyPage = static_cast<KeyPageView&>(bench.window->View(1));
    bench.Click(QStringLiteral("Key1"));
    bench.Click(QStringLiteral("Key_Assembly"));
    QVERIFY(!keyPage.OpenDialog());
  }
};

// QTEST_MAIN supplies the QApplication that the widgets need.
QTEST_MAIN(AssemblyKeyDialogTest)
#include "assembly_key_dialog_test.moc"
