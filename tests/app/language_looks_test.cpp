// SPDX-License-Identifier: MIT
// The language switch and the looks of the skinned buttons.

#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "app/skin/skin.h"
#include "keys/key_layers.h"
#include "window_bench.h"

using corvid::app::Page;
using corvid::app::testing::WindowBench;

class LanguageLooksTest : public QObject {
  Q_OBJECT

 private slots:
  // A key caption that is no language text is stored before the switch, so the switch can be seen
  // to translate Key1 while leaving Key2 as it is.
  void ASwitchRelabelsTheWindowAndTranslatesOnlyLanguageCaptions() {
    WindowBench bench;
    bench.Connect();
    // Slot 2 carries a caption of no language (a key combination), slot 1 the left button.
    corvid::session::Session& session = bench.window->Session();
    // The page state is read from the session's data buffer, with captions that know the macros.
    // ApplyAssemblyKey writes slot 2 against it, and its result must count as stored for the later
    // caption checks to mean anything.
    corvid::keys::KeyPageState page = corvid::keys::KeyPageStateOf(
        session.DataBuf(), corvid::keys::CaptionContextOf(session, &session.Macros()));
    QVERIFY(corvid::keys::IsStored(
        corvid::keys::ApplyAssemblyKey(session, page, 2, "Ctrl+Alt+A", "02050400").result));
    // The window shows the new key only after its pages are refreshed. Before that, Key2 would
    // still carry its old caption.
    bench.window->RefreshPages();
    QCOMPARE(bench.CaptionOf("Key1"), WindowBench::Text(1, "Str210"));
    QCOMPARE(bench.CaptionOf("Key2"), QStringLiteral("Ctrl+Alt+A"));

    // Only the third copy is clicked, yet the loop below checks every one of the five copies of
    // each control.
    bench.Click(QStringLiteral("Btn_Lang2_3"));
    QCOMPARE(bench.window->CurrentLanguage(), 2);
    // An empty LayoutError means the language's layout section was applied without stopping at a
    // bad key.
    QCOMPARE(bench.window->LayoutError(), QString());
    // Each control exists once per page box, numbered 1 to 5, so every copy must be relabelled and
    // repictured, not just the one on the visible page.
    for (int n = 1; n <= 5; ++n) {
      QCOMPARE(bench.CaptionOf(QStringLiteral("Btn_Main_%1").arg(n)),
               WindowBench::Text(2, "Str004"));
      QCOMPARE(bench.PictureOf(QStringLiteral("Img_Lang2_%1").arg(n)), QStringLiteral("SetS_02"));
      QCOMPARE(bench.PictureOf(QStringLiteral("Img_Lang1_%1").arg(n)), QStringLiteral("SetS_01"));
      QCOMPARE(bench.PictureOf(QStringLiteral("Img_Base_%1").arg(n)),
               QStringLiteral("L2_BackGround"));
    }
    // Page pictures take the new language's prefix, as with L2_Back1 for page 1.
    QCOMPARE(bench.PictureOf("Img_P1"), QStringLiteral("L2_Back1"));
    QCOMPARE(bench.CaptionOf("Key1"), WindowBench::Text(2, "Str210"));
    QCOMPARE(bench.CaptionOf("Key2"), QStringLiteral("Ctrl+Alt+A"));
    QCOMPARE(bench.CaptionOf("Btn_LoadBIN"), WindowBench::Text(2, "Str440"));
    // Texts inside a combo box follow the language too, checked here on item 9.
    QCOMPARE(bench.Control<QComboBox>("CB_Insert")->itemText(9), WindowBench::Text(2, "Str457"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), WindowBench::Text(2, "Title"));
    // The messages follow the language.
    bench.Click(QStringLiteral("Btn_Switch_1"));
    // A message raised after the switch must come in language 2, as the last recorded message
    // shows.
    QCOMPARE(bench.dialogs.messages.last(), WindowBench::Text(2, "Str020"));
  }

  // The chosen page and the insert choice are window state that a language switch must carry over
  // unchanged.
  void TheRememberedPageAndInsertChoiceSurviveASwitch() {
    WindowBench bench;
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Macro_1"));
    bench.Control<QComboBox>("CB_Insert")->setCurrentIndex(6);
    // The fourth copy is clicked because page box 4 is the one on show for the macro page, as the
    // next checks confirm.
    bench.Click(QStringLiteral("Btn_Lang2_4"));
    QCOMPARE(bench.window->CurrentPage(), Page::kMacro);
    QCOMPARE(bench.window->VisiblePageBox(), 4);
    // The visible box's picture comes from the language-2 set after the switch.
    QCOMPARE(bench.PictureOf("Img_P4"), QStringLiteral("L2_Back4"));
    QCOMPARE(bench.Control<QComboBox>("CB_Insert")->currentIndex(), 6);
  }

  // The pictures on show at start are decoded on a thread of their own while the window is made.
  void APictureDecodedAheadIsThePictureDecodedWhenAskedFor() {
    corvid::app::Skin ahead;
    // The ahead list mixes letter case and includes a name with no picture; neither may spoil the
    // decode of the others.
    ahead.DecodeAhead({QStringLiteral("l2_background"), QStringLiteral("NoSuchPicture"),
                       QStringLiteral("L2_Back1")});
    const corvid::app::Skin onDemand;
    for (const char* name : {"L2_BackGround", "L2_Back1"}) {
      const QImage decoded = ahead.Picture(QString::fromLatin1(name)).toImage();
      QVERIFY(!decoded.isNull());
      // A picture fetched after the ahead decode must equal a fresh decode by a second Skin, even
      // though the background was listed in a different letter case.
      QCOMPARE(decoded, onDemand.Picture(QString::fromLatin1(name)).toImage());
    }
    // A name with no picture yields a null pixmap rather than an error, even though it was in the
    // ahead list.
    QVERIFY(ahead.Picture(QStringLiteral("NoSuchPicture")).isNull());
  }

