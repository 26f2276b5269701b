// SPDX-License-Identifier: MIT
#include "support/x_test_window.h"

#include <X11/Xlib.h>

namespace corvid::testing_support {

XTestWindow::XTestWindow(const std::string& display) {
  ::Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return;
  const Window window =
      XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(connection, window, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  XMapWindow(connection, window);
  XEvent event;
  // StructureNotifyMask makes the server send MapNotify, so the window is on screen before the
  // constructor returns.
  do {
    XNextEvent(connection, &event);
  } while (event.type != MapNotify);
  // Set only after mapping, so Shown() stays false when the display could not be opened.
  display_ = connection;
}

XTestWindow::~XTestWindow() {
  // Closing the connection also removes the window this client made.
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
}

}  // namespace corvid::testing_support
