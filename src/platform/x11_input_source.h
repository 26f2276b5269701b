// SPDX-License-Identifier: MIT
#pragma once

// Key and mouse-button input of the whole X11 session for the macro recorder, read as XInput 2 raw
// events on a thread of its own, so that keys typed and clicks made in other programs are recorded
// too. Raw events reach every client that asks for them only from XInput 2.1 on (under 2.0 the
// client holding a grab takes them, and a click into a window loses its release), so the source
// asks for 2.2 and refuses to run on a server that grants less.
//
// Keys are taken by their place on the keyboard (the X key code), which is what the mouse plays
// back, whatever layout is active: the A key records as "A" under a Russian layout too.
//
// Under Wayland a program sees only the input sent to its own windows: the source then reports
// itself unavailable and the window records the events that reach it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/key_tables.h"
#include "platform/input_event.h"

namespace corvid::platform {

// Buttons 1 left, 2 middle, 3 right, 8 backward, 9 forward; the wheel (4..7) and others give none.
std::optional<InputButton> ButtonOfX11Button(int button);

enum class RawEventType { kKeyPress, kKeyRelease, kButtonPress, kButtonRelease };

// One raw event as the recorder wants it: `detail` is the X key code or the button number. None
// for keys and buttons the recorder has no use for.
std::optional<InputEvent> DecodeRawEvent(RawEventType type, int detail, std::uint64_t timeMs);

// Why the XInput version the server granted cannot give the whole desktop's clicks, as the key of
// the tool's text that says it; empty when it can (2.1 or later).
std::string XInputVersionProblem(int major, int minor);

// The X server's millisecond time wraps every 49.7 days; this keeps counting across the wrap.
class X11TimeExtender {
 public:
  std::uint64_t Extend(std::uint32_t serverTime);

 private:
  std::optional<std::uint32_t> last_;
  std::uint64_t base_ = 0;
};

// Whether this session can give the whole desktop's input through X11, from the values of
// DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE (null when unset). Empty when it can, else the key
// of the tool's text that says why not.
std::string X11SessionProblem(const char* display, const char* waylandDisplay,
                              const char* sessionType);

class X11InputSource final : public MacroInputSource {
 public:
  // `displayName` empty: the session's own display (DISPLAY), after checking the session is X11.
  explicit X11InputSource(std::string displayName = {});
  ~X11InputSource() override;
  X11InputSource(const X11InputSource&) = delete;
  X11InputSource& operator=(const X11InputSource&) = delete;

  // Opens the display and selects the raw events before it returns, so no event after Start is
  // missed; the callback then runs on the source's thread.
  bool Start(InputEventCallback callback) override;
  void Stop() override;
  std::string UnavailableReason() const override { return reason_; }

 private:
  struct Connection;
  void Run();

  std::string displayName_;
  std::string reason_;
  std::unique_ptr<Connection> connection_;
};

}  // namespace corvid::platform
