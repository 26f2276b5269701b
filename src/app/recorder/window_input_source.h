// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "platform/input_event.h"

namespace corvid::app {

// The recorder's keys and buttons as they reach the program's own windows: where the desktop's
// input cannot be had (Wayland), what is typed and clicked in the window is recorded. Keys are
// taken from the window while it runs, so that typing does not work its controls; clicks go on to
// their controls. Events are delivered on the window's thread.
class WindowInputSource final : public QObject, public platform::MacroInputSource {
  Q_OBJECT

 public:
  // `reason`: why only the window is heard (told to the user); empty when that is plain.
  explicit WindowInputSource(std::string reason = {});
  ~WindowInputSource() override;

  bool Start(platform::InputEventCallback callback) override;
  void Stop() override;
  std::string UnavailableReason() const override { return {}; }
  std::string WindowOnlyReason() const override { return running_ ? reason_ : std::string(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string reason_;
  platform::InputEventCallback callback_;
  bool running_ = false;
};

// The recorder's input, chosen once at start-up: the X11 session's raw input, falling back to the
// window's own events where the session gives none (Wayland, no X11 display, an old X server).
std::unique_ptr<platform::MacroInputSource> RecorderInputForThisSession();

}  // namespace corvid::app
