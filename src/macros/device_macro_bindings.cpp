// SPDX-License-Identifier: MIT
#include "macros/device_macro_bindings.h"

#include <optional>

#include "model/default_key_functions.h"

namespace corvid::macros {
namespace {

// The body address sits in bytes 1 and 2 of the code, high byte first: bytes 0x01 and 0x20 give
// address 0x0120.
std::uint16_t MacroAddressOf(const model::KeyFunctionCode& code) {
  return static_cast<std::uint16_t>(code[1] << 8 | code[2]);
}

// Returns the first list index whose address matches, by a linear scan; a button whose address no
// listed macro has yields nothing and so gets no binding.
std::optional<int> MacroIndexAt(std::uint16_t address, const model::DeviceMacroCatalog& macros) {
  for (int i = 0; i < macros.MacroCount(); ++i) {
    if (macros.MacroAddress(i) == address) return i;
  }
  return std::nullopt;
}

}  // namespace

ButtonPageView ButtonPageFromImage(const model::DataBuf& dataBuf,
                                   const model::CodeCaptionContext& context) {
  ButtonPageView page;
  const int layer = dataBuf.Parameter().ActiveLayer();
  // A layer outside the valid range is shown as Main (0).
  page.layer = model::IsValidLayer(layer) ? layer : 0;
  for (int slot = 1; slot <= model::kSlotsPerLayer; ++slot) {
    // Slots count from 1, captions from 0.
    page.captions[static_cast<std::size_t>(slot - 1)] =
        model::CodeDisplayText(dataBuf.SlotCode(page.layer, slot), context).caption;
  }
  return page;
}

std::vector<MacroBinding> InitKeysParameters(const model::DataBuf& dataBuf,
                                             const model::DeviceMacroCatalog& macros) {
  std::vector<MacroBinding> bindings;
  for (int slot = 1; slot <= model::kSlotsPerLayer; ++slot) {
    // Layer is the inner loop, so the bindings, and the rebound keys built from them, run Main,
    // Switch, Fixed within each slot.
    for (int layer = 0; layer < model::kKeyLayerCount; ++layer) {
      const model::KeyFunctionCode code = dataBuf.SlotCode(layer, slot);
      if (model::ClassOf(code) != model::KeyFunctionClass::Macro) continue;
      if (const auto index = MacroIndexAt(MacroAddressOf(code), macros)) {
        bindings.push_back({layer, slot, *index});
      }
    }
  }
  return bindings;
}

std::vector<ReboundKey> RefreshKeysParameters(const std::vector<MacroBinding>& bindings,
                                              int deletedIndex,
                                              const model::DeviceMacroCatalog& macros,
                                              model::DataBuf& dataBuf) {
  std::vector<ReboundKey> rebound;
  for (const MacroBinding& binding : bindings) {
    ReboundKey key{binding.layer, binding.slot, {}, false};
    // Macros after the deleted one moved down one place in the rebuilt list: with deletedIndex 2,
    // index 5 becomes 4 while index 1 stays 1.
    const int index =
        binding.macroIndex > deletedIndex ? binding.macroIndex - 1 : binding.macroIndex;
    // The deleted macro's buttons, and any whose shifted index lies past the rebuilt list, take
    // the slot's default function.
    if (binding.macroIndex == deletedIndex || index >= macros.MacroCount()) {
      key.code = model::DefaultKeyFunctionOf(binding.slot)->bytes;
      key.fellBack = true;
    } else {
      key.code = model::MacroKeyCode(macros.MacroAddress(index));
    }
    dataBuf.SetSlotCode(key.layer, key.slot, key.code);
    rebound.push_back(key);
  }
  return rebound;
}

std::vector<ReboundKey> RefreshMacroAddr(const ButtonPageView& page,
                                         const model::DeviceMacroCatalog& macros,
                                         model::DataBuf& dataBuf) {
  std::vector<ReboundKey> rebound;
  // Only Main and Switch are checked; on the Fixed Control layer no changes are returned.
  if (page.layer != 0 && page.layer != 1) return rebound;
  for (int slot = 1; slot <= model::kSlotsPerLayer; ++slot) {
    const std::string& caption = page.captions[static_cast<std::size_t>(slot - 1)];
    const model::KeyFunctionCode code = dataBuf.SlotCode(page.layer, slot);
    if (caption.empty() || model::ClassOf(code) != model::KeyFunctionClass::Macro) continue;
    std::optional<int> named;
    bool alreadyNamed = false;
    // named keeps the first macro with the caption's name; alreadyNamed is set when any macro of
    // that name has the code's address, so a button bound to a later duplicate keeps its binding.
    for (int i = 0; i < macros.MacroCount(); ++i) {
      if (macros.MacroName(i) != caption) continue;
      if (!named) named = i;
      alreadyNamed |= macros.MacroAddress(i) == MacroAddressOf(code);
    }
    if (!named || alreadyNamed) continue;
    ReboundKey key{page.layer, slot, model::MacroKeyCode(macros.MacroAddress(*named)), false};
    dataBuf.SetSlotCode(key.layer, key.slot, key.code);
    rebound.push_back(key);
  }
  return rebound;
}

}  // namespace corvid::macros
