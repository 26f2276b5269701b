// SPDX-License-Identifier: MIT
#include "platform/key_positions.h"

#include <gtest/gtest.h>

#include <set>

namespace corvid::platform {
namespace {

using K = model::TKeyboardHookKey;

TEST(KeyPositionsTest, XKeyCodesNameThePlaceOnTheKeyboard) {
  struct Case {
    std::uint32_t keycode;
    K key;
  };
  const Case cases[] = {
      {38, K::kh_A},  // the A place, whatever the layout puts there
      {24, K::kh_Q},  // AltGr+Q gives "@" on a German keyboard: still the Q place
      {52, K::kh_Z},  // "Y" on a German keyboard
      {10, K::kh_1},
      {19, K::kh_0},
      {20, K::kh_OEM_Minus},
      {49, K::kh_OEM_3},
      {50, K::kh_LShift},
      {62, K::kh_RShift},
      {37, K::kh_LControl},
      {105, K::kh_RControl},
      {64, K::kh_LAlt},
      {108, K::kh_RAlt},  // AltGr
      {133, K::kh_LWIN},
      {134, K::kh_RWIN},
      {135, K::kh_APPS},    // the Menu key
      {79, K::kh_Numpad7},  // with Num Lock off too
      {104, K::kh_Return},  // keypad Enter
      {91, K::kh_Decimal},
      {67, K::kh_F1},
      {191, K::kh_F13},
      {123, K::kh_Volume_Up},
      {166, K::kh_Browser_Back},
      {94, K::kh_None},  // the ISO key left of Z: no key of the tables
      {97, K::kh_None},  // the Japanese Ro key
      {0, K::kh_None},
      {7, K::kh_None},
      {100000, K::kh_None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keycode);
    EXPECT_EQ(KeyOfXKeyCode(c.keycode), c.key);
  }
}

// Every key the mouse can store sits at some place. The side-less Shift, Ctrl and Alt are the
// sided keys there; OEM_8 has no place of its own.
TEST(KeyPositionsTest, EveryStorableKeyHasAPlace) {
  std::set<K> reached;
  for (std::uint32_t code = 0; code < 0x300; ++code) reached.insert(KeyOfLinuxKeyCode(code));
  const std::set<K> placeless = {K::kh_Shift, K::kh_Control, K::kh_Alt, K::kh_OEM_8};
  for (int i = 0; i < model::kKeyboardHookKeyCount; ++i) {
    const auto key = static_cast<K>(i);
    if (model::UsageOfKey(key) == 0 || placeless.contains(key)) continue;
    EXPECT_TRUE(reached.contains(key)) << model::NameOfKey(key);
  }
}

}  // namespace
}  // namespace corvid::platform
