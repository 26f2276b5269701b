// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "app/pages/macro_page_part.h"
#include "macros/device_macro_bindings.h"

class QListWidget;

namespace corvid::app {

// The mouse's macros on the macro page: their list, Add to Mouse (of the library macro chosen),
// Delete Macro and Export All.
class MacroDevicePart final : public MacroPagePart {
 public:
  using MacroPagePart::MacroPagePart;

  void Connect();
  QListWidget* List() const { return list_; }
  std::optional<int> Selected() const;
  // Fills the list from the mouse's macros and selects item `select` when there is one.
  void Fill(std::optional<int> select);

 private:
  void Btn_AddMacroClick();
  void Btn_DelMacroClick();
  void Btn_DevExportClick();
  // The key page's captions after buttons were re-pointed or fell back, and the list again.
  void AfterChange(std::optional<int> select);
  // Tells which buttons lost their macro.
  void TellFallenBack(const std::vector<macros::ReboundKey>& rebound);

  QListWidget* list_ = nullptr;
};

}  // namespace corvid::app
