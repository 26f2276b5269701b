// SPDX-License-Identifier: MIT
#pragma once

// What the macro operations tell the user in words the language files do not hold, for the window
// and the command line alike: each text is worded once here, under a stable key, so that both
// front ends say the same thing about the same outcome.

#include <initializer_list>
#include <string>
#include <string_view>

#include "macros/device_macro_bindings.h"
#include "macros/device_macros.h"
#include "macros/macro_editor.h"
#include "macros/pc_macro_library.h"
#include "model/function_codes.h"
#include "session/session.h"

namespace corvid::session {

// The keys of the texts below.
namespace macro_text {
inline constexpr std::string_view kNameEmpty = "macro.name.empty";
inline constexpr std::string_view kNameTooLong = "macro.name.too-long";
inline constexpr std::string_view kNameNotText = "macro.name.not-text";
inline constexpr std::string_view kLibraryFull = "macro.library.full";
inline constexpr std::string_view kNoSuchLibraryMacro = "macro.library.no-such-macro";
inline constexpr std::string_view kNoMacroInFile = "macro.import.no-macro";
inline constexpr std::string_view kShortFile = "macro.import.short-file";
inline constexpr std::string_view kMouseFull = "macro.mouse.full";
inline constexpr std::string_view kNoSuchMouseMacro = "macro.mouse.no-such-macro";
inline constexpr std::string_view kBadName = "macro.mouse.bad-name";
inline constexpr std::string_view kSeamOverflow = "macro.mouse.seam-overflow";
inline constexpr std::string_view kWouldNotReadBack = "MacroNotDeletableAlone";
inline constexpr std::string_view kMouseWriteFailed = "macro.mouse.write-failed";
inline constexpr std::string_view kMemoryUnknown = "macro.mouse.memory-unknown";
inline constexpr std::string_view kButtonFellBack = "macro.button.fell-back";
inline constexpr std::string_view kButtonRepointed = "macro.button.repointed";
inline constexpr std::string_view kStepNotANumber = "EnterNumberFirst";
inline constexpr std::string_view kStepZeroMove = "macro.step.zero-move";
inline constexpr std::string_view kStepTooLong = "macro.step.too-long";
inline constexpr std::string_view kRecordingFull = "macro.recording.full";
inline constexpr std::string_view kRecordingReleased = "macro.recording.released";
inline constexpr std::string_view kRecordingWindowOnly = "macro.recording.window-only";
inline constexpr std::string_view kRecordingNoInput = "macro.recording.no-input";
inline constexpr std::string_view kListLibrary = "macro.list.library";
inline constexpr std::string_view kListMouse = "macro.list.mouse";
inline constexpr std::string_view kListSteps = "macro.list.steps";
inline constexpr std::string_view kCommandOfList = "macro.list.command";
}  // namespace macro_text

// The text of a key; empty for a key that has none. "%1", "%2", ... stand for the values a
// caller fills in with FillIn.
std::string_view MacroText(std::string_view key);
// `pattern` with "%1", "%2", ... replaced by the values, in order.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// The key of the text that tells a status; empty where there is nothing to tell (done, ignored by
// design) or where the result carries its own words (a language message key, a file's error).
std::string_view LibraryStatusKey(macros::PCMacroStatus status);
std::string_view DeviceMacroStatusKey(macros::DeviceMacroStatus status);
std::string_view EditStatusKey(macros::EditStatus status);

// What a library result tells the user: its language message, its file error, or the words of its
// status; empty when there is nothing to tell.
std::string LibraryResultText(const Session& session, const macros::PCMacroResult& result);

// A button slot whose code a delete changed: "Button 3 of Main Control lost its macro and now does
// Left Key." or "Button 5 of Alternate Key now plays Combo." The layer is named as its page
// button is, the function as its label shows it.
std::string ReboundKeyText(const Session& session, const macros::ReboundKey& key,
                           const model::CodeCaptionContext& context);

// A command of one of the macro page's lists, as a screen reader names it: "Delete Macro (PC
// library)".
std::string CommandOfListText(std::string_view caption, std::string_view listKey);

}  // namespace corvid::session
