// SPDX-License-Identifier: MIT
// The layout sections of the three languages applied to the window.

#include <QLabel>
#include <QtTest>

#include "app/skin/layout_applier.h"
#include "app/window_placement.h"
#include "shell/layout_file.h"
#include "window_bench.h"

using corvid::app::ApplyLayoutSection;
using corvid::app::KeySlotOfPosition;
using corvid::app::LayoutStyle;
using corvid::app::SkinPicture;
using corvid::app::testing::WindowBench;

namespace {

// Controls of one pair (picture and label, or frame, swatch and click label) share the name
// after their prefix; they lie on each other by design.
QString PairName(const QString& name) {
  // The first matching prefix is cut, so "Img_Adv_2" and "Btn_Adv_2" both give "Adv_2". Both
  // "edt_" and "Edt_" are listed because the match is case-sensitive.
  for (const char* prefix : {"Img_", "Btn_", "lbl_", "cs_", "edt_", "Edt_", "LED_", "IB_"}) {
    if (name.startsWith(QLatin1String(prefix))) return name.mid(static_cast<int>(strlen(prefix)));
  }
  // A name with no listed prefix is returned whole and pairs only with a control of the same name.
  return name;
}

// Leaves out controls that cover others by design, so the overlap check sees only controls meant
// to sit apart.
bool IsPlaced(const QWidget* control) {
  const auto* picture = qobject_cast<const SkinPicture*>(control);
  // Background pictures lie under everything else on the page and would overlap every control.
  if (picture && picture->PictureRole() == SkinPicture::Role::kBackground) return false;
  const QString name = control->objectName();
  // Covers, groups and menus lie over other controls on purpose.
  return name != QLatin1String("Disable") && !name.startsWith("gbPage") &&
         !name.startsWith("Gb_") && !name.startsWith("Pnl_") && name != QLatin1String("LB_Name") &&
         !control->parentWidget()->objectName().startsWith("Pnl_");
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // One row per language, 1 to 3, so each layout section is checked on its own.
  void EverySectionPlacesEveryControlInsideTheWindowWithoutOverlaps_data() {
    QTest::addColumn<int>("language");
    for (int language = 1; language <= 3; ++language) {
      QTest::newRow(qPrintable(QStringLiteral("language %1").arg(language))) << language;
    }
  }
  void EverySectionPlacesEveryControlInsideTheWindowWithoutOverlaps() {
    QFETCH(int, language);
    WindowBench bench;
    // The language button applies that language's layout section to the whole window.
    bench.window->LanguageButtonClick(language);
    QCOMPARE(bench.window->LayoutError(), QString());
    // The window area is 800 by 600 at the page's origin, and every placed control must fit inside
    // it.
    const QRect window(0, 0, 800, 600);
    for (int box = 1; box <= 5; ++box) {
      // Each of the five page boxes is checked separately; controls only need to avoid the others
      // on their own page.
      QWidget* page = bench.window->PageBox(box);
      // What a page shows: its own controls and the border, as they would be seen.
      std::vector<std::pair<QString, QRect>> shown;
      for (QWidget* control : bench.window->Controls().All()) {
        // Only placed controls inside this page count. isVisibleTo works relative to the page even
        // though the window is never shown.
        if (!page->isAncestorOf(control) || !IsPlaced(control) || !control->isVisibleTo(page)) {
          continue;
        }
        // A label with no text shows nothing, so it cannot be seen to overlap.
        if (qobject_cast<QLabel*>(control) && qobject_cast<QLabel*>(control)->text().isEmpty()) {
          continue;
        }
        // The control's rectangle is mapped into page coordinates, so nested controls are checked
        // where they appear.
        const QRect area(control->mapTo(page, QPoint(0, 0)), control->size());
        QVERIFY2(window.contains(area), qPrintable(control->objectName() + " lies outside"));
        shown.emplace_back(control->objectName(), area);
      }
      // Each pair of shown controls is compared once, with j always after i.
      for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          // Controls of one pair lie on each other by design, so a shared PairName exempts them.
          if (PairName(shown[i].first) == PairName(shown[j].first)) continue;
          QVERIFY2(!shown[i].second.intersects(shown[j].second),
                   qPrintable(QStringLiteral("%1 overlaps %2 on page %3")
                                  .arg(shown[i].first, shown[j].first)
                                  .arg(box)));
        }
      }
    }
  }

  void TheThirdLanguageButtonIsShownOnlyByItsOwnSection() {
    WindowBench bench;
    // At start the third language's button is hidden.
    QVERIFY(bench.Control("Btn_Lang3_1")->isHidden());
    bench.window->LanguageButtonClick(3);
    for (int n = 1; n <= 5; ++n) {
      // Selecting the third language unhides every copy of its button and of its picture.
      QVERIFY(!bench.Control(QStringLiteral("Btn_Lang3_%1").arg(n))->isHidden());
      QVERIFY(!bench.Control(QStringLiteral("Img_Lang3_%1").arg(n))->isHidden());
    }
  }

  void PageButtonLabelsLeaveTheMarginsOfTheirPicture() {
    WindowBench bench;
    const LayoutStyle& style = bench.window->Style();
    const QWidget* picture = bench.Control("Img_Adv_2");
    const QWidget* label = bench.Control("Btn_Adv_2");
    // The label is inset from its picture by buttonSpaceFront on the left and buttonSpaceBack on
    // the right, sharing its top and height.
    QCOMPARE(label->x(), picture->x() + style.buttonSpaceFront);
    QCOMPARE(label->y(), picture->y());
    QCOMPARE(label->width(), picture->width() - style.buttonSpaceFront - style.buttonSpaceBack);
    QCOMPARE(label->height(), picture->height());
  }

  void DpiBarsRunUpwardsOrToTheRight() {
    WindowBench bench;
    corvid::app::MainWindow& window = *bench.window;
    const QWidget* first = bench.Control("Img_DPI1_1");
    const QWidget* last = bench.Control("Img_DPI1_12");
    // With dpiOrientation 0 the twelve segments stack upward; any other value runs them to the
    // right. Either way segment 12 lies 11 segment sizes from segment 1.
    if (window.Style().dpiOrientation == 0) {
      QCOMPARE(last->x(), first->x());
      QCOMPARE(last->y(), first->y() - 11 * first->height());
    } else {
      QCOMPARE(last->y(), first->y());
      QCOMPARE(last->x(), first->x() + 11 * first->width());
    }
  }

  void KeyPositionsPlaceTheSlotsOfTheLedType() {
    // The slot shown at a position depends on the LED type: position 4 is slot 10 for RGB, 3 for
    // ZK and 0 for NT, and NT's position 12 is slot 4.
    QCOMPARE(KeySlotOfPosition("RGB", 4), 10);
    QCOMPARE(KeySlotOfPosition("ZK", 4), 3);
    QCOMPARE(KeySlotOfPosition("NT", 4), 0);
    QCOMPARE(KeySlotOfPosition("NT", 12), 4);
    // With ZK the fourth position shows slot 3 where RGB shows slot 10.
    WindowBench bench;
    // The built-in ORG layout; the test stops if it cannot be loaded.
    const auto layout = corvid::shell::LoadLayoutResource("ORG");
    QVERIFY(layout.has_value());
    LayoutStyle style;
    QVERIFY(ApplyLayoutSection(*layout, 1, "ZK", true, bench.window->Controls(), style).ok);
    const QPoint fourth(*layout->IntegerValue("org1", "Key4_X"),
                        *layout->IntegerValue("org1", "Key4_Y"));
    // For ZK, slot 3's picture and key both land on position 4's coordinates, read from section
    // org1.
    QCOMPARE(bench.Control("Img_Key3")->pos(), fourth);
    QCOMPARE(bench.Control("Key3")->pos(), fourth);
  }

  void ABadKeyStopsTheApplyThereAndNamesIt() {
    WindowBench bench;
    const auto layout = corvid::shell::LoadLayoutResource("ORG");
    QVERIFY(layout.has_value());
    // The section's last key, Btn_A3_Y, is not a number and follows keys that are valid.
    std::string text =
        "[org1]\nSize_A=9\nColor_A_R=1\nColor_A_G=2\nColor_A_B=3\nBtn_A3_Enable=1\n"
        "Btn_A3_X=600\nBtn_A3_Y=x\n";
    const corvid::shell::LayoutFile broken = corvid::shell::ParseLayoutFile(text).file;
    // The position is read before the apply so it can be shown unchanged afterwards.
    const QPoint before = bench.Control("Img_Reset_1")->pos();
    LayoutStyle style;
    const auto applied =
        ApplyLayoutSection(broken, 1, "RGB", true, bench.window->Controls(), style);
    // The apply reports failure and names the key it stopped at.
    QVERIFY(!applied.ok);
    QCOMPARE(applied.badKey, QStringLiteral("Btn_A3_Y"));
    // Img_Reset_1 keeps the place it had before. Meanwhile the next check shows that Size_A, read
    // before the bad key, already set the font of Btn_Reset_1.
    QCOMPARE(bench.Control("Img_Reset_1")->pos(), before);
    QCOMPARE(bench.Control<corvid::app::SkinButton>("Btn_Reset_1")->font().pointSize(), 9);
  }

  // The window goes inside what the panels leave of the screen, whatever its size.
  void TheWindowIsPlacedInsideTheFreeAreaOfAnyScreen_data() {
    // Each row gives a screen's free area and where the top-left corner of an 800 by 600 window
    // must land.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    // Centred: x = (1920 - 800) / 2 = 560, y = 32 + (1048 - 600) / 2 = 256.
    QTest::newRow("roomy, panel on top") << QRect(0, 32, 1920, 1048) << QPoint(560, 256);
    // The screen's own offset is kept: x = 1920 + (1024 - 800) / 2 = 2032, y = (768 - 600) / 2 =
    // 84.
    QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QPoint(2032, 84);
    QTest::newRow("exact fit") << QRect(0, 0, 800, 600) << QPoint(0, 0);
    // An area smaller than the window puts the window at the area's top-left corner, (0, 24),
    // never at a negative offset.
    QTest::newRow("640 x 480 with a panel") << QRect(0, 24, 640, 456) << QPoint(0, 24);
    // Only the short axis is pinned: x centres to 100 + (1280 - 800) / 2 = 340, while y stays at
    // the top, 0.
    QTest::newRow("wide but short") << QRect(100, 0, 1280, 500) << QPoint(340, 0);
  }
  void TheWindowIsPlacedInsideTheFreeAreaOfAnyScreen() {
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(corvid::app::PlaceInside(available, QSize(800, 600)), expected);
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
