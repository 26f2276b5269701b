// SPDX-License-Identifier: MIT
#include <QFontMetrics>
#include <QMenu>
#include <algorithm>

#include "app/pages/pages.h"
#include "session/macro_result_text.h"

namespace corvid::app {
namespace {

namespace words = session::macro_text;

// The text buttons of the macro page, each with its caption key, the list it acts on, and its
// place: the PC library's and the mouse's commands in their two groups of the action area, beside
// the group headings the artwork draws; the steps' under their list.
struct TextButton {
  const char* name;
  const char* key;
  std::string_view list;
  QRect place;
};

constexpr int kColumn1 = 584;
constexpr int kColumn2 = 683;
constexpr int kActionWidth = 95;
constexpr int kActionHeight = 22;
constexpr int kLibraryRow = 110;  // then every 26 pixels
constexpr int kMouseRow = 230;
constexpr int kStepRow = 505;

constexpr QRect Action(int column, int y) { return {column, y, kActionWidth, kActionHeight}; }
constexpr QRect LibraryAction(int index) {
  return Action(index % 2 == 0 ? kColumn1 : kColumn2, kLibraryRow + (index / 2) * 26);
}

constexpr std::array<TextButton, 12> kTextButtons{{
    {"Btn_NewMacro", "Str432", words::kListLibrary, LibraryAction(0)},
    {"Btn_NewName", "Str402", words::kListLibrary, LibraryAction(1)},
    {"Btn_DelPCMacro", "Str433", words::kListLibrary, LibraryAction(2)},
    {"Btn_AddMacro", "Str434", words::kListLibrary, LibraryAction(3)},
    {"Btn_ImportOne", "Str406", words::kListLibrary, LibraryAction(4)},
    {"Btn_ExportOne", "Str404", words::kListLibrary, LibraryAction(5)},
    {"Btn_Import", "Str407", words::kListLibrary, LibraryAction(6)},
    {"Btn_Export", "Str405", words::kListLibrary, LibraryAction(7)},
    {"Btn_DelMacro", "Str433", words::kListMouse, Action(kColumn1, kMouseRow)},
    {"Btn_DevExport", "Str405", words::kListMouse, Action(kColumn2, kMouseRow)},
    {"Btn_Del", "Str408", words::kListSteps, {385, kStepRow, 92, 24}},
    {"Btn_Insert", "Str409", words::kListSteps, {479, kStepRow, 92, 24}},
}};

// The label of a field of the insert box ends just left of its field, on two lines where one
// is too short for it.
void PlaceFieldLabel(QLabel* label, const QWidget* field) {
  const int left = 6;
  const int width = std::max(field->x() - 6 - left, 20);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int height = std::max(label->heightForWidth(width), field->height());
  label->setGeometry(left, field->y() + field->height() / 2 - height / 2, width, height);
}

// A caption longer than its button takes a smaller font rather than losing its ends.
void FitCaption(SkinButton* button) {
  QFont font = button->font();
  while (font.pointSizeF() > 7 &&
         QFontMetrics(font).horizontalAdvance(button->Caption()) > button->width() - 6) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  button->setFont(font);
}

constexpr std::array<const char*, 10> kInsertItemKeys{"Str410", "Str411", "Str412", "Str413",
                                                      "Str450", "Str451", "Str452", "Str453",
                                                      "Str456", "Str457"};

void BuildDelayRows(ControlFactory& factory, QWidget* group,
                    const std::array<const char*, 3>& rows) {
  for (const char* row : rows) {
    factory.Picture(group, QStringLiteral("LED_%1").arg(row), QStringLiteral("RdS_D"));
    SkinButton* label =
        factory.Button(group, SkinButton::Type::kPlain, QStringLiteral("IB_%1").arg(row));
    // As wide as the group allows: the Russian captions are long.
    label->resize(group->width() - 16, 20);
  }
}

}  // namespace

void BuildMacroPage(ControlFactory& factory, QWidget* page) {
  factory.Picture(page, QStringLiteral("Img_P4"), {}, SkinPicture::Role::kBackground);
  factory.List(page, QStringLiteral("LB_PCMacroName"), {150, 246});
  factory.List(page, QStringLiteral("LB_MacroName"), {150, 204});
  // The step list leaves room below it for its own commands.
  factory.List(page, QStringLiteral("LB_macro"), {186, 406});
  // No layout key places the text buttons.
  for (const TextButton& kind : kTextButtons) {
    factory.Button(page, SkinButton::Type::kH, kind.name)->setGeometry(kind.place);
  }
  factory.Picture(page, QStringLiteral("Img_Start"), QStringLiteral("MacroS_01"));
  SkinButton* start = factory.Button(page, SkinButton::Type::kStart, QStringLiteral("Btn_Start"));
  start->resize(factory.Index().Find(QStringLiteral("Img_Start"))->size());

  QWidget* delay = factory.Group(page, QStringLiteral("Gb_Delay"), {584, 274, 194, 304});
  BuildDelayRows(factory, delay, {"RecDelay", "DelayTime", "NoDelay"});
  QLineEdit* delayEdit = factory.Edit(delay, QStringLiteral("Edt_Delay"), {50, 20});
  delayEdit->setText(QStringLiteral("50"));

  factory.Picture(page, QStringLiteral("Img_InsertBase"), QStringLiteral("InsertDelayBase"));
  QWidget* insert = factory.Group(page, QStringLiteral("Gb_Insert"), {584, 274, 194, 304});
  insert->hide();
  factory.Index().Find(QStringLiteral("Img_InsertBase"))->hide();
  QComboBox* items = factory.Combo(insert, QStringLiteral("CB_Insert"), {200, 22});
  for (std::size_t i = 0; i < kInsertItemKeys.size(); ++i) items->addItem(QString());
  BuildDelayRows(factory, insert, {"InsertRecDelay", "InsertDelayTime", "InsertNoDelay"});
  factory.Edit(insert, QStringLiteral("Edt_InsertDelay"), {40, 20});
  factory.Caption(insert, QStringLiteral("lbl_Delay"));
  factory.Caption(insert, QStringLiteral("lbl_s_A"));
  for (const char* axis : {"XAxisValue", "YAxisValue", "Repeat"}) {
    factory.Edit(insert, QStringLiteral("edt_%1").arg(axis), {40, 20})->hide();
    factory.Caption(insert, QStringLiteral("lbl_%1").arg(axis))->hide();
  }
  for (const auto& [picture, label, skinName, type] :
       {std::tuple{"Img_InsertStart", "Btn_InsertStart", "MacroS_01", SkinButton::Type::kStart},
        std::tuple{"Img_OK", "Btn_OK", "MacroBtnS_01", SkinButton::Type::kG},
        std::tuple{"Img_Cancel", "Btn_Cancel", "MacroBtnS_01", SkinButton::Type::kG}}) {
    factory.Picture(insert, picture, skinName);
    SkinButton* button = factory.Button(insert, type, label);
    button->resize(factory.Index().Find(picture)->size());
  }
  // Where the recorder cannot hear the whole desktop, the page says so while it records (placed
  // then, by the kind of recording).
  QLabel* notice = factory.Caption(page, QStringLiteral("lbl_RecordSource"));
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notice->setAutoFillBackground(true);
  notice->hide();
  // The lists' pop-up panels, with the thin accent edge of the key page's menus.
  for (const char* panel : {"Pnl_PCMacro", "Pnl_DevMacro", "Pnl_DevContent"}) {
    auto* menu = new QMenu(page);
    menu->setObjectName(QString::fromLatin1(panel));
    factory.Add(menu);
  }
}

std::vector<std::pair<const char*, std::string_view>> MacroCommandLists() {
  std::vector<std::pair<const char*, std::string_view>> lists;
  for (const TextButton& kind : kTextButtons) lists.emplace_back(kind.name, kind.list);
  return lists;
}

void ApplyMacroPageTexts(const ControlIndex& controls, const shell::LanguageFile& texts) {
  const auto caption = [&](const char* name, const QString& text) {
    if (auto* button = controls.Get<SkinButton>(name)) button->SetCaption(text);
    if (auto* label = controls.Get<QLabel>(name)) {
      label->setText(text);
      label->adjustSize();
    }
  };
  const auto text = [&](const char* key) { return FromUtf8(texts.Text(key)); };
  for (const TextButton& kind : kTextButtons) {
    caption(kind.name, text(kind.key));
    if (auto* button = controls.Get<SkinButton>(kind.name)) FitCaption(button);
  }
  caption("Btn_Start", text("Str400"));
  caption("Btn_InsertStart", text("Str400"));
  caption("Btn_OK", text("Str420"));
  caption("Btn_Cancel", text("Str422"));
  const QString blanks(7, QLatin1Char(' '));
  caption("IB_InsertRecDelay", blanks + text("Str414"));
  caption("IB_InsertDelayTime", blanks + text("Str415"));
  caption("IB_InsertNoDelay", blanks + text("Str416"));
  // The recording rows have more room to the left of their text than the insert box's.
  const QString fewerBlanks(5, QLatin1Char(' '));
  caption("IB_RecDelay", fewerBlanks + text("Str414"));
  caption("IB_DelayTime", fewerBlanks + text("Str415"));
  caption("IB_NoDelay", fewerBlanks + text("Str416"));
  caption("lbl_Delay", text("Str417"));
  caption("lbl_s_A", text("Str418"));
  caption("lbl_XAxisValue", text("Str454"));
  caption("lbl_YAxisValue", text("Str455"));
  caption("lbl_Repeat", text("Str458"));
  const std::array<std::pair<const char*, const char*>, 4> fieldLabels{
      {{"lbl_Delay", "Edt_InsertDelay"},
       {"lbl_XAxisValue", "edt_XAxisValue"},
       {"lbl_YAxisValue", "edt_YAxisValue"},
       {"lbl_Repeat", "edt_Repeat"}}};
  for (const auto& [label, field] : fieldLabels) {
    auto* caption = controls.Get<QLabel>(QString::fromLatin1(label));
    const QWidget* edit = controls.Find(QString::fromLatin1(field));
    if (caption && edit) PlaceFieldLabel(caption, edit);
  }
  if (auto* items = controls.Get<QComboBox>(QStringLiteral("CB_Insert"))) {
    QFont font = items->font();
    font.setStretch(QFont::Unstretched);
    int longest = 0;
    for (int i = 0; i < static_cast<int>(kInsertItemKeys.size()); ++i) {
      items->setItemText(i, text(kInsertItemKeys[static_cast<std::size_t>(i)]));
      longest = std::max(longest, QFontMetrics(font).horizontalAdvance(items->itemText(i)));
    }
    // The arrow and the frame take about 30 pixels.
    items->setFont(NarrowedToFit(font, longest, items->width() - 30, 75));
  }
}

}  // namespace corvid::app
