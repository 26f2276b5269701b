// SPDX-License-Identifier: MIT
#include "app/pages/macro_steps_part.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <array>

#include "app/pages/macro_page_view.h"
#include "app/pages/macro_step_delegate.h"
#include "app/pages/pages.h"
#include "app/skin/skin_picture.h"
#include "session/macro_result_text.h"

namespace corvid::app {
namespace {

using macros::DelayMode;
using macros::InsertChoice;
using macros::ValueField;

// The controls of the insert box that a recording into the macro holds still.
constexpr std::array<const char*, 6> kHeldWhileRecording{"CB_Insert",          "Btn_OK",
                                                         "Btn_Cancel",         "IB_InsertRecDelay",
                                                         "IB_InsertDelayTime", "IB_InsertNoDelay"};

}  // namespace

void MacroStepsPart::Connect() {
  list_ = Control<QListWidget>("LB_macro");
  // The list is the delegate's parent, so Qt deletes the delegate with the list.
  list_->setItemDelegate(new StepDelegate(Context().style, list_));
  OnClicks<MacroStepsPart>({{"Btn_Del", &MacroStepsPart::Btn_DelClick},
                            {"Btn_Insert", &MacroStepsPart::Btn_InsertClick},
                            {"Btn_InsertStart", &MacroStepsPart::Btn_InsertStartClick},
                            {"Btn_OK", &MacroStepsPart::Btn_OKClick},
                            {"Btn_Cancel", &MacroStepsPart::Btn_CancelClick}});
  // Delay-row clicks go to SetInsertDelayMode, which does nothing while a recording runs.
  Page().ConnectDelayRows("Insert", this, [this](DelayMode mode) { SetInsertDelayMode(mode); });
  // The delay field takes digits only; the number fields also a minus sign.
  const QRegularExpression digits(QStringLiteral("[0-9]{0,5}"));
  // Both patterns take at most five digits, so the signed fields get a maximum length of 6 to
  // leave room for the minus sign.
  const QRegularExpression signedDigits(QStringLiteral("-?[0-9]{0,5}"));
  const std::array<std::pair<const char*, ValueField>, 4> fields{
      {{"Edt_InsertDelay", ValueField::kInsertDelay},
       {"edt_XAxisValue", ValueField::kXAxis},
       {"edt_YAxisValue", ValueField::kYAxis},
       {"edt_Repeat", ValueField::kRepeat}}};
  macros::MacroEditor& editor = Page().Editor();
  // Each field starts from the editor's text. On every user edit the editor receives the typed
  // text and returns what it will show, and the field is overwritten only when that differs;
  // setText does not emit textEdited, so this does not loop.
  for (const auto& [name, field] : fields) {
    auto* edit = Control<QLineEdit>(name);
    const bool isDelay = field == ValueField::kInsertDelay;
    edit->setMaxLength(isDelay ? 5 : 6);
    edit->setValidator(new QRegularExpressionValidator(isDelay ? digits : signedDigits, edit));
    edit->setText(QString::fromStdString(editor.FieldText(field)));
    connect(edit, &QLineEdit::textEdited, this,
            [&editor, edit, field = field](const QString& typed) {
              const QString shown =
                  QString::fromStdString(editor.SetFieldText(field, typed.toStdString()));
              if (shown != typed) edit->setText(shown);
            });
  }
  // Index changes count only while the box is open. The index changes made by Btn_InsertClick and
  // ShowChoice are under a QSignalBlocker and never arrive here.
  connect(Control<QComboBox>("CB_Insert"), &QComboBox::currentIndexChanged, this,
          [this](int index) {
            if (Page().Editor().InsertBoxOpen()) CB_InsertChange(index);
          });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    // While Fill clears and rebuilds the list, selection signals would overwrite the editor's
    // selection, so they are ignored.
    if (Page().Filling()) return;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    Page().Editor().SelectItem(selected.isEmpty()
                                   ? std::nullopt
                                   : std::optional<std::size_t>(list_->row(selected.first())));
    Page().UpdateCommands();
  });
}

void MacroStepsPart::ApplyTexts(const shell::LanguageFile&) {
  // The box keeps its choice and its delay mode through a change of language.
  if (Page().Editor().InsertBoxOpen()) ShowChoice();
  if (Page().Recorder().Recording() && Page().Recorder().InsertMode()) {
    Page().RecorderPart().ShowRecordButton("Btn_InsertStart", true);
  }
}

