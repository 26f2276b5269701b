// SPDX-License-Identifier: MIT
#include "macros/step_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "macros/conversion.h"
#include "model/key_tables.h"

namespace corvid::macros {
namespace {

// The largest delay the two delay bytes can hold; ParseDelay holds larger numbers to it, so "0
// 70000" encodes the same as "0 65535".
constexpr std::uint16_t kMaxDelay = 65535;
// Kind 1 and 2 lines end in " CODE:" and four hex digits.
constexpr std::size_t kKeyLineTailLength = 10;
// MacroToMemo looks only at the first four delay steps to pick the delay mode; samples it never
// fills stay 0.
constexpr std::size_t kDelaySampleSize = 4;

struct ModifierEntry {
  std::uint8_t mask;
  std::string_view name;
};
// ModifierName needs an exact match with one mask here, so any other mask byte has no name, and
// DecodeStep then shows its modifier step as a kind 9 byte.
constexpr std::array<ModifierEntry, 5> kModifiers{{
    {kModifierCtrl, "Ctrl"},
    {kModifierShift, "Shift"},
    {kModifierAlt, "Alt"},
    {kModifierLeftWindows, "Left Windows"},
    {kModifierRightWindows, "Right Windows"},
}};

struct ButtonEntry {
  std::uint8_t typeByte;
  std::string_view line;
};
// A button's type byte has bit 0x80 set on press (kind 1) and clear on release (kind 2);
// IsExactStep checks that bit against the line's kind. Each line ends in its own code, so LineCode
// reads "00A1" from the first entry and keeps "A1".
constexpr std::array<ButtonEntry, 10> kButtonLines{{
    {0xA1, "1 LeftKey CODE:00A1"},
    {0x21, "2 LeftKey CODE:0021"},
    {0xA2, "1 RightKey CODE:00A2"},
    {0x22, "2 RightKey CODE:0022"},
    {0xA4, "1 MiddleKey CODE:00A4"},
    {0x24, "2 MiddleKey CODE:0024"},
    {0xA8, "1 Forward CODE:00A8"},
    {0x28, "2 Forward CODE:0028"},
    {0xB0, "1 Backward CODE:00B0"},
    {0x30, "2 Backward CODE:0030"},
}};

std::string Hex2(std::uint8_t value) {
  return BytesToHexText(std::span<const std::uint8_t>(&value, 1));
}

bool IsHexText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

// The value of two hex digits, or -1.
int HexByteValue(std::string_view text, std::size_t pos) {
  // The bounds check keeps both reads inside the text; a missing digit gives -1 just as a non-hex
  // one does.
  if (pos + 2 > text.size()) return -1;
  const int high = HexDigitValue(text[pos]);
  const int low = HexDigitValue(text[pos + 1]);
  if (high < 0 || low < 0) return -1;
  return high * 16 + low;
}

// The delay of a "0 " line: a decimal number, 0 when the text is not one; held to 0..65535.
std::uint16_t ParseDelay(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  // A negative number is held to the bottom of the range, so "0 -5" is a 0 ms delay.
  if (negative) return 0;
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large even for unsigned long long reports out of range and, like any value above
  // 65535, is held to 65535.
  if (ec == std::errc::result_out_of_range || value > kMaxDelay) return kMaxDelay;
  return static_cast<std::uint16_t>(value);
}

// Whether the code digits of a step line are exactly one step of the line's kind, so that the line
// never adds bytes that would play as something else ("7 FDFFFF" is no repeat start).
bool IsExactStep(std::string_view line, std::string_view code) {
  // The first two code bytes, -1 when missing or not hex; a two-digit code has no second byte.
  const int first = HexByteValue(code, 0);
  const int second = code.size() >= 4 ? HexByteValue(code, 2) : -1;
  switch (line.front()) {
    case '1':
    case '2': {
      const bool down = line.front() == '1';
      // The code must follow "CODE:" directly, so a line with other text before its last four
      // digits is not taken as a step.
      if (!line.substr(0, line.size() - code.size()).ends_with("CODE:")) return false;
      // A leading 00 marks a mouse button: the second byte must be a listed button whose press bit
      // agrees with the line's kind, so a kind 2 line with code 00A1 is refused.
      if (first == 0x00) {
        const auto button = static_cast<std::uint8_t>(second);
        return !MouseButtonLine(button).empty() && ((button & 0x80) != 0) == down;
      }
      return first == (down ? kStepModifierDown : kStepModifierUp) ||
             first == (down ? kStepKeyDown : kStepKeyUp);
    }
    case '3':
    case '4':
    case '5':
    case '6': {
      // A pointer line is the kind digit, a space and eight digits: type, x, y and the 0x21 tail.
      if (line.size() != 10 || first != kStepPointerMove || HexByteValue(code, 6) != 0x21) {
        return false;
      }
      const int y = HexByteValue(code, 4);
      const auto moves = [](int value) { return value != 0x00 && value != 0x80; };
      // Exactly one axis moves and 0x80 never counts as a move, the same test DecodeStep applies,
      // so the bytes decode back to one pointer step.
      return (moves(second) && y == 0) || (second == 0 && moves(y));
    }
    case '7':
      // A repeat start carries a count byte after its type; a repeat end and a kind 9 line are one
      // byte each.
      return line.size() == 6 && first == kStepRepeatStart;
    case '8':
      return line.size() == 4 && first == kStepRepeatEnd;
    case '9':
      return line.size() == 4;
    default:
      return false;
  }
}

// The hex digits a step line contributes, or an empty text when it adds nothing.
std::string LineCode(std::string_view line) {
  if (line.empty()) return {};
  std::size_t take = 0;
  switch (line.front()) {
    case '0': {
      // The delay becomes FE followed by its high and low byte; "0 300" gives the bytes FE, 01,
      // 2C.
      const std::uint16_t delay = ParseDelay(line.size() > 2 ? line.substr(2) : std::string_view{});
      return "FE" + Hex2(static_cast<std::uint8_t>(delay >> 8)) +
             Hex2(static_cast<std::uint8_t>(delay & 0xFF));
    }
    case '1':
    case '2':
      take = 4;
      break;
    case '3':
    case '4':
    case '5':
    case '6':
      take = 8;
      break;
    case '7':
      take = 4;
      break;
    case '8':
    case '9':
      take = 2;
      break;
    default:
      return {};
  }
  // `take` is the number of trailing hex digits that carry the code; the line must also hold the
  // kind digit and its space, so "8 FC" just passes with take 2.
  if (line.size() < take + 2) return {};
  std::string code(line.substr(line.size() - take));
  if (!IsHexText(code)) return {};
  // Lower-case hex is raised to upper case, so a code written in either case yields the same
  // digits.
  std::transform(code.begin(), code.end(), code.begin(),
                 [](char c) { return static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c); });
  if (!IsExactStep(line, code)) return {};
  // A mouse button's type byte stands alone, so its 00 is dropped; key and modifier codes keep
  // both bytes, e.g. "8204".
  if ((line.front() == '1' || line.front() == '2') && code.starts_with("00")) code.erase(0, 2);
  return code;
}

std::string UnrecognisedLine(std::uint8_t byte) { return "9 " + Hex2(byte); }

bool IsListedModifier(std::uint8_t mask) { return !ModifierName(mask).empty(); }

struct DecodedStep {
  std::string line;
  // The number of body bytes the step uses; an unrecognised byte uses one, so decoding goes on at
  // the next byte.
  std::size_t advance = 1;
  bool unrecognised = false;  // a byte without a step: a kind 9 line
};

// The step at `offset`, as the list shows it. Operands are read from `body` even past the steps,
// never past its end.
DecodedStep DecodeStep(std::span<const std::uint8_t> body, std::size_t offset) {
  const std::uint8_t type = body[offset];
  // `offset` must lie inside `body`; a step whose operands would run past the end gets no line and
  // falls back to kind 9 below.
  const std::size_t available = body.size() - offset;
  DecodedStep step;
  if (type == kStepDelay) {
    if (available >= 3) {
      step.line =
          DelayStepLine(static_cast<std::uint16_t>(body[offset + 1] * 256 + body[offset + 2]));
      step.advance = 3;
    }
  } else if (type == kStepModifierDown || type == kStepModifierUp) {
    // With an unlisted mask the type byte becomes a kind 9 line and the mask byte is decoded next
    // as a step of its own.
    if (available >= 2 && IsListedModifier(body[offset + 1])) {
      step.line = ModifierStepLine(type == kStepModifierDown, body[offset + 1]);
      step.advance = 2;
    }
  } else if (type == kStepKeyDown || type == kStepKeyUp) {
    if (available >= 2) {
      const std::uint8_t usage = body[offset + 1];
      step.line = KeyStepLine(type == kStepKeyDown, model::NameOfUsage(usage), usage);
      step.advance = 2;
    }
  } else if (type == kStepPointerMove) {
    if (available >= 4 && body[offset + 3] == kPointerMoveTail) {
      const std::uint8_t x = body[offset + 1];
      const std::uint8_t y = body[offset + 2];
      // Exactly one axis moves, and 0x80 (-128) is never written.
      const bool onX = x != 0 && x != 0x80 && y == 0;
      const bool onY = x == 0 && y != 0 && y != 0x80;
      if (onX || onY) {
        const std::uint8_t value = onX ? x : y;
        // A byte above 0x7F is a negative move in two's complement: 0xFB gives -5.
        step.line = PointerMoveStepLine(onX, value < 0x80 ? value : value - 256);
        step.advance = 4;
      }
    }
  } else if (type == kStepRepeatStart) {
    if (available >= 2) {
      step.line = RepeatStartStepLine(body[offset + 1]);
      step.advance = 2;
    }
  } else if (type == kStepRepeatEnd) {
    // A repeat end has no operand, so its advance stays 1.
    step.line = RepeatEndStepLine();
  } else {
    // Any other byte is tried as a mouse button; an unlisted one gives an empty line and becomes
    // kind 9 below.
    step.line = std::string(MouseButtonLine(type));
  }
  if (step.line.empty()) {
    step = {UnrecognisedLine(type), 1, true};
  }
  return step;
}

// The first of the encoded lines that would not read back as itself: a kind 9 byte that starts a
// step with the bytes after it ("9 02" before "0 100" plays as a key up and swallows the delay) or
// is a step of its own ("9 FC"), a step line whose code reads as bytes without a step ("1
// CODE:8103" has no listed modifier), or a kind 9 0x00 that makes three zeros, where a body kept
// without its length would end. Nothing when every line reads back as one step of its own length.
std::optional<std::size_t> FirstLineNotReadBack(const std::vector<std::string>& codes,
                                                const MacroLines& lines,
                                                const std::vector<std::size_t>& lineOf) {
  // The codes joined into bytes in order, just as MemoToMacro writes them.
  std::vector<std::uint8_t> body;
  for (const std::string& code : codes) {
    for (std::size_t i = 0; i + 1 < code.size(); i += 2) {
      body.push_back(static_cast<std::uint8_t>(HexByteValue(code, i)));
    }
  }
  const std::size_t length = body.size();
  // Found before the padding is added, so `end < length` means the first run of three zeros starts
  // among the steps themselves.
  const std::size_t end = FindTerminatorOffset(body);
  // The terminator and the slot's zero fill, as the decoder sees them.
  body.resize(length + 4, 0x00);
  std::size_t offset = 0;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const DecodedStep step = DecodeStep(body, offset);
    const bool unknownByte = lines[lineOf[k]].front() == '9';
    // Each code must decode to exactly its own number of bytes, and as an unknown byte exactly
    // when its line is kind 9.
    if (step.advance != codes[k].size() / 2 || step.unrecognised != unknownByte) return k;
    // A kind 9 zero at the start of the first three-zero run, or up to two bytes into it, would
    // end the body early wherever its length is found by looking for that run.
    if (unknownByte && body[offset] == kStepTerminator && end < length && offset >= end &&
        offset <= end + 2) {
      return k;
    }
    offset += step.advance;
  }
  return std::nullopt;
}

}  // namespace

