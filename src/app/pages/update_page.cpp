// SPDX-License-Identifier: MIT
#include "app/pages/pages.h"

namespace corvid::app {

void BuildUpdatePage(ControlFactory& factory, QWidget* page) {
  factory.Picture(page, QStringLiteral("Img_P5"), {}, SkinPicture::Role::kBackground);
  factory.Caption(page, QStringLiteral("lbl_BINPath"));
  // Plain text format makes the label show the file path literally rather than reading it as rich
  // text.
  QLabel* path = factory.Caption(page, QStringLiteral("lbl_LoadBIN"));
  path->setTextFormat(Qt::PlainText);
  for (const char* name : {"LoadBIN", "Program"}) {
    const QString picture = QStringLiteral("Img_%1").arg(name);
    factory.Picture(page, picture, QStringLiteral("KeyS_01"));
    SkinButton* button =
        factory.Button(page, SkinButton::Type::kE, QStringLiteral("Btn_%1").arg(name));
    // Each button is sized to the picture made just before it, so the whole picture acts as the
    // button.
    button->resize(factory.Index().Find(picture)->size());
  }
}

// A control that is absent is skipped. The path caption is resized to fit its new text.
void ApplyUpdatePageTexts(const ControlIndex& controls, const shell::LanguageFile& texts) {
  if (auto* label = controls.Get<QLabel>(QStringLiteral("lbl_BINPath"))) {
    label->setText(FromUtf8(texts.Text("Str442")));
    label->adjustSize();
  }
  if (auto* button = controls.Get<SkinButton>(QStringLiteral("Btn_LoadBIN"))) {
    button->SetCaption(FromUtf8(texts.Text("Str440")));
  }
  if (auto* button = controls.Get<SkinButton>(QStringLiteral("Btn_Program"))) {
    button->SetCaption(FromUtf8(texts.Text("Str441")));
  }
}

}  // namespace corvid::app
