// SPDX-License-Identifier: MIT
#include "app/recorder/window_input_source.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>
#include <utility>

#include "app/keys/qt_key_mapping.h"
#include "platform/fallback_input_source.h"
#include "platform/x11_input_source.h"

namespace corvid::app {
namespace {

// Only these five buttons are reported; any other button gives nullopt and is not recorded.
std::optional<platform::InputButton> ButtonOfQt(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return platform::InputButton::kLeft;
    case Qt::RightButton:
      return platform::InputButton::kRight;
    case Qt::MiddleButton:
      return platform::InputButton::kMiddle;
    case Qt::ForwardButton:
      return platform::InputButton::kForward;
    case Qt::BackButton:
      return platform::InputButton::kBackward;
    default:
      return std::nullopt;
  }
}

}  // namespace

WindowInputSource::WindowInputSource(std::string reason) : reason_(std::move(reason)) {}

WindowInputSource::~WindowInputSource() { Stop(); }

bool WindowInputSource::Start(platform::InputEventCallback callback) {
  // Stopping first means a second Start removes the earlier filter and callback rather than
  // installing the filter twice.
  Stop();
  callback_ = std::move(callback);
  running_ = true;
  qApp->installEventFilter(this);
  return true;
}

void WindowInputSource::Stop() {
  // Calling Stop when not running does nothing, so the destructor may always call it.
  if (!running_) return;
  qApp->removeEventFilter(this);
  running_ = false;
  callback_ = nullptr;
}

bool WindowInputSource::eventFilter(QObject* watched, QEvent* event) {
  // Each event once: as it reaches a window of the program, before its widgets.
  if (!running_ || watched == nullptr || !watched->isWindowType()) return false;
  const QEvent::Type type = event->type();
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeats are swallowed and never recorded, so a held key records one press and one
      // release.
      if (key->isAutoRepeat()) return true;
      const model::TKeyboardHookKey identity = KeyOfQtKeyEvent(*key);
      // Keys with no mapping are still swallowed but produce no event.
      if (identity != model::TKeyboardHookKey::kh_None) {
        callback_(platform::InputEvent::Key(identity, type == QEvent::KeyPress, key->timestamp()));
      }
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (const auto button = ButtonOfQt(mouse->button())) {
        callback_(platform::InputEvent::Button(*button, type == QEvent::MouseButtonPress,
                                               mouse->timestamp()));
      }
      // Clicks are reported and then allowed to continue to their controls.
      return false;
    }
    default:
      return false;
  }
}

std::unique_ptr<platform::MacroInputSource> RecorderInputForThisSession() {
  // The X11 source is tried first and the window source is the fallback. The window source here
  // has an empty reason, so WindowOnlyReason gives an empty string.
  return std::make_unique<platform::FallbackInputSource>(
      std::make_unique<platform::X11InputSource>(), std::make_unique<WindowInputSource>());
}

}  // namespace corvid::app