std::string_view ModifierName(std::uint8_t mask) {
  for (const ModifierEntry& entry : kModifiers) {
    if (entry.mask == mask) return entry.name;
  }
  return {};
}

std::string_view MouseButtonLine(std::uint8_t typeByte) {
  for (const ButtonEntry& entry : kButtonLines) {
    if (entry.typeByte == typeByte) return entry.line;
  }
  return {};
}

std::string DelayModeLine(DelayMode mode, std::uint16_t defaultDelay) {
  switch (mode) {
    case DelayMode::kRecordedDelay:
      return "10";
    case DelayMode::kDefaultDelay:
      return "01" + std::to_string(defaultDelay);
    case DelayMode::kNoDelay:
      break;
  }
  return "00";
}

// Undoes DelayModeLine; the default must be digits alone worth 1 to 65535, so "01", "010" and "01
// 5" are refused.
std::optional<DelaySetting> DelaySettingOfLine(std::string_view line0) {
  if (line0 == "00") return DelaySetting{DelayMode::kNoDelay, 0};
  if (line0 == "10") return DelaySetting{DelayMode::kRecordedDelay, 0};
  if (!line0.starts_with("01")) return std::nullopt;
  const std::string_view digits = line0.substr(2);
  unsigned delay = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), delay);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || delay < 1 ||
      delay > 65535) {
    return std::nullopt;
  }
  return DelaySetting{DelayMode::kDefaultDelay, static_cast<std::uint16_t>(delay)};
}

