// SPDX-License-Identifier: MIT
#include "app/pages/pages.h"

namespace corvid::app {
namespace {

// A panel's height is its item count times this, plus 4 for a 2-pixel margin above the first item
// and below the last. For example, Pnl_FireKey has 3 items, so it is 3*24+4 = 76 pixels tall.
constexpr int kMenuItemHeight = 24;

}  // namespace

// Built once on the first call and shared after that. BuildKeyPage makes the frames and buttons
// from it, ApplyKeyPageTexts captions them, and the view walks it to wire and move through the
// items. The order of items here is therefore their top-to-bottom order and the order the arrow
// keys follow.
const std::vector<MenuPanelKind>& KeyMenuPanels() {
  static const std::vector<MenuPanelKind> panels{
      {"Pnl_Main",
       {{"Key_Standard", "Str201"},
        {"Key_Special", "Str202"},
        {"Key_Media", "Str203"},
        {"Key_WWW", "Str204"},
        {"Key_MyPC", "Str207"},
        {"Key_Assembly", "Str205"},
        {"Key_Macro", "Str206"}}},
      {"Pnl_Special",
       {{"Key_Fire", "Str230"},
        {"Key_AIM", "Str234"},
        {"Key_Profile", "Str242"},
        {"Key_ReportRate", "Str244"},
        {"Key_LEDMode", "Str246"},
        {"Key_LEDSwitch", "Str241"},
        {"Key_CPI", "Str243"},
        {"Key_CPII", "Str247"},
        {"Key_CPID", "Str248"},
        {"Key_Default", "Str245"}}},
      {"Pnl_FireKey", {{"Key_Fire1", "Str231"}, {"Key_Fire2", "Str232"}, {"Key_Fire3", "Str233"}}},
      {"Pnl_MseKey",
       {{"Key_Left", "Str210"},
        {"Key_Right", "Str211"},
        {"Key_Middle", "Str212"},
        {"Key_B4", "Str213"},
        {"Key_B5", "Str214"}}},
      {"Pnl_Media",
       {{"Key_PlayPause", "Str250"},
        {"Key_Stop", "Str251"},
        {"Key_PreviousTrack", "Str252"},
        {"Key_NextTrack", "Str253"},
        {"Key_VolumePlus", "Str254"},
        {"Key_VolumeMinus", "Str255"},
        {"Key_Mute", "Str256"}}},
      {"Pnl_MyPC",
       {{"Key_Computer", "Str270"},
        {"Key_Calculator", "Str271"},
        {"Key_EMail", "Str272"},
        {"Key_Desktop", "Str273"}}},
      {"Pnl_WWW",
       {{"Key_WWWHome", "Str260"},
        {"Key_WWWSearch", "Str261"},
        {"Key_WWWBack", "Str262"},
        {"Key_WWWForward", "Str263"},
        {"Key_WWWStop", "Str264"},
        {"Key_WWWRefresh", "Str265"},
        {"Key_WWWFavorites", "Str266"}}},
  };
  return panels;
}

void BuildKeyPage(ControlFactory& factory, QWidget* page) {
  factory.Picture(page, QStringLiteral("Img_P1"), {}, SkinPicture::Role::kBackground);
  // The twelve key pictures and their click labels are named by slot number, Img_Key1..12 and
  // Key1..12. The view finds each label through that name.
  for (int slot = 1; slot <= 12; ++slot) {
    const QString picture = QStringLiteral("Img_Key%1").arg(slot);
    factory.Picture(page, picture, QStringLiteral("KeyS_01"));
    SkinButton* label =
        factory.Button(page, SkinButton::Type::kC, QStringLiteral("Key%1").arg(slot));
    // The label takes the size of the picture it lies on. The picture is made first so that the
    // index can already find it.
    label->resize(factory.Index().Find(picture)->size());
  }
  // Covers the key labels where they may be looked at but not changed.
  QWidget* cover = factory.Group(page, QStringLiteral("Disable"), {});
  cover->hide();
  // What the window says while a mouse it restarted comes back: nothing has gone wrong.
  auto* restarting = new QLabel(page);
  restarting->setObjectName(QStringLiteral("lbl_Restarting"));
  factory.Add(restarting);
  restarting->setAlignment(Qt::AlignCenter);
  restarting->setWordWrap(true);
  restarting->setStyleSheet(QStringLiteral(
      "QLabel { background: rgba(10, 12, 15, 230); color: #e6edf3; border: 1px solid #22d3ee; "
      "padding: 10px 14px; }"));
  restarting->hide();

  // The function menus float above the page; they are closed until a key label is clicked.
  for (const MenuPanelKind& panel : KeyMenuPanels()) {
    // For example, Pnl_Main with 7 items gets 7*24+4 = 172 pixels.
    const int height = static_cast<int>(panel.items.size()) * kMenuItemHeight + 4;
    auto* frame = new QFrame(page);
    frame->setObjectName(panel.name);
    factory.Add(frame);
    // The width is 160 because each item is 156 wide at x = 2, which leaves a 2-pixel margin on
    // both sides.
    frame->resize(160, height);
    frame->setAutoFillBackground(true);
    // A thin edge in the skin's accent, so that a menu stands apart from the page beneath.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette edge = frame->palette();
    edge.setColor(QPalette::WindowText, QColor(0x1f, 0x6f, 0x84));
    frame->setPalette(edge);
    frame->hide();
    // Item k (counted from 0) sits at y = 2 + 24k. For example, the sixth item, Key_Assembly, sits
    // at y = 122.
    int y = 2;
    for (const MenuItemKind& item : panel.items) {
      SkinButton* button = factory.Button(frame, SkinButton::Type::kPlain, item.name);
      button->setGeometry(2, y, 156, kMenuItemHeight);
      y += kMenuItemHeight;
    }
  }
  // A ">>" mark drawn inside a panel beside an item that leads further.
  struct Arrow {
    const char* name;
    const char* panel;
    const char* item;
  };
  // The panels and items named here must already exist, so this loop has to follow the menu loop
  // above.
  for (const Arrow& arrow :
       {Arrow{"ST_Standard", "Pnl_Main", "Key_Standard"},
        Arrow{"ST_Special", "Pnl_Main", "Key_Special"}, Arrow{"ST_Media", "Pnl_Main", "Key_Media"},
        Arrow{"ST_WWW", "Pnl_Main", "Key_WWW"}, Arrow{"ST_MyPC", "Pnl_Main", "Key_MyPC"},
        Arrow{"ST_Macro", "Pnl_Main", "Key_Macro"}, Arrow{"ST_Fire", "Pnl_Special", "Key_Fire"}}) {
    QWidget* panel = factory.Index().Find(arrow.panel);
    QLabel* label = factory.Caption(panel, arrow.name, QStringLiteral(">>"));
    // The item's y is relative to its panel. For example, Key_Special is the second item of
    // Pnl_Main, so its mark goes to x = 160-24 = 136, y = 26+4 = 30.
    label->move(panel->width() - 24, factory.Index().Find(arrow.item)->y() + 4);
  }
  // The macro menu is a list, not a frame. It is resized when it opens, to fit the macros the
  // mouse holds.
  QListWidget* macros = factory.List(page, QStringLiteral("LB_Name"), {160, 120});
  macros->hide();
}

// Items the index cannot find are skipped, so texts can be applied to whatever was built.
void ApplyKeyPageTexts(const ControlIndex& controls, const shell::LanguageFile& texts) {
  for (const MenuPanelKind& panel : KeyMenuPanels()) {
    for (const MenuItemKind& item : panel.items) {
      if (auto* button = controls.Get<SkinButton>(item.name)) {
        button->SetCaption(FromUtf8(shell::MenuItemText(texts, item.key)));
        // A screen reader says the function, not the mark in front of it.
        button->setAccessibleName(FromUtf8(texts.Text(item.key)));
      }
    }
  }
}

}  // namespace corvid::app
