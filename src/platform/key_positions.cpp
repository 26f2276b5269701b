// SPDX-License-Identifier: MIT
#include "platform/key_positions.h"

#include <linux/input-event-codes.h>

#include <array>

namespace corvid::platform {
namespace {

using K = model::TKeyboardHookKey;

struct Place {
  std::uint16_t code;
  K key;
};

// Every place the key tables have a key for. Keypad keys are keypad keys whatever Num Lock says:
// the mouse sends the place, and the computer applies its own Num Lock. Keypad Enter is Enter, as
// the tables hold one Enter usage.
constexpr Place kPlaces[] = {
    {KEY_ESC, K::kh_Escape},
    {KEY_1, K::kh_1},
    {KEY_2, K::kh_2},
    {KEY_3, K::kh_3},
    {KEY_4, K::kh_4},
    {KEY_5, K::kh_5},
    {KEY_6, K::kh_6},
    {KEY_7, K::kh_7},
    {KEY_8, K::kh_8},
    {KEY_9, K::kh_9},
    {KEY_0, K::kh_0},
    {KEY_MINUS, K::kh_OEM_Minus},
    {KEY_EQUAL, K::kh_OEM_Plus},
    {KEY_BACKSPACE, K::kh_Back},
    {KEY_TAB, K::kh_Tab},
    {KEY_Q, K::kh_Q},
    {KEY_W, K::kh_W},
    {KEY_E, K::kh_E},
    {KEY_R, K::kh_R},
    {KEY_T, K::kh_T},
    {KEY_Y, K::kh_Y},
    {KEY_U, K::kh_U},
    {KEY_I, K::kh_I},
    {KEY_O, K::kh_O},
    {KEY_P, K::kh_P},
    {KEY_LEFTBRACE, K::kh_OEM_4},
    {KEY_RIGHTBRACE, K::kh_OEM_6},
    {KEY_ENTER, K::kh_Return},
    {KEY_LEFTCTRL, K::kh_LControl},
    {KEY_A, K::kh_A},
    {KEY_S, K::kh_S},
    {KEY_D, K::kh_D},
    {KEY_F, K::kh_F},
    {KEY_G, K::kh_G},
    {KEY_H, K::kh_H},
    {KEY_J, K::kh_J},
    {KEY_K, K::kh_K},
    {KEY_L, K::kh_L},
    {KEY_SEMICOLON, K::kh_OEM_1},
    {KEY_APOSTROPHE, K::kh_OEM_7},
    {KEY_GRAVE, K::kh_OEM_3},
    {KEY_LEFTSHIFT, K::kh_LShift},
    {KEY_BACKSLASH, K::kh_OEM_5},
    {KEY_Z, K::kh_Z},
    {KEY_X, K::kh_X},
    {KEY_C, K::kh_C},
    {KEY_V, K::kh_V},
    {KEY_B, K::kh_B},
    {KEY_N, K::kh_N},
    {KEY_M, K::kh_M},
    {KEY_COMMA, K::kh_OEM_Comma},
    {KEY_DOT, K::kh_OEM_Period},
    {KEY_SLASH, K::kh_OEM_2},
    {KEY_RIGHTSHIFT, K::kh_RShift},
    {KEY_KPASTERISK, K::kh_Multiply},
    {KEY_LEFTALT, K::kh_LAlt},
    {KEY_SPACE, K::kh_Space},
    {KEY_CAPSLOCK, K::kh_Capital},
    {KEY_F1, K::kh_F1},
    {KEY_F2, K::kh_F2},
    {KEY_F3, K::kh_F3},
    {KEY_F4, K::kh_F4},
    {KEY_F5, K::kh_F5},
    {KEY_F6, K::kh_F6},
    {KEY_F7, K::kh_F7},
    {KEY_F8, K::kh_F8},
    {KEY_F9, K::kh_F9},
    {KEY_F10, K::kh_F10},
    {KEY_NUMLOCK, K::kh_Numlock},
    {KEY_SCROLLLOCK, K::kh_Scroll},
    {KEY_KP7, K::kh_Numpad7},
    {KEY_KP8, K::kh_Numpad8},
    {KEY_KP9, K::kh_Numpad9},
    {KEY_KPMINUS, K::kh_Subtract},
    {KEY_KP4, K::kh_Numpad4},
    {KEY_KP5, K::kh_Numpad5},
    {KEY_KP6, K::kh_Numpad6},
    {KEY_KPPLUS, K::kh_Add},
    {KEY_KP1, K::kh_Numpad1},
    {KEY_KP2, K::kh_Numpad2},
    {KEY_KP3, K::kh_Numpad3},
    {KEY_KP0, K::kh_Numpad0},
    {KEY_KPDOT, K::kh_Decimal},
    {KEY_F11, K::kh_F11},
    {KEY_F12, K::kh_F12},
    {KEY_KPENTER, K::kh_Return},
    {KEY_RIGHTCTRL, K::kh_RControl},
    {KEY_KPSLASH, K::kh_Divide},
    {KEY_SYSRQ, K::kh_Snapshot},
    {KEY_RIGHTALT, K::kh_RAlt},
    {KEY_HOME, K::kh_Home},
    {KEY_UP, K::kh_Up},
    {KEY_PAGEUP, K::kh_Prior},
    {KEY_LEFT, K::kh_Left},
    {KEY_RIGHT, K::kh_Right},
    {KEY_END, K::kh_End},
    {KEY_DOWN, K::kh_Down},
    {KEY_PAGEDOWN, K::kh_Next},
    {KEY_INSERT, K::kh_Insert},
    {KEY_DELETE, K::kh_Delete},
    {KEY_MUTE, K::kh_Volume_Mute},
    {KEY_VOLUMEDOWN, K::kh_Volume_Down},
    {KEY_VOLUMEUP, K::kh_Volume_Up},
    // The tables have no keypad "=": the "=" key is the nearest the mouse can send.
    {KEY_KPEQUAL, K::kh_OEM_Plus},
    {KEY_PAUSE, K::kh_Pause},
    {KEY_KPCOMMA, K::kh_Separator},
    {KEY_LEFTMETA, K::kh_LWIN},
    {KEY_RIGHTMETA, K::kh_RWIN},
    {KEY_COMPOSE, K::kh_APPS},  // the Menu key
    {KEY_STOP, K::kh_Browser_Stop},
    {KEY_HELP, K::kh_Help},
    {KEY_CALC, K::kh_Launch_App2},
    {KEY_MAIL, K::kh_Launch_Mail},
    {KEY_BOOKMARKS, K::kh_Browser_Favorites},
    {KEY_COMPUTER, K::kh_Launch_App1},
    {KEY_BACK, K::kh_Browser_Back},
    {KEY_FORWARD, K::kh_Browser_Forward},
    {KEY_NEXTSONG, K::kh_Media_Next_Track},
    {KEY_PLAYPAUSE, K::kh_Media_Play_Pause},
    {KEY_PREVIOUSSONG, K::kh_Media_Prev_Track},
    {KEY_STOPCD, K::kh_Media_Stop},
    {KEY_HOMEPAGE, K::kh_Browser_Home},
    {KEY_REFRESH, K::kh_Browser_Refresh},
    {KEY_F13, K::kh_F13},
    {KEY_F14, K::kh_F14},
    {KEY_F15, K::kh_F15},
    {KEY_F16, K::kh_F16},
    {KEY_F17, K::kh_F17},
    {KEY_F18, K::kh_F18},
    {KEY_F19, K::kh_F19},
    {KEY_F20, K::kh_F20},
    {KEY_F21, K::kh_F21},
    {KEY_F22, K::kh_F22},
    {KEY_F23, K::kh_F23},
    {KEY_F24, K::kh_F24},
    {KEY_PLAYCD, K::kh_Media_Play_Pause},
    {KEY_PAUSECD, K::kh_Media_Play_Pause},
    {KEY_SEARCH, K::kh_Browser_Search},
    {KEY_MEDIA, K::kh_Launch_Media_Select},
    {KEY_SELECT, K::kh_Select},
    {KEY_CLEAR, K::kh_Clear},
};

constexpr std::uint32_t kXKeyCodeOffset = 8;

// Indexed by code: the table above spread out once.
constexpr std::size_t kCodeCount = KEY_CLEAR + 1;
constexpr std::array<K, kCodeCount> Spread() {
  std::array<K, kCodeCount> byCode{};
  byCode.fill(K::kh_None);
  for (const Place& place : kPlaces) byCode[place.code] = place.key;
  return byCode;
}
constexpr std::array<K, kCodeCount> kByCode = Spread();

}  // namespace

model::TKeyboardHookKey KeyOfLinuxKeyCode(std::uint32_t code) {
  return code < kByCode.size() ? kByCode[code] : K::kh_None;
}

model::TKeyboardHookKey KeyOfXKeyCode(std::uint32_t keycode) {
  return keycode < kXKeyCodeOffset ? K::kh_None : KeyOfLinuxKeyCode(keycode - kXKeyCodeOffset);
}

}  // namespace corvid::platform
