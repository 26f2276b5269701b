// SPDX-License-Identifier: MIT
#pragma once

#include "app/pages/macro_page_part.h"
#include "macros/macro_editor.h"

class QListWidget;

namespace corvid::app {

// The steps of the shown macro on the macro page: their list, Delete and Insert, and the insert box
// with its choices, value fields and key recording.
class MacroStepsPart final : public MacroPagePart {
 public:
  using MacroPagePart::MacroPagePart;

  void Connect();
  void ApplyTexts(const shell::LanguageFile& texts);
  QListWidget* List() const { return list_; }
  // The list from the editor, or from the recorder while it records a new macro.
  void Fill();
  // Ends recording into the macro (the Record button of the box, or the recorder at its limit).
  void StopInsertRecording();

 private:
  void Btn_DelClick();
  void Btn_InsertClick();
  void CB_InsertChange(int index);
  // Shows the controls of the editor's choice, leaving its delay mode as it is.
  void ShowChoice();
  void SetInsertDelayMode(macros::DelayMode mode);
  void Btn_InsertStartClick();
  void Btn_OKClick();
  void Btn_CancelClick();
  void CloseInsertBox();
  void EnableBoxControls(bool enabled);

  QListWidget* list_ = nullptr;
};

}  // namespace corvid::app