void MacroStepsPart::Fill() {
  const macros::MacroRecorder& recorder = Page().Recorder();
  const macros::MacroEditor& editor = Page().Editor();
  const bool newRecording = recorder.Recording() && !recorder.InsertMode();
  // A new recording lists the recorder's lines. Recording into the macro, or not recording at all,
  // lists the editor's. The selection, however, comes from the recorder whenever any recording
  // runs.
  const macros::MacroLines& lines = newRecording ? recorder.Lines() : editor.Lines();
  const std::optional<std::size_t> selected =
      recorder.Recording() ? recorder.SelectedItem() : editor.SelectedItem();
  {
    const MacroPageView::FillingScope quiet(Page());
    list_->clear();
    // The first line is never listed, so row r shows lines[r + 1]: four lines give three rows.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      auto* item = new QListWidgetItem(FromUtf8(macros::StepLineDisplayText(lines[i])));
      item->setData(kStepLineRole, FromUtf8(lines[i]));
      list_->addItem(item);
    }
    // A selection past the end is dropped; with 3 rows, a selected 5 leaves no current row.
    if (selected && static_cast<int>(*selected) < list_->count()) {
      list_->setCurrentRow(static_cast<int>(*selected));
      list_->scrollToItem(list_->currentItem());
    }
  }
  // This runs after the filling scope closes, so the commands see the list in its final state.
  Page().UpdateCommands();
}

void MacroStepsPart::Btn_DelClick() {
  const std::optional<std::size_t> index = Page().SelectedLibraryMacro();
  // Delete needs both a library macro and the editor's consent. The new body is stored before
  // refilling, and a refused delete changes nothing.
  if (!index || !Page().Editor().StepCommandsAvailable()) return;
  const macros::MacroEdit edit = Page().Editor().DeleteStep();
  if (!edit.ok()) return;
  Page().StoreBody(*index, edit.body);
  Fill();
}

void MacroStepsPart::Btn_InsertClick() {
  if (!Page().SelectedLibraryMacro()) return;
  // The editor keeps the list's scroll position so that Cancel can return to it.
  if (Page().Editor().OpenInsertBox(list_->verticalScrollBar()->value()) !=
      macros::EditStatus::kDone) {
    return;
  }
  // The insert box takes the place of the delay group, and raise keeps it above its siblings.
  Control("Gb_Delay")->hide();
  Control("Img_InsertBase")->show();
  Control("Gb_Insert")->show();
  Control("Gb_Insert")->raise();
  {
    // The blocker stops index 0 from reaching CB_InsertChange. ShowChoice then sets the combo to
    // the editor's actual choice.
    const QSignalBlocker quiet(Control<QComboBox>("CB_Insert"));
    Control<QComboBox>("CB_Insert")->setCurrentIndex(0);
  }
  ShowChoice();
  Page().UpdateCommands();
}

void MacroStepsPart::CB_InsertChange(int index) {
  // Out-of-range indexes, such as the -1 an emptied combo reports, are ignored. While recording,
  // the editor's choice stays put, and ShowChoice sets the combo back to it.
  if (index < 0 || index >= macros::kInsertChoiceCount) return;
  if (!Page().Recorder().Recording())
    Page().Editor().ChooseInsert(static_cast<InsertChoice>(index));
  ShowChoice();
}

void MacroStepsPart::ShowChoice() {
  const macros::MacroEditor& editor = Page().Editor();
  const InsertChoice choice = editor.Choice();
  Control<SkinPicture>("Img_InsertBase")
      ->SetPicture(FromUtf8(macros::InsertChoiceBackground(choice)));
  const bool delay = choice == InsertChoice::kDelayFront || choice == InsertChoice::kDelayBack;
  const bool key = macros::IsKeyChoice(choice);
  const bool x = choice == InsertChoice::kXAxisFront || choice == InsertChoice::kXAxisBack;
  const bool y = choice == InsertChoice::kYAxisFront || choice == InsertChoice::kYAxisBack;
  const bool repeat = choice == InsertChoice::kStartRepeat || choice == InsertChoice::kStopRepeat;
  // The delay field serves both delay and key choices; every other control belongs to exactly one
  // group.
  const std::array<std::pair<const char*, bool>, 17> shown{{
      {"LED_InsertRecDelay", key},
      {"IB_InsertRecDelay", key},
      {"LED_InsertDelayTime", key},
      {"IB_InsertDelayTime", key},
      {"LED_InsertNoDelay", key},
      {"IB_InsertNoDelay", key},
      {"Img_InsertStart", key},
      {"Btn_InsertStart", key},
      {"lbl_Delay", delay},
      {"Edt_InsertDelay", delay || key},
      {"lbl_s_A", delay || key},
      {"edt_XAxisValue", x},
      {"lbl_XAxisValue", x},
      {"edt_YAxisValue", y},
      {"lbl_YAxisValue", y},
      {"edt_Repeat", repeat},
      {"lbl_Repeat", repeat},
  }};
  for (const auto& [name, on] : shown) Control(name)->setVisible(on);
  // The repeat field is shown for both repeat choices but editable only when starting a repeat.
  Control("edt_Repeat")->setEnabled(choice == InsertChoice::kStartRepeat);
  {
    const QSignalBlocker quiet(Control<QComboBox>("CB_Insert"));
    Control<QComboBox>("CB_Insert")->setCurrentIndex(static_cast<int>(choice));
  }
  auto* delayEdit = Control<QLineEdit>("Edt_InsertDelay");
  // Key choices redisplay the delay rows from the editor's mode, greying the delay field during a
  // recording. Other choices make the field writable and ungreyed again.
  if (key) {
    Page().ShowDelayRows("Insert", editor.InsertDelayMode());
    if (Page().Recorder().Recording()) Page().GreyEdit(delayEdit, true);
  } else {
    delayEdit->setReadOnly(false);
    Page().GreyEdit(delayEdit, false);
  }
  Control<SkinButton>("Btn_OK")->SetCaption(FromUtf8(Session().Text(key ? "Str421" : "Str420")));
}

