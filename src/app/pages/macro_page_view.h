// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "app/pages/macro_device_part.h"
#include "app/pages/macro_library_part.h"
#include "app/pages/macro_popup_panels.h"
#include "app/pages/macro_recorder_part.h"
#include "app/pages/macro_steps_part.h"
#include "app/pages/page_view.h"
#include "macros/macro_editor.h"
#include "macros/macro_recorder.h"
#include "macros/pc_macro_library.h"

class QLineEdit;
class QListWidget;

namespace corvid::app {

class MacroNameDialog;

// The macro page: the PC library, the mouse's macros, the recorder and the step editor, each a part
// of its own. The page holds what they share: the recorder and the editor of the core, which macro
// the step list shows, and the commands' enabled states.
class MacroPageView final : public PageView {
  Q_OBJECT

 public:
  explicit MacroPageView(WindowContext context);
  ~MacroPageView() override;

  void Connect() override;
  void ApplyTexts(const shell::LanguageFile& texts) override;
  void Refresh() override;
  // The library list shows the file as it is now, after another program's changes.
  void Enter() override;
  void ResetForNoDevice() override;

  const macros::MacroRecorder& Recorder() const { return recorder_; }
  const macros::MacroEditor& Editor() const { return editor_; }
  MacroNameDialog* NameDialog() const { return library_.NameDialog(); }
  // Whether the running recording hears only the window's own events (the page says so).
  bool RecordingWindowEvents() const { return recorderPart_.WindowEventsOnly(); }

  // ---- for the parts ----

  macros::MacroRecorder& Recorder() { return recorder_; }
  macros::MacroEditor& Editor() { return editor_; }
  macros::PcMacroLibrary* Library() { return Session().PcLibrary(); }
  MacroLibraryPart& LibraryPart() { return library_; }
  MacroDevicePart& DevicePart() { return device_; }
  MacroRecorderPart& RecorderPart() { return recorderPart_; }
  MacroStepsPart& StepsPart() { return steps_; }

  std::optional<std::size_t> SelectedLibraryMacro() const { return library_.Selected(); }
  std::optional<int> SelectedDeviceMacro() const { return device_.Selected(); }
  // The selected macro into the step list: a library macro can be edited and recorded into, a
  // mouse macro only looked at.
  void ShowLibraryMacro();
  void ShowDeviceMacro();
  // The user chose in a name list, or left it without a choice: a macro chosen in one list is
  // shown, and the other list lets go of its choice.
  enum class NameList { kLibrary, kMouse };
  void NameListChanged(NameList list);
  void ClearSteps();
  bool ShowsLibraryMacro() const { return shown_ == Shown::kLibrary; }
  bool ShowsDeviceMacro() const { return shown_ == Shown::kDevice; }
  // The step list from the editor, or from the recorder while it records a new macro.
  void FillStepList() { steps_.Fill(); }
  // Enables the commands that apply now.
  void UpdateCommands();

  // Writes an edited or recorded body into library macro `index` and saves the library; gives
  // where that macro stands now, nothing when another program took it away meanwhile.
  std::optional<std::size_t> StoreBody(std::size_t index, const macros::MacroBody& body);
  void ReportLibraryResult(const macros::PCMacroResult& result);
  // A message box with one OK button.
  void ShowText(const QString& text);
  // The text of a key of the macro operations' words.
  void ShowTextOf(std::string_view key);

  // The three delay rows of the recorder ("") or of the insert box ("Insert"), with `mode` lit;
  // their delay field greyed where the mode does not use it.
  void ShowDelayRows(const char* prefix, macros::DelayMode mode);
  // Wires the clicks of those rows to `choose`.
  void ConnectDelayRows(const char* prefix, QObject* receiver,
                        const std::function<void(macros::DelayMode)>& choose);
  void GreyEdit(QLineEdit* edit, bool grey);

  // Set while the page fills its lists: their selection signals are the page's own then.
  bool Filling() const { return filling_; }
  class FillingScope {
   public:
    explicit FillingScope(MacroPageView& page) : page_(page), was_(page.filling_) {
      page.filling_ = true;
    }
    ~FillingScope() { page_.filling_ = was_; }
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;

   private:
    MacroPageView& page_;
    bool was_;
  };

 private:
  enum class Shown { kNothing, kLibrary, kDevice };

  macros::MacroRecorder recorder_;
  macros::MacroEditor editor_{recorder_};
  Shown shown_ = Shown::kNothing;
  bool filling_ = false;
  bool connected_ = false;
  MacroLibraryPart library_;
  MacroDevicePart device_;
  MacroRecorderPart recorderPart_;
  MacroStepsPart steps_;
  MacroPopupPanels panels_;
};

}  // namespace corvid::app
