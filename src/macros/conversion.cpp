// SPDX-License-Identifier: MIT
#include "macros/conversion.h"

#include <vector>

namespace corvid::macros {
namespace {

using common::kHexDigits;
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos` and moves past it; a malformed sequence yields U+FFFD and moves
// by one byte, so the walk always advances.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  // The caller must keep pos below text.size(). Each loop here runs only while that holds.
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // The lead byte sets the length: 110xxxxx starts two bytes, 1110xxxx three and 11110xxx four. A
  // continuation byte (10xxxxxx) or a byte from 0xF8 up found as a lead becomes U+FFFD.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // A sequence cut short at the end, such as a final lone 0xE2, steps by one byte. Any bytes that
  // follow are then read again as leads of their own.
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    // For E2 82 AC: the lead gives 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (C0 80 would decode to 0, below the minimum of 0x80), values past
  // 0x10FFFF and surrogate values.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return value;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Encodes in the same byte layouts that NextCodePoint reads. Callers in this file pass only
  // values up to 0x10FFFF.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool IsUtf8Text(std::string_view text) {
  // Empty text counts as UTF-8.
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    // A malformed sequence reads as U+FFFD and moves by one byte; a real U+FFFD takes three.
    if (NextCodePoint(text, pos) == kReplacement && pos == start + 1) return false;
  }
  return true;
}

namespace {

void AppendUnitHex(std::string& out, std::uint16_t unit) {
  // Four digits per unit, zero-padded, most significant nibble first.
  out += kHexDigits[(unit >> 12) & 0xF];
  out += kHexDigits[(unit >> 8) & 0xF];
  out += kHexDigits[(unit >> 4) & 0xF];
  out += kHexDigits[unit & 0xF];
}

bool IsHighSurrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string StrToUnicodeHex(std::string_view text) {
  std::string hex;
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = NextCodePoint(text, pos);
    // Decoding stops at the first NUL code point, and anything after it is dropped.
    if (cp == 0) break;
    if (cp >= 0x10000) {
      // kMaxUnicodeHexUnits counts UTF-16 units. A character that needs two units and would pass
      // the cap is dropped whole, never split, and the conversion ends there.
      if (units + 2 > kMaxUnicodeHexUnits) break;
      // U+1F600 gives offset 0xF600. 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200
      // gives 0xDE00.
      const char32_t offset = cp - 0x10000;
      AppendUnitHex(hex, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
      AppendUnitHex(hex, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
      units += 2;
    } else {
      if (units + 1 > kMaxUnicodeHexUnits) break;
      // Malformed input bytes arrive here as U+FFFD and are written as that unit.
      AppendUnitHex(hex, static_cast<std::uint16_t>(cp));
      units += 1;
    }
  }
  return hex;
}

std::string UnicodeHexToStr(std::string_view hex) {
  // Groups are taken from the end, so the units are collected backwards and turned around.
  std::vector<std::uint16_t> units;
  std::size_t remaining = hex.size();
  // A length that is not a multiple of four leaves 1 to 3 leading characters unread; for "X0041"
  // only "0041" is read. A group holding any non-hex digit is skipped whole.
  while (remaining >= 4) {
    const std::string_view group = hex.substr(remaining - 4, 4);
    remaining -= 4;
    std::uint16_t unit = 0;
    bool valid = true;
    for (const char digit : group) {
      const int value = HexDigitValue(digit);
      if (value < 0) {
        valid = false;
        break;
      }
      unit = static_cast<std::uint16_t>((unit << 4) | value);
    }
    if (valid) units.push_back(unit);
  }
  std::string text;
  // Walking the collected units backwards gives them in text order, so units[i - 1] is the unit
  // that follows in the text.
  for (std::size_t i = units.size(); i-- > 0;) {
    const std::uint16_t unit = units[i];
    if (IsHighSurrogate(unit) && i > 0 && IsLowSurrogate(units[i - 1])) {
      const std::uint16_t low = units[--i];
      // D83D followed by DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
      AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // A surrogate without its partner becomes U+FFFD.
      AppendUtf8(text, kReplacement);
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

}  // namespace corvid::macros
