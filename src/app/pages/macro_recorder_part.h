// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>

#include "app/pages/macro_page_part.h"
#include "macros/step_codec.h"
#include "platform/input_event.h"

namespace corvid::app {

// The recorder on the macro page: the Record button, the delay group and the input the recordings
// hear (a recording into the selected library macro here, one into the middle of a macro from the
// insert box through the steps part). Left clicks on a record button are not recorded: the click
// that stops a recording stays out of it.
class MacroRecorderPart final : public MacroPagePart {
 public:
  using MacroPagePart::MacroPagePart;
  ~MacroRecorderPart() override;

  void Connect();
  void ApplyTexts(const shell::LanguageFile& texts);

  // Starts and stops hearing keys and buttons for a recording of either kind. False when no input
  // can be had (the user was told why).
  bool StartInput();
  void StopInput();
  bool WindowEventsOnly() const { return windowEventsOnly_; }
  // The look of a record button ("Btn_Start" or "Btn_InsertStart"): its recording look while it
  // records, else its normal look or, under the pointer, its pointer-over look; with its caption.
  void ShowRecordButton(const char* name, bool recording);
  // A recording stopped itself at the macro's limit: say so.
  void TellStoppedAtLimit();

 private:
  void Btn_StartClick();
  void SetDelayMode(macros::DelayMode mode);
  void StartRecording();
  void StopRecording();
  void OnInput(const platform::InputEvent& event, std::uint64_t generation);
  // Whether the pointer is over a record button now.
  bool OverRecordButton() const;
  void ShowNotice(const QString& text);

  // The library macro a normal recording goes into.
  std::size_t target_ = 0;
  bool windowEventsOnly_ = false;
  bool overStart_ = false;
  bool overInsertStart_ = false;
  // Events queued from the input's thread carry the recording they belong to, so that late ones
  // of a recording already stopped are dropped.
  std::uint64_t generation_ = 0;
};

}  // namespace corvid::app
