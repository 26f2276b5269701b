// SPDX-License-Identifier: MIT
#pragma once

// What must hold of the window whatever the user did before: the page on show, its highlighted
// button, the key page's layer, captions and cover, the menus and the busy window all agree with
// each other and with the session. Each check gives the first disagreement it finds, or an empty
// text.

#include <QString>
#include <array>

#include "app/main_window.h"
#include "app/skin/skin_button.h"
#include "app/skin/skin_picture.h"
#include "keys/key_layers.h"

namespace corvid::app::testing {

inline constexpr std::array<const char*, 7> kPageFamilies{"Main",   "Switch", "Fixed", "Adv",
                                                          "Breath", "Macro",  "Update"};

inline int BoxOfPage(Page page) {
  const int n = static_cast<int>(page);
  return n <= 3 ? 1 : n - 2;
}

// The page whose button shows as selected on every copy of the border that exists; nothing when
// none does, or more than one, or the copies disagree.
inline std::optional<Page> HighlightedPage(const MainWindow& window) {
  std::optional<Page> found;
  for (std::size_t family = 0; family < kPageFamilies.size(); ++family) {
    bool selected = false;
    for (int copy = 1; copy <= 5; ++copy) {
      const auto* picture = window.Controls().Get<SkinPicture>(
          QStringLiteral("Img_%1_%2").arg(QLatin1String(kPageFamilies[family])).arg(copy));
      if (!picture) continue;  // a page not built yet
      const bool on = picture->SkinName() == QLatin1String("SetS_02");
      if (copy > 1 && on != selected) return std::nullopt;
      selected = on;
    }
    if (!selected) continue;
    if (found) return std::nullopt;
    found = static_cast<Page>(family + 1);
  }
  return found;
}

inline bool IsFireKeyCaption(const session::Session& session, const QString& caption) {
  for (const char* key : {"Str231", "Str232", "Str233"}) {
    if (caption == QString::fromStdString(session.Text(key))) return true;
  }
  return false;
}

inline QString PageStateViolation(MainWindow& window) {
  session::Session& session = window.Session();
  const std::optional<Page> highlighted = HighlightedPage(window);
  if (!highlighted) return QStringLiteral("not exactly one page button is highlighted");
  if (window.VisiblePageBox() != BoxOfPage(*highlighted)) {
    return QStringLiteral("page box %1 is on show under the button of page %2")
        .arg(window.VisiblePageBox())
        .arg(static_cast<int>(*highlighted));
  }
  const bool locked = !session.IsConnected() || session.ErrorState();
  if (!locked && *highlighted != window.CurrentPage()) {
    return QStringLiteral("page %1 is highlighted, page %2 is current")
        .arg(static_cast<int>(*highlighted))
        .arg(static_cast<int>(window.CurrentPage()));
  }
  const int layer = window.PageState().key.layer;
  if (BoxOfPage(*highlighted) == 1 && static_cast<int>(*highlighted) - 1 != layer) {
    return QStringLiteral("the button of layer %1 is highlighted over the key page of layer %2")
        .arg(static_cast<int>(*highlighted) - 1)
        .arg(layer);
  }
  const int named = session.DataBuf().Parameter().ActiveLayer();
  if (named <= keys::kFixedLayer && named != layer) {
    return QStringLiteral("DataBuf names layer %1, the key page shows layer %2")
        .arg(named)
        .arg(layer);
  }
  const keys::SlotCaptions captions = keys::LayerCaptions(
      session.DataBuf(), layer, keys::CaptionContextOf(session, &session.Macros()));
  for (int slot = 1; slot <= 12; ++slot) {
    const auto* label = window.Controls().Get<SkinButton>(QStringLiteral("Key%1").arg(slot));
    const std::string& caption = captions[static_cast<std::size_t>(slot - 1)];
    // A fire code holds only a repeat count: with two fire keys of the same count it reads as the
    // first of them, while its label names the one chosen.
    const bool fire =
        model::ClassOf(session.DataBuf().SlotCode(layer, slot)) == model::KeyFunctionClass::FireKey;
    if (label->Caption() != QString::fromUtf8(caption.data(), qsizetype(caption.size())) &&
        !(fire && IsFireKeyCaption(session, label->Caption()))) {
      return QStringLiteral("Key%1 shows \"%2\", its code in layer %3 reads \"%4\"")
          .arg(slot)
          .arg(label->Caption())
          .arg(layer)
          .arg(QString::fromStdString(caption));
    }
    if (label->isEnabled() != keys::IsLayerEditable(layer)) {
      return QStringLiteral("Key%1 is %2 in layer %3")
          .arg(slot)
          .arg(label->isEnabled() ? "enabled" : "disabled")
          .arg(layer);
    }
  }
  const bool covered = !window.Controls().Find(QStringLiteral("Disable"))->isHidden();
  if (covered != (locked || !keys::IsLayerEditable(layer))) {
    return QStringLiteral("the key page's cover is %1 in layer %2 with the pages %3")
        .arg(covered ? "shown" : "hidden")
        .arg(layer)
        .arg(locked ? "locked" : "open");
  }
  if (window.Busy().IsBusy() || window.Busy().isVisible()) {
    return QStringLiteral("the busy window is still up");
  }
  return {};
}

// Whether any of the function menus is open.
inline QString OpenMenu(const MainWindow& window) {
  for (const char* name : {"Pnl_Main", "Pnl_MseKey", "Pnl_Special", "Pnl_Media", "Pnl_WWW",
                           "Pnl_MyPC", "Pnl_FireKey", "LB_Name"}) {
    const QWidget* menu = window.Controls().Find(QString::fromLatin1(name));
    if (menu && !menu->isHidden()) return QString::fromLatin1(name);
  }
  return {};
}

}  // namespace corvid::app::testing
