// SPDX-License-Identifier: MIT
#include "session/macro_result_text.h"

#include <array>

#include "model/key_code_text.h"
#include "shell/tool_texts.h"

namespace corvid::session {
namespace {

namespace t = macro_text;

// The page buttons that name the three layers.
constexpr std::array<std::string_view, 3> kLayerNameKeys{"Str004", "Str005", "Str006"};

}  // namespace

std::string_view LibraryStatusKey(macros::PCMacroStatus status) {
  using S = macros::PCMacroStatus;
  switch (status) {
    // An ignored command is told as an empty name.
    case S::kIgnored:
      return t::kNameEmpty;
    case S::kLibraryFull:
      return t::kLibraryFull;
    case S::kNameTooLong:
      return t::kNameTooLong;
    case S::kNameNotText:
      return t::kNameNotText;
    case S::kNoSuchMacro:
      return t::kNoSuchLibraryMacro;
    case S::kNoMacroInFile:
      return t::kNoMacroInFile;
    // Each status that breaks here falls to the empty view after the switch.
    case S::kDone:
    case S::kDuplicateName:  // "Str106"
    case S::kNotWholeFile:   // these carry their own words
    case S::kChangedElsewhere:
    case S::kBusy:
    case S::kReadFailed:  // the file's error
    case S::kWriteFailed:
      break;
  }
  return {};
}

std::string_view DeviceMacroStatusKey(macros::DeviceMacroStatus status) {
  using S = macros::DeviceMacroStatus;
  switch (status) {
    case S::kFull:
      return t::kMouseFull;
    case S::kNoSuchMacro:
      return t::kNoSuchMouseMacro;
    case S::kBadName:
      return t::kBadName;
    case S::kSeamOverflow:
      return t::kSeamOverflow;
    case S::kWouldNotReadBack:
      return t::kWouldNotReadBack;
    case S::kDone:
    // A missing layout and an out-of-range macro get no key here, since they are told elsewhere.
    case S::kNoLayout:    // no mouse: told as such
    case S::kOutOfRange:  // "Str103" says it
      break;
  }
  return {};
}

std::string_view EditStatusKey(macros::EditStatus status) {
  using S = macros::EditStatus;
  switch (status) {
    case S::kNotANumber:
      return t::kStepNotANumber;
    case S::kZeroMove:
      return t::kStepZeroMove;
    case S::kTooLong:
      return t::kStepTooLong;
    // Statuses whose commands are not offered, or that need no words, give an empty key.
    case S::kDone:
    case S::kNotEditable:  // the commands are not offered then
    case S::kNoStep:
    case S::kBoxClosed:
    case S::kRecording:
      break;
  }
  return {};
}

std::string ReboundKeyText(const Session& session, const macros::ReboundKey& key,
                           const model::CodeCaptionContext& context) {
  // Layers 0 to 2 are named as their page buttons are; any other layer is shown one-based, so
  // layer 3 reads "4".
  const std::string layer = key.layer >= 0 && key.layer < 3
                                ? session.Text(kLayerNameKeys[static_cast<std::size_t>(key.layer)])
                                : std::to_string(key.layer + 1);
  std::string function = model::CodeDisplayText(key.code, context).caption;
  // A code with no caption in this context is shown as its raw slot code text.
  if (function.empty()) function = model::SlotCodeText(key.code);
  // `fellBack` picks the text, which receives the slot, the layer name and the function in that
  // order.
  return shell::WithArguments(session.Text(key.fellBack ? t::kButtonFellBack : t::kButtonRepointed),
                              {std::to_string(key.slot), layer, function});
}

std::string CommandOfListText(const Session& session, std::string_view caption,
                              std::string_view listKey) {
  // The list's text follows the caption in parentheses.
  return std::string(caption) + " (" + session.Text(listKey) + ")";
}

std::string InputProblemText(const Session& session, std::string_view problem) {
  std::string text = session.Text(problem);
  // An empty text means the problem is not a known key, so its own words are returned as given.
  return text.empty() ? std::string(problem) : text;
}

}  // namespace corvid::session
