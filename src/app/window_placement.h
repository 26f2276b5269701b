// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvid::app {

// Where a window of `window` size goes in the part of the screen the panels leave free: centred
// when it fits; along a side where it does not fit, against the area's left or top edge, so
// that its page buttons and the skin to drag it by stay on screen (a centred 800 x 600 window on
// a 640 x 480 screen would start at (-80, -60), out of reach).
inline QPoint PlaceInside(const QRect& available, const QSize& window) {
  const auto along = [](int start, int room, int length) {
    return room >= length ? start + (room - length) / 2 : start;
  };
  return {along(available.left(), available.width(), window.width()),
          along(available.top(), available.height(), window.height())};
}

}  // namespace corvid::app
