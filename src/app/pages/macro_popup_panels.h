// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

#include "app/pages/macro_page_part.h"

class QListWidget;
class QMenu;

namespace corvid::app {

// The pop-up panels of the macro page's three lists: a right click on a list (or its Menu key)
// selects the item under the pointer and offers the commands that apply to that list: the library's
// (Pnl_PCMacro), the mouse's (Pnl_DevMacro) and, for a step of a library macro, Delete and Insert
// (Pnl_DevContent). Each entry does what its button on the page does, and is offered when that
// button is. A press below a list's last item leaves the list without a choice.
class MacroPopupPanels final : public MacroPagePart {
 public:
  using MacroPagePart::MacroPagePart;

  void Connect();
  void HideAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Panel {
    QListWidget* list;
    QMenu* menu;
  };
  void Open(const Panel& panel, QPoint atInList);
  Panel* PanelOfViewport(QObject* viewport);

  std::array<Panel, 3> panels_{};
};

}  // namespace corvid::app
