// SPDX-License-Identifier: MIT
#pragma once

// One part of the macro page (the PC library, the mouse's macros, the recorder, the steps): its
// controls and their handlers. The parts share the page's state through the page itself.

#include <QObject>
#include <QString>
#include <initializer_list>
#include <utility>

#include "app/pages/page_view.h"
#include "app/skin/skin_button.h"

namespace corvid::app {

class MacroPageView;

class MacroPagePart : public QObject {
 public:
  MacroPagePart(MacroPageView& page, WindowContext& context) : page_(page), context_(context) {}

 protected:
  template <typename T = QWidget>
  T* Control(const QString& name) const {
    return context_.controls.Get<T>(name);
  }
  template <typename T = QWidget>
  T* Control(const char* name) const {
    return Control<T>(QString::fromLatin1(name));
  }
  session::Session& Session() const { return context_.session; }
  WindowContext& Context() const { return context_; }
  MacroPageView& Page() const { return page_; }

  // Wires the clicks of the part's buttons to its handlers.
  template <typename Part>
  void OnClicks(std::initializer_list<std::pair<const char*, void (Part::*)()>> handlers) {
    for (const auto& [name, handler] : handlers) {
      connect(Control<SkinButton>(name), &SkinButton::clicked, static_cast<Part*>(this), handler);
    }
  }

 private:
  MacroPageView& page_;
  WindowContext& context_;
};

}  // namespace corvid::app
