// SPDX-License-Identifier: MIT
#include "app/pages/pages.h"

namespace corvid::app {
namespace {

// A bar of clickable segments, the first one filled; `accessible` names segment i for a screen
// reader.
void BuildBar(ControlFactory& factory, QWidget* page, const QString& prefix, int count,
              const QString& emptyPicture, const QString& filledPicture,
              const std::function<QString(int)>& accessible) {
  // Segments are numbered from 1, so a prefix of "Img_AIMDPI_" with a count of 12 yields
  // "Img_AIMDPI_1" to "Img_AIMDPI_12". These are the names the Advanced page view later looks up
  // to connect clicks and repaint the bar.
  for (int i = 1; i <= count; ++i) {
    // Only segment 1 starts filled. The page view repaints the bar from the mouse's state, so this
    // is just the look before any state is shown.
    SkinPicture* segment =
        factory.Picture(page, prefix + QString::number(i), i == 1 ? filledPicture : emptyPicture,
                        SkinPicture::Role::kClickable);
    segment->setAccessibleName(accessible(i));
  }
}

}  // namespace

void BuildAdvancedPage(ControlFactory& factory, QWidget* page) {
  // An empty skin name makes ControlFactory::Picture set no picture, so the background starts with
  // nothing painted.
  factory.Picture(page, QStringLiteral("Img_P2"), {}, SkinPicture::Role::kBackground);

  // Each DPI level gets the same controls: a colour frame, a swatch, a colour button, three hidden
  // channel edits, a current-level marker, a level caption, a value caption and a 12-segment bar.
  // All of them are named with the level number n.
  for (int n = 1; n <= 8; ++n) {
    factory.Picture(page, QStringLiteral("Img_DPI%1Col").arg(n), QStringLiteral("Col_F"));
    factory.Swatch(page, QStringLiteral("cs_DPI%1Col").arg(n));
    SkinButton* colour =
        factory.Button(page, SkinButton::Type::kPlain, QStringLiteral("lbl_DPI%1Col").arg(n));
    colour->setAccessibleName(QStringLiteral("DPI level %1 colour").arg(n));
    for (const char* channel : {"R", "G", "B"}) {
      // The R, G and B edits stay hidden. The page view writes the level's stored channel values
      // into them as text.
      factory.Edit(page, QStringLiteral("edt_DPI%1Col%2").arg(n).arg(channel), {30, 18})->hide();
    }
    SkinPicture* marker = factory.Picture(page, QStringLiteral("Img_DPI%1").arg(n),
                                          QStringLiteral("CbS_D"), SkinPicture::Role::kClickable);
    marker->setAccessibleName(QStringLiteral("DPI level %1 current").arg(n));
    SkinButton* level =
        factory.Button(page, SkinButton::Type::kPlain, QStringLiteral("lbl_DPI%1").arg(n));
    level->SetCaption(QStringLiteral("DPI %1").arg(n));
    level->resize(52, 18);
    // Empty until the page shows the level's step.
    factory.Caption(page, QStringLiteral("lbl_DPI%1Value").arg(n));
    // For level 3 this builds "Img_DPI3_1" to "Img_DPI3_12", with "Bar2_E" filled and "Bar2_D"
    // empty.
    BuildBar(factory, page, QStringLiteral("Img_DPI%1_").arg(n), 12, QStringLiteral("Bar2_D"),
             QStringLiteral("Bar2_E"),
             [n](int k) { return QStringLiteral("DPI level %1, step %2").arg(n).arg(k); });
  }
  factory.Caption(page, QStringLiteral("lbl_AIMDPI"), QStringLiteral("AIM"));
  factory.Caption(page, QStringLiteral("lbl_AIMDPIValue"));
  BuildBar(factory, page, QStringLiteral("Img_AIMDPI_"), 12, QStringLiteral("Bar2_D"),
           QStringLiteral("Bar2_E"),
           [](int k) { return QStringLiteral("Aim DPI, step %1").arg(k); });

  // Option r shows kRates[r - 1]. For example, "lbl_Rep3" reads 500 Hz.
  static constexpr std::array<int, 4> kRates{125, 250, 500, 1000};
  for (int r = 1; r <= 4; ++r) {
    factory.Picture(page, QStringLiteral("Img_Rep%1").arg(r), QStringLiteral("RdS_D"));
    SkinButton* rate =
        factory.Button(page, SkinButton::Type::kPlain, QStringLiteral("lbl_Rep%1").arg(r));
    rate->SetCaption(QStringLiteral("      %1 Hz").arg(kRates[r - 1]));
    rate->setAccessibleName(QStringLiteral("Report rate %1 Hz").arg(kRates[r - 1]));
    rate->resize(86, 20);
  }

  // Fire keys 1 to 3 each get a repeat edit, a delay edit and a continuous check picture with a
  // button over it.
  for (int i = 1; i <= 3; ++i) {
    QLineEdit* repeat = factory.Edit(page, QStringLiteral("Edt_Repeat%1").arg(i), {40, 20});
    repeat->setAccessibleName(QStringLiteral("Fire key %1 repeat").arg(i));
    QLineEdit* delay = factory.Edit(page, QStringLiteral("Edt_DelayTime%1").arg(i), {40, 20});
    delay->setAccessibleName(QStringLiteral("Fire key %1 delay").arg(i));
    factory.Picture(page, QStringLiteral("Img_Fire%1Continue").arg(i), QStringLiteral("CbS_D"));
    SkinButton* keepOn =
        factory.Button(page, SkinButton::Type::kPlain, QStringLiteral("lbl_Fire%1Continue").arg(i));
    keepOn->setAccessibleName(QStringLiteral("Fire key %1 continuous").arg(i));
    keepOn->resize(20, 18);
  }

  struct PointerBar {
    const char* bar;
    const char* caption;
    const char* words;
  };
  // Each pointer bar has 10 segments. The words are copied into the accessible-name lambda, so
  // every segment's name is built from them after this loop turn ends.
  for (const PointerBar& bar : {PointerBar{"Img_Spd", "lbl_Spd", "Pointer speed"},
                                PointerBar{"Img_DbSpd", "lbl_DbSpd", "Double-click speed"},
                                PointerBar{"Img_ScrSpd", "lbl_ScrSpd", "Wheel scroll lines"}}) {
    const QString words = QString::fromLatin1(bar.words);
    BuildBar(factory, page, QString::fromLatin1(bar.bar), 10, QStringLiteral("Bar1_D"),
             QStringLiteral("Bar1_E"),
             [words](int i) { return QStringLiteral("%1, step %2").arg(words).arg(i); });
    // The numbered captions ("lbl_Spd1" to "lbl_Spd10") show their own number, one per segment.
    for (int i = 1; i <= 10; ++i) {
      factory.Caption(page, QString::fromLatin1(bar.caption) + QString::number(i),
                      QString::number(i));
    }
  }
}

}  // namespace corvid::app
