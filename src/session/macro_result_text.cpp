#include "session/macro_result_text.h"

#include <array>
#include <utility>

#include "model/key_code_text.h"

namespace corvid::session {
namespace {

namespace t = macro_text;

constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kTexts{{
    {t::kNameEmpty, "Nothing to do: the name is empty."},
    {t::kNameTooLong,
     "A macro name holds at most 8 characters (an emoji counts as two). The name was not "
     "stored."},
    {t::kNameNotText, "A macro name must be text without NUL characters. The name was not stored."},
    {t::kLibraryFull, "The PC macro library is full."},
    {t::kNoSuchLibraryMacro, "There is no such macro in the PC macro library."},
    {t::kNoMacroInFile, "The file holds no macro."},
    {t::kShortFile,
     "The file is shorter than its format: only the macros it held whole were read."},
    {t::kMouseFull, "The mouse holds as many macros as it can."},
    {t::kNoSuchMouseMacro, "There is no such macro in the mouse."},
    {t::kBadName, "This macro's name cannot be stored in the mouse."},
    {t::kSeamOverflow,
     "One of this macro's steps would fall on the border between the two halves of the mouse's "
     "macro memory, where the mouse needs one extra byte, and with that byte the macro no longer "
     "fits. Shorten the macro by one step and add it again."},
    {t::kWouldNotReadBack,
     "This macro cannot be deleted on its own: the mouse would read the macros around it "
     "differently. Nothing was changed."},
    {t::kMouseWriteFailed,
     "The mouse did not take the whole macro memory%1; write it again before relying on its "
     "macros."},
    {t::kMemoryUnknown, "The mouse's macro memory is not known yet."},
    {t::kButtonFellBack, "Button %1 of %2 lost its macro and now does %3."},
    {t::kButtonRepointed, "Button %1 of %2 now plays %3."},
    {t::kStepNotANumber, "Enter a number in the field first."},
    {t::kStepZeroMove, "A move of 0 moves nothing: enter a value from -127 to 127."},
    {t::kStepTooLong, "The macro would not fit in its 256 bytes."},
    {t::kRecordingFull, "The macro is full: the recording has stopped."},
    {t::kRecordingReleased, "The keys and buttons still held were released at its end."},
    {t::kRecordingWindowOnly, "Only keys and clicks in this window are recorded: %1."},
    {t::kRecordingNoInput, "The recording cannot start: %1."},
    {t::kListLibrary, "PC library"},
    {t::kListMouse, "mouse"},
    {t::kListSteps, "steps"},
    {t::kCommandOfList, "%1 (%2)"},
}};

// The page buttons that name the three layers.
constexpr std::array<std::string_view, 3> kLayerNameKeys{"Str004", "Str005", "Str006"};

}  // namespace

std::string_view MacroText(std::string_view key) {
  for (const auto& [textKey, text] : kTexts) {
    if (textKey == key) return text;
  }
  return {};
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto index = static_cast<std::size_t>(next - '1');
    if (pattern[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
      text += *(values.begin() + index);
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string_view LibraryStatusKey(macros::PCMacroStatus status) {
  using S = macros::PCMacroStatus;
  switch (status) {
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
    case S::kDone:
    case S::kDuplicateName:  // "Str106"
    case S::kReadFailed:     // the file's error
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
    case S::kDone:
    case S::kNotEditable:  // the commands are not offered then
    case S::kNoStep:
    case S::kBoxClosed:
    case S::kRecording:
      break;
  }
  return {};
}

std::string LibraryResultText(const Session& session, const macros::PCMacroResult& result) {
  if (!result.messageKey.empty()) return session.Text(result.messageKey);
  if (!result.message.empty()) return result.message;
  return std::string(MacroText(LibraryStatusKey(result.status)));
}

std::string ReboundKeyText(const Session& session, const macros::ReboundKey& key,
                           const model::CodeCaptionContext& context) {
  const std::string layer = key.layer >= 0 && key.layer < 3
                                ? session.Text(kLayerNameKeys[static_cast<std::size_t>(key.layer)])
                                : std::to_string(key.layer + 1);
  std::string function = model::CodeDisplayText(key.code, context).caption;
  if (function.empty()) function = model::SlotCodeText(key.code);
  return FillIn(MacroText(key.fellBack ? t::kButtonFellBack : t::kButtonRepointed),
                {std::to_string(key.slot), layer, function});
}

std::string CommandOfListText(std::string_view caption, std::string_view listKey) {
  return FillIn(MacroText(t::kCommandOfList), {caption, MacroText(listKey)});
}

}  // namespace corvid::session
