// SPDX-License-Identifier: MIT
#pragma once

// Which PC keyboard key a Qt key event stands for, as a key identity of the key tables: what the
// key-combination dialog captures and the macro recorder records.
//
// The mouse stores and plays keys by their place on the keyboard (USB usages), so the place decides
// wherever the event gives it: on Linux the native scan code is the X key code (Linux input code +
// 8), under X11 and Wayland alike. The key left of S is "A" under a Russian or French layout too,
// and the key that gives "@" with AltGr on a German keyboard is "Q". A place the tables lack (the
// ISO key left of Z, the Japanese keys) is no key.
//
// Without a key code (a synthesised event), the Qt key decides: letters A..Z by name, digits and
// punctuation by the character they give on a US keyboard ("(" and "9" are both the key "9"),
// the sides of the modifiers and the keypad keys by the keysym where there is one, else by the
// keypad modifier. A key the tables do not hold gives kh_None.

#include <QtGui/QKeyEvent>
#include <cstdint>

#include "model/key_tables.h"

namespace corvid::app {

// key: the Qt::Key value; nativeVirtualKey (the keysym), nativeScanCode (the X key code): 0 when
// the event has none; modifiers: the Qt::KeyboardModifiers bits.
model::TKeyboardHookKey KeyOfQtKey(int key, std::uint32_t nativeVirtualKey,
                                   std::uint32_t nativeScanCode, int modifiers);

inline model::TKeyboardHookKey KeyOfQtKeyEvent(const QKeyEvent& event) {
#if defined(Q_OS_LINUX)
  const std::uint32_t keyCode = event.nativeScanCode();
#else
  const std::uint32_t keyCode = 0;  // elsewhere the scan code numbers places differently
#endif
  return KeyOfQtKey(event.key(), event.nativeVirtualKey(), keyCode,
                    static_cast<int>(event.modifiers().toInt()));
}

}  // namespace corvid::app
