// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvid::testing_support {

// A window of a client of its own on an X server, mapped at (0, 0), 100 x 100, that takes the
// button events: a click on it goes to that client, and with the click the pointer's grab until
// the button comes up. (Xlib's names stay out of the tests that use it.)
class XTestWindow {
 public:
  explicit XTestWindow(const std::string& display);
  ~XTestWindow();
  XTestWindow(const XTestWindow&) = delete;
  XTestWindow& operator=(const XTestWindow&) = delete;

  bool Shown() const { return display_ != nullptr; }

 private:
  void* display_ = nullptr;
};

}  // namespace corvid::testing_support