  void ButtonsChangeTheirPictureByType() {
    WindowBench bench;
    bench.Connect();
    // Makes the Adv page current. That decides whether leaving its button returns the selected
    // look or the plain one.
    bench.Click(QStringLiteral("Btn_Adv_1"));
    // Type B: hovered shows SetS_03; leaving the current page's button puts back the selected look.
    bench.Enter(QStringLiteral("Btn_Adv_2"));
    QCOMPARE(bench.PictureOf("Img_Adv_2"), QStringLiteral("SetS_03"));
    bench.Leave(QStringLiteral("Btn_Adv_2"));
    QCOMPARE(bench.PictureOf("Img_Adv_2"), QStringLiteral("SetS_02"));
    bench.Enter(QStringLiteral("Btn_Save_2"));
    bench.Leave(QStringLiteral("Btn_Save_2"));
    // Save is not the current page, so leaving its button returns the plain SetS_01.
    QCOMPARE(bench.PictureOf("Img_Save_2"), QStringLiteral("SetS_01"));
    // Type A changes all five copies.
    bench.Enter(QStringLiteral("Btn_Exit_3"));
    for (int n = 1; n <= 5; ++n) {
      // Hovering one copy of a type A button sets the hover picture on all five of its copies.
      QCOMPARE(bench.PictureOf(QStringLiteral("Img_Exit_%1").arg(n)), QStringLiteral("BtnS_02"));
    }
    bench.Leave(QStringLiteral("Btn_Exit_3"));
    // Leaving puts the plain look back on the copies, checked here on the fifth.
    QCOMPARE(bench.PictureOf("Img_Exit_5"), QStringLiteral("BtnS_01"));
    // Type C and E.
    bench.Enter(QStringLiteral("Key5"));
    QCOMPARE(bench.PictureOf("Img_Key5"), QStringLiteral("KeyS_02"));
    bench.Leave(QStringLiteral("Key5"));
    QCOMPARE(bench.PictureOf("Img_Key5"), QStringLiteral("KeyS_01"));
    bench.Enter(QStringLiteral("Btn_Program"));
    // Btn_Program takes the same hover picture as the keys.
    QCOMPARE(bench.PictureOf("Img_Program"), QStringLiteral("KeyS_02"));
    // Type D: leaving a language button selects the current language's pictures again.
    bench.Enter(QStringLiteral("Btn_Lang1_1"));
    QCOMPARE(bench.PictureOf("Img_Lang1_1"), QStringLiteral("SetS_03"));
    bench.Leave(QStringLiteral("Btn_Lang1_1"));
    // No switch has happened, so the first language is current and its button falls back to
    // SetS_02. Compare Img_Lang2 after the switch in the first test.
    QCOMPARE(bench.PictureOf("Img_Lang1_1"), QStringLiteral("SetS_02"));
    // Reset shows its pressed look.
    bench.Click(QStringLiteral("Btn_Reset_2"));
    // The pressed look reaches other copies: clicking copy 2 of Reset shows BtnS_03 on copy 4.
    QCOMPARE(bench.PictureOf("Img_Reset_4"), QStringLiteral("BtnS_03"));
  }

  void AHoveredCaptionRunsAsAMarqueeAndComesBack() {
    WindowBench bench;
    bench.Enter(QStringLiteral("Btn_Main_1"));
    // The marquee moves only on LabelRunTimer ticks, called directly here so the test waits on no
    // real timer.
    for (int tick = 0; tick < 3; ++tick) bench.window->LabelRunTimer();
    auto* label = bench.Control<corvid::app::SkinButton>("Btn_Main_1");
    // Three ticks move three characters to the end behind a four-space gap: "Main Control" becomes
    // "n Control" + "    " + "Mai".
    QCOMPARE(label->ShownText(), QStringLiteral("n Control    Mai"));
    // Caption keeps the full text; only the shown text runs.
    QCOMPARE(label->Caption(), QStringLiteral("Main Control"));
    bench.Leave(QStringLiteral("Btn_Main_1"));
    // Leaving stops the marquee and puts the whole caption back.
    QCOMPARE(label->ShownText(), QStringLiteral("Main Control"));
  }

  void AMarqueeUnderThePointerGoesOnInTheNewLanguage() {
    WindowBench bench;
    bench.Enter(QStringLiteral("Btn_Lang2_1"));
    // One tick passes in the old language before the click.
    bench.window->LabelRunTimer();
    bench.Click(QStringLiteral("Btn_Lang2_1"));
    bench.window->LabelRunTimer();
    const QString russian = WindowBench::Text(2, "Str012");
    // The expected text is the new caption rotated by one character, the single tick after the
    // click, with the same four-space gap.
    QCOMPARE(bench.Control<corvid::app::SkinButton>("Btn_Lang2_1")->ShownText(),
             russian.mid(1) + QStringLiteral("    ") + russian.at(0));
  }
};

QTEST_MAIN(LanguageLooksTest)
#include "language_looks_test.moc"