std::string DelayStepLine(std::uint16_t milliseconds) {
  return "0 " + std::to_string(milliseconds);
}

std::string ModifierStepLine(bool down, std::uint8_t mask) {
  return std::string(down ? "1 " : "2 ") + std::string(ModifierName(mask)) +
         " CODE:" + (down ? "81" : "01") + Hex2(mask);
}

std::string KeyStepLine(bool down, std::string_view keyName, std::uint8_t usage) {
  return std::string(down ? "1 " : "2 ") + std::string(keyName) + " CODE:" + (down ? "82" : "02") +
         Hex2(usage);
}

// Only nonzero moves from -127 to 127 get a line, which keeps the 0x80 byte unwritten; an x move
// of 5 gives "3 04050021".
std::string PointerMoveStepLine(bool xAxis, int value) {
  if (value == 0 || value < -127 || value > 127) return {};
  const std::string digits = Hex2(static_cast<std::uint8_t>(value & 0xFF));
  if (xAxis) return std::string(value > 0 ? "3 04" : "4 04") + digits + "0021";
  return std::string(value > 0 ? "5 0400" : "6 0400") + digits + "21";
}

// The count byte is written as given, 0 included.
std::string RepeatStartStepLine(std::uint8_t count) { return "7 FD" + Hex2(count); }

