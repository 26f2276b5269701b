// SPDX-License-Identifier: MIT
// Reset asks first, and the keyboard focus never falls onto it (or Exit) when the control that had
// it goes away; a focus moved by the tool itself shows no keyboard ring.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QtTest>

#include "macros/step_codec.h"
#include "window_bench.h"

using corvid::app::SkinButton;
using corvid::app::testing::BenchOptions;
using corvid::app::testing::WindowBench;
using corvid::device::MemoryLayout;

namespace {

bool ResetWasWritten(const WindowBench& bench) {
  for (const std::string& line : bench.Reports()) {
    if (line.starts_with("set 40 05 00 00")) return true;  // the parameter section from byte 0
  }
  return false;
}

QString FocusName(const WindowBench& bench) {
  const QWidget* focus = bench.window->focusWidget();
  return focus ? focus->objectName() : QString();
}

// The controls of the window that draw the keyboard's focus ring now.
QStringList Rings(const WindowBench& bench) {
  QStringList rings;
  for (const SkinButton* button : bench.window->findChildren<SkinButton*>()) {
    if (button->ShowsFocusRing()) rings << button->objectName();
  }
  return rings;
}

void ShowWindow(WindowBench& bench) {
  bench.window->show();
  QVERIFY(QTest::qWaitForWindowActive(bench.window.get()));
}

}  // namespace

class ResetAndFocusTest : public QObject {
  Q_OBJECT

 private slots:
  void ResetAsksFirstAndNoKeepsTheMouse() {
    WindowBench bench;
    bench.Connect();
    bench.Click(QStringLiteral("Key2"));  // a menu is open
    bench.dialogs.answer = false;
    bench.Click(QStringLiteral("Btn_Reset_2"));
    QCOMPARE(bench.dialogs.questions, QStringList{WindowBench::Text(1, "ResetQuestion")});
    QVERIFY(bench.Reports().empty());
    QVERIFY(bench.Control("Pnl_Main")->isHidden());

    bench.dialogs.answer = true;
    bench.Click(QStringLiteral("Btn_Reset_2"));
    QCOMPARE(bench.dialogs.questions.size(), 2);
    QVERIFY(ResetWasWritten(bench));
    QVERIFY(bench.dialogs.messages.isEmpty());
  }

  // The question and the choosers are windows of their own; they wear the skin's dark look too.
  void QuestionsAndChoosersAreDarkLikeTheSkin() {
    WindowBench bench;
    const QColor skin = bench.window->palette().color(QPalette::Window);
    QVERIFY(skin.lightness() < 64);
    QMessageBox question(bench.window.get());
    QFileDialog chooser(bench.window.get());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    for (const QWidget* box : {static_cast<QWidget*>(&question), static_cast<QWidget*>(&chooser)}) {
      QCOMPARE(box->palette().color(QPalette::Window), skin);
      QCOMPARE(box->palette().color(QPalette::Base), bench.window->palette().color(QPalette::Base));
      QVERIFY(box->palette().color(QPalette::Text).lightness() > 160);
    }
  }

  void ResetAsksNothingOfAMouseItCannotReset() {
    WindowBench none;
    none.Click(QStringLiteral("Btn_Reset_1"));
    QCOMPARE(none.dialogs.messages, QStringList{WindowBench::Text(1, "Str022")});

    // A mouse of the other macro storage: the defaults of this build would scramble it.
    WindowBench other(BenchOptions{MemoryLayout::LayoutFlashFlash, false, 1});
    other.Connect();
    other.dialogs.messages.clear();
    other.Click(QStringLiteral("Btn_Reset_1"));
    QCOMPARE(other.dialogs.messages, QStringList{WindowBench::Text(1, "Str102")});
    QVERIFY(other.Reports().empty());
    QVERIFY(none.dialogs.questions.isEmpty() && other.dialogs.questions.isEmpty());
  }

  void TheFocusOfAClosedInsertBoxNeverFallsOntoReset() {
    WindowBench bench;
    bench.Connect();
    ShowWindow(bench);
    corvid::macros::PcMacroLibrary& library = *bench.window->Session().PcLibrary();
    QVERIFY(library.NewMacro("Steps").ok());
    QVERIFY(library.SetMacroBody(0, corvid::macros::MemoToMacro({"10", "0 50"}).body).ok());
    bench.window->RefreshPages();
    bench.Control<QListWidget>("LB_PCMacroName")->setCurrentRow(0);
    bench.Control<QListWidget>("LB_macro")->setCurrentRow(0);
    for (const char* close : {"Btn_Cancel", "Btn_OK"}) {
      bench.Click(QStringLiteral("Btn_Macro_1"));
      bench.Click(QStringLiteral("Btn_Insert"));
      QVERIFY(!bench.Control("Gb_Insert")->isHidden());
      // The keyboard is in the box, on its last button, when the box closes.
      bench.Control(QString::fromLatin1(close))->setFocus(Qt::TabFocusReason);
      QTest::keyClick(bench.window->focusWidget(), Qt::Key_Space);
      QVERIFY(bench.Control("Gb_Insert")->isHidden());
      QVERIFY2(!FocusName(bench).startsWith(QLatin1String("Btn_Reset_")), qPrintable(close));
      QVERIFY2(!FocusName(bench).startsWith(QLatin1String("Btn_Exit_")), qPrintable(close));
      QCOMPARE(Rings(bench), QStringList());
      // The next Space goes where the focus is, and resets nothing.
      bench.dialogs.answer = false;
      if (QWidget* focus = bench.window->focusWidget()) QTest::keyClick(focus, Qt::Key_Space);
      QVERIFY(bench.dialogs.questions.isEmpty());
      QVERIFY(!ResetWasWritten(bench));
    }
  }

  void OnlyTheKeyboardDrawsTheFocusRing() {
    WindowBench bench;
    bench.Connect();
    ShowWindow(bench);
    // With the pointer: a label opens its menu, pointing at a category opens its panel, a click
    // on the page background closes them all.
    bench.Click(QStringLiteral("Key3"));
    bench.Enter(QStringLiteral("Key_Standard"));
    QVERIFY(!bench.Control("Pnl_MseKey")->isHidden());
    QTest::mouseClick(bench.Control("Img_P1"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(bench.Control("Pnl_Main")->isHidden());
    QCOMPARE(Rings(bench), QStringList());
    // A function chosen with the pointer.
    bench.Click(QStringLiteral("Key3"));
    bench.Enter(QStringLiteral("Key_Standard"));
    bench.Click(QStringLiteral("Key_Middle"));
    QCOMPARE(Rings(bench), QStringList());

    // Tab is the keyboard: the ring shows where it went.
    bench.Control("Key3")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(bench.window->focusWidget(), Qt::Key_Tab);
    QCOMPARE(Rings(bench).size(), 1);
  }
};

QTEST_MAIN(ResetAndFocusTest)
#include "reset_and_focus_test.moc"
