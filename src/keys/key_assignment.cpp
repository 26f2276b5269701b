// SPDX-License-Identifier: MIT
#include "keys/key_assignment.h"

#include <algorithm>

#include "model/key_code_text.h"
#include "shell/language_file.h"

namespace corvid::keys {
namespace {

inline constexpr int kKbSwitchMenuTag = 1002;

// Checks shared by the assignments, in this order: a layer or slot out of range is
// kInvalidArgument before the session is asked, then any refusal the session gives for page
// clicks, then Fixed Control, which can't be edited, gives kNotOffered. Nothing means the
// assignment may go on.
std::optional<PageResult> RefuseSlot(session::Session& session, const KeyPageState& page,
                                     int slot) {
  if (!model::IsValidLayer(page.layer) || !model::IsValidSlot(slot)) {
    return PageResult::kInvalidArgument;
  }
  if (const auto refusal = session::RefusePageClick(session)) return refusal;
  if (!IsLayerEditable(page.layer)) return PageResult::kNotOffered;
  return std::nullopt;
}

// Stores the code in the slot of the layer on show and writes it.
PageResult StoreInLayer(session::Session& session, int layer, int slot,
                        const model::SlotBytes& code) {
  // The writer is made before the store, so one writer makes the write and reports it. When the
  // session may not write, DataBuf still holds the new code and Result reports kLocked.
  SlotWriter writer(session);
  session.DataBuf().SetSlotCode(layer, slot, code);
  writer.Write(layer, slot);
  return writer.Result();
}

}  // namespace

SlotAssignment AssignMenuFunction(session::Session& session, const KeyPageState& page, int slot,
                                  int tag, const model::MenuCodeInputs& inputs) {
  // An unknown tag is refused before any session check, so the answer does not depend on the lock.
  const model::FunctionMenuItem* item = model::FindFunctionMenuItem(tag);
  if (item == nullptr) return {PageResult::kInvalidArgument, {}};
  if (const auto refusal = RefuseSlot(session, page, slot)) return {*refusal, {}};
  // A KB switch key leads from Main Control to Switch Control; there it would lead nowhere.
  if (tag == kKbSwitchMenuTag && page.layer != kMainLayer) return {PageResult::kNotOffered, {}};
  const auto code = model::ParseSlotCodeText(model::CodeForMenuTag(tag, inputs));
  if (!code) return {PageResult::kInvalidArgument, {}};  // an aim or fire setting out of range

  // The left-key rule is checked on the captions as they would stand after the change. Replacing
  // the only "Left Key" label with another function leaves none, so the choice is refused and
  // "Left Key" is returned as the caption, with DataBuf untouched. Choosing the left key itself
  // always passes.
  const MarkerCaptions markers = MarkerCaptionsOf(session);
  const auto index = static_cast<std::size_t>(slot - 1);
  // Copied before the caption is replaced, so that replacing a KB switch key is noticed below.
  const std::string oldCaption = page.captions[index];
  SlotCaptions captions = page.captions;
  captions[index] = session.Text(item->languageKey);
  if (std::find(captions.begin(), captions.end(), markers.leftKey) == captions.end()) {
    return {PageResult::kNoLeftKey, markers.leftKey};
  }

  SlotWriter writer(session);
  session.DataBuf().SetSlotCode(page.layer, slot, *code);
  writer.Write(page.layer, slot);
  // The firmware finds the way back from the other layers on the button that led there.
  if (page.layer == kMainLayer &&
      (captions[index] == markers.kbSwitchKey || oldCaption == markers.kbSwitchKey)) {
    // Fixed Control is written here even though it can't be edited. The same writer makes all
    // three writes, so a failure in any of them makes the result kWriteFailed.
    for (const int layer : {kSwitchLayer, kFixedLayer}) {
      session.DataBuf().SetSlotCode(layer, slot, *code);
      writer.Write(layer, slot);
    }
  }
  return {writer.Result(), captions[index]};
}

bool CanReplaceSlot(const session::Session& session, const KeyPageState& page, int slot) {
  // Str210 is the same text that MarkerCaptionsOf gives as leftKey.
  return !IsOnlyLeftKey(page.captions, slot, session.Text("Str210"));
}

SlotAssignment ApplyAssemblyKey(session::Session& session, const KeyPageState& page, int slot,
                                std::string_view caption, std::string_view codeText) {
  // The code is parsed first, so malformed text is kInvalidArgument even on a locked session.
  const auto code = model::ParseSlotCodeText(codeText);
  if (!code) return {PageResult::kInvalidArgument, {}};
  // A macro given as a code is still a macro binding.
  if (model::ClassOf(*code) == model::KeyFunctionClass::Macro && !session.MacroBindingOffered()) {
    return {PageResult::kNotOffered, {}};
  }
  if (const auto refusal = RefuseSlot(session, page, slot)) return {*refusal, {}};
  // The check reads only the current captions, not the new code.
  if (!CanReplaceSlot(session, page, slot)) return {PageResult::kNoLeftKey, session.Text("Str210")};
  return {StoreInLayer(session, page.layer, slot, *code), std::string(caption)};
}

SlotAssignment BindMacro(session::Session& session, const KeyPageState& page, int slot,
                         const model::DeviceMacroCatalog& macros, int macroIndex) {
  // The index is checked against the macro count before the binding check, so a negative index or
  // one past the end is kInvalidArgument even on a mouse without macro binding.
  if (macroIndex < 0 || macroIndex >= macros.MacroCount())
    return {PageResult::kInvalidArgument, {}};
  if (!session.MacroBindingOffered()) return {PageResult::kNotOffered, {}};
  if (const auto refusal = RefuseSlot(session, page, slot)) return {*refusal, {}};
  if (!CanReplaceSlot(session, page, slot)) return {PageResult::kNoLeftKey, session.Text("Str210")};
  return {
      StoreInLayer(session, page.layer, slot, model::MacroKeyCode(macros.MacroAddress(macroIndex))),
      macros.MacroName(macroIndex)};
}

// Searches in menu order and the first item whose caption matches wins. An empty caption matches
// nothing, even when some item's text is empty in that language.
std::optional<int> MenuTagOfCaption(int language, std::string_view caption) {
  if (caption.empty()) return std::nullopt;
  for (const model::FunctionMenuItem& item : model::FunctionMenuItems()) {
    if (shell::LanguageText(language, item.languageKey) == caption) return item.tag;
  }
  return std::nullopt;
}

std::optional<int> MenuTagOfCode(std::string_view codeText) {
  const auto code = model::ParseSlotCodeText(codeText);
  if (!code) return std::nullopt;
  // Parsing and then printing the code again gives its canonical text, so the match does not
  // depend on the case of the given digits. Items with no fixed code are skipped.
  const std::string canonical = model::SlotCodeText(*code);
  for (const model::FunctionMenuItem& item : model::FunctionMenuItems()) {
    if (!item.code.empty() && item.code == canonical) return item.tag;
  }
  return std::nullopt;
}

}  // namespace corvid::keys
