// SPDX-License-Identifier: MIT
#include "app/pages/macro_popup_panels.h"

#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include "app/pages/macro_page_view.h"

namespace corvid::app {
namespace {

struct PanelWiring {
  const char* list;
  const char* panel;
  std::vector<const char*> commands;  // the buttons on the page whose clicks the entries are
};

const std::array<PanelWiring, 3>& Wirings() {
  static const std::array<PanelWiring, 3> wirings{{
      {"LB_PCMacroName",
       "Pnl_PCMacro",
       {"Btn_NewMacro", "Btn_NewName", "Btn_DelPCMacro", "Btn_ImportOne", "Btn_Import",
        "Btn_ExportOne", "Btn_Export", "Btn_AddMacro"}},
      {"LB_MacroName", "Pnl_DevMacro", {"Btn_DelMacro", "Btn_DevExport"}},
      {"LB_macro", "Pnl_DevContent", {"Btn_Del", "Btn_Insert"}},
  }};
  return wirings;
}

}  // namespace

void MacroPopupPanels::Connect() {
  for (std::size_t i = 0; i < Wirings().size(); ++i) {
    const PanelWiring& wiring = Wirings()[i];
    Panel& panel = panels_[i];
    panel.list = Control<QListWidget>(wiring.list);
    panel.menu = Control<QMenu>(wiring.panel);
    for (const char* command : wiring.commands) {
      auto* button = Control<SkinButton>(command);
      QAction* entry = panel.menu->addAction(QString());
      entry->setObjectName(QStringLiteral("Pnl_") + QString::fromLatin1(command));
      connect(entry, &QAction::triggered, button, &SkinButton::click);
    }
    // The entries read as their buttons do now: caption, and offered or not.
    connect(panel.menu, &QMenu::aboutToShow, this, [menu = panel.menu, wiring = &wiring, this] {
      const QList<QAction*> entries = menu->actions();
      for (qsizetype e = 0; e < entries.size(); ++e) {
        const auto* button = Control<SkinButton>(wiring->commands[static_cast<std::size_t>(e)]);
        entries[e]->setText(button->Caption());
        entries[e]->setEnabled(button->isEnabled());
      }
    });
    panel.list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel.list, &QWidget::customContextMenuRequested, this,
            [this, &panel](QPoint at) { Open(panel, at); });
    panel.list->viewport()->installEventFilter(this);
  }
}

void MacroPopupPanels::HideAll() {
  for (const Panel& panel : panels_) {
    if (panel.menu) panel.menu->hide();
  }
}

MacroPopupPanels::Panel* MacroPopupPanels::PanelOfViewport(QObject* viewport) {
  for (Panel& panel : panels_) {
    if (panel.list && panel.list->viewport() == viewport) return &panel;
  }
  return nullptr;
}

void MacroPopupPanels::Open(const Panel& panel, QPoint atInList) {
  HideAll();
  QListWidget* list = panel.list;
  if (!list->isEnabled()) return;
  // From the keyboard (the Menu key) the panel opens at the chosen item.
  QPoint at = atInList;
  if (!list->viewport()->rect().contains(at) && list->currentItem()) {
    at = list->visualItemRect(list->currentItem()).center();
  }
  // Steps are edited only in a library macro, and only a chosen step.
  if (list == Page().StepsPart().List() &&
      !(Page().ShowsLibraryMacro() && Page().Editor().SelectedItem())) {
    return;
  }
  // The look of the key page's menus, in the colours the layout gives them.
  const LayoutStyle& style = Context().style;
  panel.menu->setStyleSheet(
      QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid #1f6f84; padding: 2px; }"
                     "QMenu::item { padding: 4px 14px; }"
                     "QMenu::item:selected { background: %3; color: %4; }"
                     "QMenu::item:disabled { color: #727171; }")
          .arg(style.menuBack.name(), style.menuText.name(), style.menuHoverBack.name(),
               style.menuHoverText.name()));
  panel.menu->popup(list->viewport()->mapToGlobal(at));
}

bool MacroPopupPanels::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  Panel* panel = PanelOfViewport(watched);
  if (!panel) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  QListWidget* list = panel->list;
  HideAll();
  QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
  if (!item) {
    // Below the last item: nothing chosen in this list.
    list->clearSelection();
    list->setCurrentItem(nullptr, QItemSelectionModel::Clear);
    if (list != Page().StepsPart().List()) Page().StepsPart().List()->setFocus();
    return true;
  }
  if (mouse->button() == Qt::RightButton) {
    // The item under the pointer is chosen first, as a left click would choose it.
    list->setCurrentItem(item);
  }
  return false;
}

}  // namespace corvid::app
