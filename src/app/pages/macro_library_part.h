// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

#include "app/pages/macro_page_part.h"
#include "macros/pc_macro_library.h"

class QListWidget;

namespace corvid::app {

class MacroNameDialog;

// The PC macro library on the macro page: its list and its commands (New Macro, Rename, Delete
// Macro, Import One, Import All, Export One, Export All), with the name dialog of New and Rename.
class MacroLibraryPart final : public MacroPagePart {
 public:
  using MacroPagePart::MacroPagePart;

  void Connect();
  MacroNameDialog* NameDialog() const { return nameDialog_; }
  QListWidget* List() const { return list_; }
  std::optional<std::size_t> Selected() const;
  // Fills the list from the library and selects item `select` when there is one.
  void Fill(std::optional<std::size_t> select);
  // Selects item `index` without the page reacting to it as the user's choice.
  void SelectQuietly(std::size_t index);

 private:
  macros::PcMacroLibrary* Library() const { return Session().PcLibrary(); }
  void Btn_NewMacroClick();
  void Btn_NewNameClick();
  void ApplyMacroName(const QString& name);
  void Btn_DelPCMacroClick();
  void Btn_ImportOneClick();
  void Btn_ImportClick();
  void Btn_ExportOneClick();
  void Btn_ExportClick();
  void OpenNameDialog(macros::PendingMacroName request);
  QString ChooseFileToSave() const;
  QString ChooseFileToOpen() const;

  macros::PendingMacroName pendingName_ = macros::PendingMacroName::kNone;
  MacroNameDialog* nameDialog_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace corvid::app