void MacroStepsPart::SetInsertDelayMode(DelayMode mode) {
  // While a recording runs, the delay mode is frozen both in the editor and on screen.
  if (Page().Recorder().Recording()) return;
  Page().Editor().SetInsertDelayMode(mode);
  Page().ShowDelayRows("Insert", mode);
}

void MacroStepsPart::EnableBoxControls(bool enabled) {
  for (const char* name : kHeldWhileRecording) Control(name)->setEnabled(enabled);
}

void MacroStepsPart::Btn_InsertStartClick() {
  macros::MacroRecorder& recorder = Page().Recorder();
  // The button toggles a recording into the macro. While a new macro is being recorded it does
  // nothing.
  if (recorder.Recording()) {
    if (recorder.InsertMode()) StopInsertRecording();
    return;
  }
  if (Page().Editor().StartInsertRecording() != macros::EditStatus::kDone) return;
  // The editor enters recording first. If the input source then fails to start, the editor is
  // taken back out so the two never disagree.
  if (!Page().RecorderPart().StartInput()) {
    Page().Editor().StopInsertRecording();
    return;
  }
  Page().RecorderPart().ShowRecordButton("Btn_InsertStart", true);
  // While recording, the box's choice, OK, Cancel and delay controls are held, and Fill lists from
  // the recorder's selection.
  EnableBoxControls(false);
  Page().GreyEdit(Control<QLineEdit>("Edt_InsertDelay"), true);
  Fill();
}

void MacroStepsPart::StopInsertRecording() {
  // Stopping undoes the start in reverse order: input first, then the editor, then the button and
  // box controls.
  Page().RecorderPart().StopInput();
  Page().Editor().StopInsertRecording();
  Page().RecorderPart().ShowRecordButton("Btn_InsertStart", false);
  EnableBoxControls(true);
  Page().ShowDelayRows("Insert", Page().Editor().InsertDelayMode());
  Fill();
}

void MacroStepsPart::Btn_OKClick() {
  Control<SkinPicture>("Img_OK")->SetPicture(QStringLiteral("MacroBtnS_03"));
  const std::optional<std::size_t> index = Page().SelectedLibraryMacro();
  if (!index) return;
  // On success the body is stored, the box closes and the list is refilled. On failure the box
  // stays open and the editor's status is shown as a message.
  const macros::MacroEdit edit = Page().Editor().ApplyInsert();
  if (edit.ok()) {
    Page().StoreBody(*index, edit.body);
    CloseInsertBox();
    Fill();
    return;
  }
  Page().ShowTextOf(session::EditStatusKey(edit.status));
}

void MacroStepsPart::Btn_CancelClick() {
  Control<SkinPicture>("Img_Cancel")->SetPicture(QStringLiteral("MacroBtnS_03"));
  // If the editor refuses to cancel, the box stays open. Fill clears the list, so the scroll
  // position remembered when the box opened is restored after it.
  if (Page().Editor().CancelInsert() != macros::EditStatus::kDone) return;
  CloseInsertBox();
  Fill();
  list_->verticalScrollBar()->setValue(Page().Editor().RememberedTopIndex());
}

void MacroStepsPart::CloseInsertBox() {
  // This reverses what Btn_InsertClick showed.
  Control("Gb_Insert")->hide();
  Control("Img_InsertBase")->hide();
  Control("Gb_Delay")->show();
  Page().UpdateCommands();
}

}  // namespace corvid::app
