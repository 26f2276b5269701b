// SPDX-License-Identifier: MIT
#include "app/pages/pages.h"

namespace corvid::app {

QString FromUtf8(std::string_view text) {
  // The length is passed explicitly, so the string_view does not need a terminating null.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const std::array<BorderButtonKind, 15>& BorderButtons() {
  using T = SkinButton::Type;
  // The static table is built once and shared by every page's border. Its order is the order in
  // which BuildBorder creates the buttons. The Web entry has an empty text key.
  static const std::array<BorderButtonKind, 15> buttons{{{"Reset", "Str002", T::kA},
                                                         {"Exit", "Str003", T::kA},
                                                         {"Main", "Str004", T::kB},
                                                         {"Switch", "Str005", T::kB},
                                                         {"Fixed", "Str006", T::kB},
                                                         {"Adv", "Str007", T::kB},
                                                         {"Breath", "Str008", T::kB},
                                                         {"Macro", "Str014", T::kB},
                                                         {"Update", "Str015", T::kB},
                                                         {"Save", "Str009", T::kB},
                                                         {"Load", "Str010", T::kB},
                                                         {"Lang1", "Str011", T::kD},
                                                         {"Lang2", "Str012", T::kD},
                                                         {"Lang3", "Str013", T::kD},
                                                         {"Web", "", T::kWeb}}};
  return buttons;
}

void BuildBorder(ControlFactory& factory, QWidget* page, int n) {
  for (const BorderButtonKind& kind : BorderButtons()) {
    // Names carry the page number, so page 3 gets "Img_Main_3" and "Btn_Main_3". This gives each
    // border copy its own controls.
    const QString picture = QStringLiteral("Img_%1_%2").arg(kind.name).arg(n);
    const QString label = QStringLiteral("Btn_%1_%2").arg(kind.name).arg(n);
    // The first picture depends on the button type: "BtnS_01" for kA, "WebS_01" for kWeb and
    // "SetS_01" for the others.
    QString first = QStringLiteral("SetS_01");
    if (kind.type == SkinButton::Type::kA) first = QStringLiteral("BtnS_01");
    if (kind.type == SkinButton::Type::kWeb) first = QStringLiteral("WebS_01");
    factory.Picture(page, picture, first);
    SkinButton* button = factory.Button(page, kind.type, label);
    // The button takes the size of the picture just created. This relies on the factory's index
    // finding that picture by name, since the result of Find is used unchecked.
    button->resize(factory.Index().Find(picture)->size());
    // Only the Web button gets a fixed caption. Its text key in the table is empty.
    if (kind.type == SkinButton::Type::kWeb) button->SetCaption(QStringLiteral("Web"));
  }
}

}  // namespace corvid::app
