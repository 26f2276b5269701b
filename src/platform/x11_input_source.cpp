// SPDX-License-Identifier: MIT
#include "platform/x11_input_source.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/key_positions.h"

namespace corvid::platform {
namespace {

using K = model::TKeyboardHookKey;

// Raw events reach every client from this version on.
constexpr int kNeededMinor = 1;
// The version asked for; the server answers with the lower of it and its own.
constexpr int kRequestedMinor = 2;

}  // namespace

std::optional<InputButton> ButtonOfX11Button(int button) {
  switch (button) {
    case 1:
      return InputButton::kLeft;
    case 2:
      return InputButton::kMiddle;
    case 3:
      return InputButton::kRight;
    case 8:
      return InputButton::kBackward;
    case 9:
      return InputButton::kForward;
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> DecodeRawEvent(RawEventType type, int detail, std::uint64_t timeMs) {
  switch (type) {
    case RawEventType::kKeyPress:
    case RawEventType::kKeyRelease: {
      const K key = detail < 0 ? K::kh_None : KeyOfXKeyCode(static_cast<std::uint32_t>(detail));
      if (key == K::kh_None) return std::nullopt;
      return InputEvent::Key(key, type == RawEventType::kKeyPress, timeMs);
    }
    case RawEventType::kButtonPress:
    case RawEventType::kButtonRelease: {
      const std::optional<InputButton> button = ButtonOfX11Button(detail);
      if (!button) return std::nullopt;
      return InputEvent::Button(*button, type == RawEventType::kButtonPress, timeMs);
    }
  }
  return std::nullopt;
}

std::string XInputVersionProblem(int major, int minor) {
  return major > 2 || (major == 2 && minor >= kNeededMinor) ? "" : "InputXInputTooOld";
}

std::uint64_t X11TimeExtender::Extend(std::uint32_t serverTime) {
  if (last_ && serverTime<*last_&& * last_ - serverTime> 0x80000000u) base_ += 0x100000000ull;
  last_ = serverTime;
  return base_ + serverTime;
}

std::string X11SessionProblem(const char* display, const char* waylandDisplay,
                              const char* sessionType) {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if ((set(sessionType) && std::string_view(sessionType) == "wayland") || set(waylandDisplay)) {
    return "InputWayland";
  }
  if (!set(display)) return "InputNoDisplay";
  return {};
}

struct X11InputSource::Connection {
  Display* display = nullptr;
  int opcode = 0;
  int wakeFd = -1;
  InputEventCallback callback;
  X11TimeExtender time;
  std::thread thread;

  ~Connection() {
    if (display != nullptr) XCloseDisplay(display);
    if (wakeFd >= 0) close(wakeFd);
  }
};

X11InputSource::X11InputSource(std::string displayName) : displayName_(std::move(displayName)) {}

X11InputSource::~X11InputSource() { Stop(); }

bool X11InputSource::Start(InputEventCallback callback) {
  if (connection_) return true;
  reason_.clear();
  if (displayName_.empty()) {
    reason_ = X11SessionProblem(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                std::getenv("XDG_SESSION_TYPE"));
    if (!reason_.empty()) return false;
  }
  // The display is used by the reading thread while the window's own connection lives on.
  XInitThreads();
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
  if (connection->display == nullptr) {
    reason_ = "InputDisplayUnavailable";
    return false;
  }
  Display* display = connection->display;
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = kRequestedMinor;
  if (!XQueryExtension(display, "XInputExtension", &connection->opcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    reason_ = "InputNoXInput2";
    return false;
  }
  reason_ = XInputVersionProblem(major, minor);
  if (!reason_.empty()) return false;
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> maskBits{};
  XISetMask(maskBits.data(), XI_RawKeyPress);
  XISetMask(maskBits.data(), XI_RawKeyRelease);
  XISetMask(maskBits.data(), XI_RawButtonPress);
  XISetMask(maskBits.data(), XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(maskBits.size()), maskBits.data()};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XSync(display, False);

  connection->wakeFd = eventfd(0, EFD_CLOEXEC);
  if (connection->wakeFd < 0) {
    reason_ = "InputNoThread";
    return false;
  }
  connection->callback = std::move(callback);
  connection_ = std::move(connection);
  connection_->thread = std::thread([this] { Run(); });
  return true;
}

void X11InputSource::Stop() {
  if (!connection_) return;
  const std::uint64_t one = 1;
  if (write(connection_->wakeFd, &one, sizeof one) < 0) {
    // The descriptor is ours and open; a failed write leaves the thread waiting on X events only.
  }
  if (connection_->thread.joinable()) connection_->thread.join();
  connection_.reset();
}

void X11InputSource::Run() {
  Connection& c = *connection_;
  for (;;) {
    while (XPending(c.display) > 0) {
      XEvent event;
      XNextEvent(c.display, &event);
      XGenericEventCookie* cookie = &event.xcookie;
      if (event.type != GenericEvent || cookie->extension != c.opcode ||
          !XGetEventData(c.display, cookie)) {
        continue;
      }
      std::optional<RawEventType> type;
      switch (cookie->evtype) {
        case XI_RawKeyPress:
          type = RawEventType::kKeyPress;
          break;
        case XI_RawKeyRelease:
          type = RawEventType::kKeyRelease;
          break;
        case XI_RawButtonPress:
          type = RawEventType::kButtonPress;
          break;
        case XI_RawButtonRelease:
          type = RawEventType::kButtonRelease;
          break;
        default:
          break;
      }
      if (type) {
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        const std::uint64_t time = c.time.Extend(static_cast<std::uint32_t>(raw->time));
        if (const auto decoded = DecodeRawEvent(*type, raw->detail, time)) {
          c.callback(*decoded);
        }
      }
      XFreeEventData(c.display, cookie);
    }
    std::array<pollfd, 2> fds{{{ConnectionNumber(c.display), POLLIN, 0}, {c.wakeFd, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if ((fds[1].revents & POLLIN) != 0) return;
    if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) return;
  }
}

}  // namespace corvid::platform