std::string RepeatEndStepLine() { return "8 FC"; }

EncodedMacro MemoToMacro(const MacroLines& lines) {
  EncodedMacro result;
  std::vector<std::string> codes;
  std::vector<std::size_t> lineOf;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string code = LineCode(lines[i]);
    if (code.empty()) {
      result.droppedLines.push_back(i);
      continue;
    }
    codes.push_back(std::move(code));
    lineOf.push_back(i);
  }
  // Leaving a line out may change how the one before it reads back, so the check starts over.
  while (const std::optional<std::size_t> stray = FirstLineNotReadBack(codes, lines, lineOf)) {
    result.droppedLines.push_back(lineOf[*stray]);
    codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(*stray));
    lineOf.erase(lineOf.begin() + static_cast<std::ptrdiff_t>(*stray));
  }
  // Lines dropped by the read-back check can come before ones dropped while coding, so the list is
  // sorted.
  std::sort(result.droppedLines.begin(), result.droppedLines.end());
  std::string hex;
  for (const std::string& code : codes) hex += code;
  // The terminator counts toward the length: two key steps of two bytes each give a length of 5.
  hex += "00";
  result.length = hex.size() / 2;
  // A body that is too long is refused with no body bytes and no hex text, but droppedLines is
  // still filled.
  if (result.length > kMacroBodySize) {
    result.error = EncodeError::kTooLong;
    result.reason = "the macro needs " + std::to_string(result.length) + " bytes, more than the " +
                    std::to_string(kMacroBodySize) + " a macro can hold";
    return result;
  }
  for (std::size_t i = 0; i < result.length; ++i) {
    result.body[i] = static_cast<std::uint8_t>(HexByteValue(hex, i * 2));
  }
  result.hexText = std::move(hex);
  return result;
}

