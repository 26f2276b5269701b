// SPDX-License-Identifier: MIT
#pragma once

// Keys by their place on the keyboard. The mouse stores and plays USB HID usages, and a usage names
// a place, not a character: the computer that receives it reads it through its own layout. So a key
// is recorded by where it sits, whatever the layout active while recording: the key left of S is
// the key "A" (usage 0x04) on a US, Russian, German or French keyboard alike.
//
// Linux numbers the places with its input key codes; X11 and Wayland give them as key codes 8
// higher. The left and right modifier keys keep their side.

#include <cstdint>

#include "model/key_tables.h"

namespace corvid::platform {

// The key at a Linux input key code (KEY_A is 30); kh_None for places the key tables lack (the ISO
// key left of Z, the Japanese keys, power keys).
model::TKeyboardHookKey KeyOfLinuxKeyCode(std::uint32_t code);

// The key at an X11 / Wayland key code (the Linux code + 8; 38 is the A place).
model::TKeyboardHookKey KeyOfXKeyCode(std::uint32_t keycode);

}  // namespace corvid::platform
