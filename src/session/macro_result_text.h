// SPDX-License-Identifier: MIT
#pragma once

// What the macro operations tell the user, for the window and the command line alike: each outcome
// has one text of the tool's own (shell/tool_texts), found here by its status, so that both front
// ends say the same thing about the same outcome in the user's language.

#include <string>
#include <string_view>

#include "macros/device_macro_bindings.h"
#include "macros/device_macros.h"
#include "macros/macro_editor.h"
#include "macros/pc_macro_library.h"
#include "model/function_codes.h"
#include "session/library_messages.h"
#include "session/session.h"

namespace corvid::session {

// The keys of the macro texts in the tool's own texts.
namespace macro_text {
inline constexpr std::string_view kNameEmpty = "MacroNameEmpty";
inline constexpr std::string_view kNameTooLong = "MacroNameTooLong";
inline constexpr std::string_view kNameNotText = "MacroNameNotText";
inline constexpr std::string_view kLibraryFull = "MacroLibraryFull";
inline constexpr std::string_view kNoSuchLibraryMacro = "MacroNotInLibrary";
inline constexpr std::string_view kNoMacroInFile = "MacroFileHoldsNone";
inline constexpr std::string_view kShortFile = "MacroFileShort";
inline constexpr std::string_view kMouseFull = "MouseMacrosFull";
inline constexpr std::string_view kNoSuchMouseMacro = "MacroNotInMouse";
inline constexpr std::string_view kBadName = "MacroNameNotStorable";
inline constexpr std::string_view kSeamOverflow = "MacroPageSeam";
inline constexpr std::string_view kWouldNotReadBack = "MacroNotDeletableAlone";
inline constexpr std::string_view kMemoryUnknown = "MacroMemoryUnknown";
inline constexpr std::string_view kButtonFellBack = "ButtonLostMacro";
inline constexpr std::string_view kButtonRepointed = "ButtonNowPlays";
inline constexpr std::string_view kStepNotANumber = "EnterNumberFirst";
inline constexpr std::string_view kStepZeroMove = "MoveOfZero";
inline constexpr std::string_view kStepTooLong = "MacroWouldNotFit";
inline constexpr std::string_view kRecordingFull = "RecordingFull";
inline constexpr std::string_view kRecordingReleased = "RecordingReleasedHeld";
inline constexpr std::string_view kRecordingWindowOnly = "RecordingWindowOnly";
inline constexpr std::string_view kRecordingNoInput = "RecordingCannotStart";
inline constexpr std::string_view kListLibrary = "ListPcLibrary";
inline constexpr std::string_view kListMouse = "ListMouse";
inline constexpr std::string_view kListSteps = "ListSteps";
}  // namespace macro_text

// The key of the text that tells a status; empty where there is nothing to tell (done, ignored by
// design) or where the result carries its own words (a language message key, a file's error).
std::string_view LibraryStatusKey(macros::PCMacroStatus status);
std::string_view DeviceMacroStatusKey(macros::DeviceMacroStatus status);
std::string_view EditStatusKey(macros::EditStatus status);

// A button slot whose code a delete changed: "Button 3 of Main Control lost its macro and now does
// Left Key." or "Button 5 of Alternate Key now plays Combo." The layer is named as its page
// button is, the function as its label shows it.
std::string ReboundKeyText(const Session& session, const macros::ReboundKey& key,
                           const model::CodeCaptionContext& context);

// A command of one of the macro page's lists, as a screen reader names it: "Delete Macro (PC
// library)".
std::string CommandOfListText(const Session& session, std::string_view caption,
                              std::string_view listKey);

// Why the recorder hears only the window, or cannot start: the input sources say it with the key
// of a tool text where there is one, else in their own words.
std::string InputProblemText(const Session& session, std::string_view problem);

}  // namespace corvid::session
