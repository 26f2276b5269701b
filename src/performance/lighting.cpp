// SPDX-License-Identifier: MIT
#include "performance/lighting.h"

namespace corvid::performance {
namespace {

using model::LedFamilyKind;

// Combined with the mode (0..2) to form the whole mode byte a Sync mouse is given; mode 2 becomes
// 0x42.
constexpr std::uint8_t kSyncFamilyBits = 0x40;

// Off counts as a valid mode, so six values pass: 0 and 1..kLedModeCount.
bool IsValidMode(int mode) { return mode >= kLedModeOff && mode <= kLedModeCount; }

// Colours are numbered from 1 and the arrays from 0: colour 1 is index 0, colour 7 index 6.
// Callers pass only checked colour numbers.
std::size_t Index(int colour) { return static_cast<std::size_t>(colour - 1); }

// The step-time bar follows the mode in the same step: choosing off disables it, and any later
// mode 1..5 enables it again.
void CheckMode(LightingPageState& state, int mode) {
  state.checkedMode = mode;
  state.stepTimeEnabled = mode != kLedModeOff;
}

}  // namespace

std::string_view LedFamilyText(const LightingPageState& state) {
  return state.LedFamily ? model::LedFamilyText(*state.LedFamily) : std::string_view();
}

// An invalid mode is refused before the family is looked at, so even an unknown family never
// offers mode 6. For NT, mode 4 gives false and mode 5 true.
bool IsLedModeOffered(std::optional<LedFamilyKind> family, int mode) {
  if (!IsValidMode(mode)) return false;
  if (!family) return true;
  switch (*family) {
    case LedFamilyKind::RGB:
      return true;
    case LedFamilyKind::Sync:
      return mode <= 2;
    case LedFamilyKind::NT:
      return mode != 4;
  }
  // Reached only for a family value outside the three named cases.
  return false;
}

void FillLightingPage(const model::DataBuf& dataBuf, LightingPageState& state) {
  const model::ParameterSection& parameter = dataBuf.Parameter();
  // The family is read again on every fill, so a later take-back and the offered modes follow the
  // mouse last read.
  state.LedFamily = parameter.LedFamily();

  // A mode the family does not offer leaves the page's mode as it was.
  const int mode = parameter.LedMode();
  if (IsLedModeOffered(state.LedFamily, mode)) CheckMode(state, mode);

  // Kept as stored; it is not checked against 1..10 here.
  state.LedStepIndex = parameter.LedStep();

  // The colours are taken even from a mouse that cannot show them, so that a profile saved from it
  // keeps its colour bytes.
  state.coloursShown = *state.LedFamily != LedFamilyKind::Sync;
  // Each colour is copied as the bytes stand, not reduced to 4 bits, so a stored 0x3F stays 0x3F.
  for (int colour = 1; colour <= model::kLedColourCount; ++colour) {
    state.ledColour[Index(colour)] = parameter.LedColour(colour);
  }
}

// The mode byte is touched only when both a family and a checked mode are known; otherwise DataBuf
// keeps its mode byte as filled.
void LightingPageToDataBuf(const LightingPageState& state, model::DataBuf& dataBuf) {
  model::ParameterSection& parameter = dataBuf.Parameter();
  if (state.LedFamily && state.checkedMode) {
    const auto mode = static_cast<std::uint8_t>(*state.checkedMode);
    switch (*state.LedFamily) {
      case LedFamilyKind::RGB:
        parameter.SetLedModeByte(mode);
        break;
      case LedFamilyKind::Sync:
        // A Sync mode above 2 leaves the byte unchanged rather than writing a mode the family
        // lacks.
        if (mode <= 2) parameter.SetLedModeByte(kSyncFamilyBits | mode);
        break;
      case LedFamilyKind::NT:
        parameter.SetLedMode(mode);
        break;
    }
  }
  // The step time comes from the step index, 5 x step by the header's rule, so step 4 gives 20.
  parameter.SetLedStepTime(model::LedStepTimeOfStep(static_cast<unsigned>(state.LedStepIndex)));
  for (int colour = 1; colour <= model::kLedColourCount; ++colour) {
    parameter.SetLedColour(colour, state.ledColour[Index(colour)]);
  }
}

// Only the family is forgotten: mode, step and colours remain until the next fill, and with no
// family every mode counts as offered.
void ResetLightingPageForNoDevice(LightingPageState& state) { state.LedFamily.reset(); }

PageResult SetLedMode(session::Session& session, LightingPageState& state, int mode) {
  if (!IsValidMode(mode)) return PageResult::kInvalidArgument;
  if (const auto refusal = RefusePageClick(session)) return *refusal;
  if (!IsLedModeOffered(state.LedFamily, mode)) return PageResult::kNotOffered;

  // The page shows the new mode even when the write lock then stops the write, and DataBuf's mode
  // byte is not changed here.
  CheckMode(state, mode);
  if (session.WriteLock()) return PageResult::kLocked;
  ParameterWriter writer(session);
  writer.Write(
      model::kLedModeByteOffset,
      model::WithLedMode(session.DataBuf().Parameter().LedModeByte(), static_cast<unsigned>(mode)));
  return writer.Result();
}

PageResult SetLedStepTime(session::Session& session, LightingPageState& state, int segment) {
  // Checked before the page's refusal, so a bad segment is always kInvalidArgument.
  if (segment < 1 || segment > model::kLedStepCount) return PageResult::kInvalidArgument;
  if (const auto refusal = RefusePageClick(session)) return *refusal;
  if (!state.stepTimeEnabled) return PageResult::kNotOffered;

  state.LedStepIndex = segment;
  if (session.WriteLock()) return PageResult::kLocked;
  const std::uint8_t stepTime = model::LedStepTimeOfStep(static_cast<unsigned>(segment));
  // The copy byte catches up when the page is taken back into DataBuf.
  session.DataBuf().Parameter().Data()[model::kLedStepTimeOffset] = stepTime;
  ParameterWriter writer(session);
  // One two-byte group starting at the copy offset carries the same value twice.
  writer.Write(model::kLedStepTimeCopyOffset, stepTime, stepTime);
  return writer.Result();
}

PageResult SetLedColour(session::Session& session, LightingPageState& state, int colour,
                        model::ColourChannels chosen) {
  if (!model::IsValidLedColour(colour)) return PageResult::kInvalidArgument;
  if (const auto refusal = RefusePageClick(session)) return *refusal;
  if (!state.coloursShown) return PageResult::kNotOffered;

  // The state keeps the 4-bit result, not the chosen 8 bits: a chosen red of 200 gives 200*15/255
  // = 11.
  const model::ColourChannels channels = FourBitChannels(chosen);
  state.ledColour[Index(colour)] = channels;
  if (session.WriteLock()) return PageResult::kLocked;
  ParameterWriter writer(session);
  // Three bytes in one group, red, green and blue from the colour's offset; DataBuf's colour bytes
  // catch up only when the page is taken back.
  writer.Write(model::LedColourByteOffset(colour), channels.red, channels.green, channels.blue);
  return writer.Result();
}

}  // namespace corvid::performance