DecodedMacro MacroToMemo(std::span<const std::uint8_t> body, std::size_t count) {
  DecodedMacro result;
  result.lines.emplace_back("00");
  std::array<std::uint16_t, kDelaySampleSize> delaySample{};
  std::size_t sampled = 0;

  count = std::min(count, body.size());
  std::size_t offset = 0;
  while (offset < count) {
    DecodedStep step = DecodeStep(body, offset);
    if (step.unrecognised) ++result.unrecognisedBytes;
    // Only delays read as whole three-byte steps are sampled, and only the first four of them.
    if (body[offset] == kStepDelay && step.advance == 3 && sampled < kDelaySampleSize) {
      delaySample[sampled++] =
          static_cast<std::uint16_t>(body[offset + 1] * 256 + body[offset + 2]);
    }
    result.lines.push_back(std::move(step.line));
    offset += step.advance;
  }

  // Unfilled samples count as 0: no delays gives no delay, four delays of 20 give a default of 20,
  // and a single delay of 20 samples as {20,0,0,0}, so it is recorded.
  const bool allZero =
      std::all_of(delaySample.begin(), delaySample.end(), [](std::uint16_t d) { return d == 0; });
  const bool allEqual = std::all_of(delaySample.begin(), delaySample.end(),
                                    [&](std::uint16_t d) { return d == delaySample[0]; });
  if (allZero) {
    result.delayMode = DelayMode::kNoDelay;
  } else if (allEqual) {
    result.delayMode = DelayMode::kDefaultDelay;
    result.defaultDelay = delaySample[0];
  } else {
    result.delayMode = DelayMode::kRecordedDelay;
  }
  result.lines[0] = DelayModeLine(result.delayMode, result.defaultDelay);
  return result;
}

std::size_t FindTerminatorOffset(std::span<const std::uint8_t> slot) {
  // Positions past the end count as zero, so the search always stops, at the latest at the slot's
  // size; bytes {0x82, 0x04, 0x00} give 2, and an empty slot gives 0.
  const auto zeroAt = [&](std::size_t i) { return i >= slot.size() || slot[i] == 0; };
  std::size_t i = 0;
  while (!(zeroAt(i) && zeroAt(i + 1) && zeroAt(i + 2))) ++i;
  return i;
}

std::string StepLineDisplayText(std::string_view line) {
  if (line.empty()) return {};
  // Value of the two hex digits at `pos` in decimal, or the digits as they are when not hex.
  const auto value = [&](std::size_t pos, bool negative) {
    const int byte = HexByteValue(line, pos);
    // Digits that are not hex are shown as they stand.
    if (byte < 0) return std::string(pos < line.size() ? line.substr(pos, 2) : "");
    return std::to_string(negative ? byte - 256 : byte);
  };
  switch (line.front()) {
    case '0':
      return std::string(line.size() > 2 ? line.substr(2) : "") + " ms";
    case '1':
    case '2':
      // A key line shows the name between "1 " and the " CODE:" tail; a line too short to hold a
      // name shows nothing.
      if (line.size() <= 2 + kKeyLineTailLength) return {};
      return std::string(line.substr(2, line.size() - 2 - kKeyLineTailLength));
    case '3':
    case '4':
      // The x byte sits after the type digits; kinds 4 and 6 show it negative, so "4 04FB0021"
      // shows -5.
      return "X-Axis  " + value(4, line.front() == '4');
    case '5':
    case '6':
      return "Y-Axis  " + value(6, line.front() == '6');
    case '7':
      return "Rep-Start  " + value(4, false);
    case '8':
      return "Rep-Stop";
    case '9':
      return "Unknown " + std::string(line.size() > 2 ? line.substr(2) : "");
    default:
      return std::string(line);
  }
}

std::string MacroLineDisplayText(const MacroLines& lines, std::size_t index) {
  if (index >= lines.size()) return {};
  if (index > 0) return StepLineDisplayText(lines[index]);
  const std::string_view mode = lines[0];
  if (mode == "00") return "No delay";
  if (mode == "10") return "Recorded delay";
  if (mode.starts_with("01") && mode.size() > 2) {
    return "Default delay " + std::string(mode.substr(2)) + " ms";
  }
  return {};
}

}  // namespace corvid::macros
