// SPDX-License-Identifier: MIT
#include "platform/x11_input_source.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "macros/macro_recorder.h"
#include "support/x_test_window.h"

extern char** environ;

namespace corvid::platform {
namespace {

using K = model::TKeyboardHookKey;

TEST(X11InputSourceTest, RawEventsDecode) {
  struct Case {
    RawEventType type;
    int detail;
    std::optional<InputEvent> expected;
  };
  const Case cases[] = {
      // Keys by their X key code, whatever the layout makes of them.
      {RawEventType::kKeyPress, 38, InputEvent::Key(K::kh_A, true, 7)},
      {RawEventType::kKeyRelease, 50, InputEvent::Key(K::kh_LShift, false, 7)},
      {RawEventType::kKeyPress, 94, std::nullopt},  // the ISO key left of Z
      {RawEventType::kKeyPress, -1, std::nullopt},
      {RawEventType::kButtonPress, 1, InputEvent::Button(InputButton::kLeft, true, 7)},
      {RawEventType::kButtonRelease, 2, InputEvent::Button(InputButton::kMiddle, false, 7)},
      {RawEventType::kButtonPress, 3, InputEvent::Button(InputButton::kRight, true, 7)},
      {RawEventType::kButtonPress, 4, std::nullopt},  // wheel
      {RawEventType::kButtonRelease, 7, std::nullopt},
      {RawEventType::kButtonPress, 8, InputEvent::Button(InputButton::kBackward, true, 7)},
      {RawEventType::kButtonPress, 9, InputEvent::Button(InputButton::kForward, true, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(DecodeRawEvent(c.type, c.detail, 7), c.expected);
  }
}

// Under XInput 2.0 a click into a window gives its release to that window's client only.
TEST(X11InputSourceTest, OnlyXInput21AndLaterGiveEveryClick) {
  EXPECT_NE(XInputVersionProblem(2, 0), "");
  EXPECT_EQ(XInputVersionProblem(2, 1), "");
  EXPECT_EQ(XInputVersionProblem(2, 4), "");
  EXPECT_EQ(XInputVersionProblem(3, 0), "");
}

TEST(X11InputSourceTest, ServerTimeKeepsCountingAcrossItsWrap) {
  X11TimeExtender time;
  EXPECT_EQ(time.Extend(0xFFFFFF00u), 0xFFFFFF00ull);
  EXPECT_EQ(time.Extend(0x10u), 0x100000010ull);
  EXPECT_EQ(time.Extend(0x8u), 0x100000008ull);  // slightly out of order, no second wrap
}

TEST(X11InputSourceTest, OnlyAnX11SessionGivesTheWholeDesktop) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* session;
    bool usable;
  };
  const Case cases[] = {
      {":0", nullptr, "x11", true},        {":1", nullptr, nullptr, true},
      {":0", "wayland-0", nullptr, false}, {":0", nullptr, "wayland", false},
      {nullptr, nullptr, "tty", false},    {"", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    const std::string problem = X11SessionProblem(c.display, c.wayland, c.session);
    EXPECT_EQ(problem.empty(), c.usable) << problem;
  }
  X11InputSource source(":not-a-display");
  EXPECT_FALSE(source.Start([](const InputEvent&) {}));
  EXPECT_NE(source.UnavailableReason(), "");
}

// A private X server for one test, stopped at the end.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(),   "-nolisten", "tcp",
                          "-screen", "0",          "320x240x24", nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
    }
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
      number.push_back(c);
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

  // Runs a tool (xdotool, setxkbmap) against this server; false when it could not run.
  bool Run(std::vector<std::string> arguments) const {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string displayVariable = "DISPLAY=" + display_;
    char* envp[] = {displayVariable.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(X11InputSourceTest, RecordsClicksIntoWindowsAndKeysByTheirPlace) {
  PrivateXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb is not available";
  const testing_support::XTestWindow window(server.Display());
  ASSERT_TRUE(window.Shown());

  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<InputEvent> events;
  X11InputSource source(server.Display());
  ASSERT_TRUE(source.Start([&](const InputEvent& event) {
    std::lock_guard lock(mutex);
    events.push_back(event);
    arrived.notify_all();
  })) << source.UnavailableReason();
  // A key, a click into the other client's window, then the A key under a Russian layout, where it
  // gives the Cyrillic ef.
  if (!server.Run({"xdotool", "key", "a"}) ||
      !server.Run({"xdotool", "mousemove", "50", "50", "click", "1"})) {
    GTEST_SKIP() << "xdotool is not available";
  }
  ASSERT_TRUE(server.Run({"setxkbmap", "-layout", "ru"})) << "setxkbmap is not available";
  ASSERT_TRUE(server.Run({"xdotool", "key", "Cyrillic_ef"}));
  {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= 6; });
  }
  source.Stop();

  // What reached the callback, played into the recorder as the window does on its own thread.
  macros::MacroRecorder recorder;
  recorder.SetDelayMode(macros::DelayMode::kNoDelay);
  recorder.Start();
  for (const InputEvent& event : events) recorder.Feed(event);
  EXPECT_EQ(recorder.Stop(),
            (macros::MacroLines{"00", "1 A CODE:8204", "2 A CODE:0204", "1 LeftKey CODE:00A1",
                                "2 LeftKey CODE:0021", "1 A CODE:8204", "2 A CODE:0204"}));
}

}  // namespace
}  // namespace corvid::platform
