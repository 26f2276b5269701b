// SPDX-License-Identifier: MIT
#include "app/pages/macro_recorder_part.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <array>

#include "app/pages/macro_page_view.h"
#include "app/pages/pages.h"
#include "app/skin/skin_picture.h"
#include "session/macro_result_text.h"
#include "shell/tool_texts.h"

namespace corvid::app {
namespace {

using macros::DelayMode;

namespace text = session::macro_text;

// The picture behind a record button: "Img_Start" for "Btn_Start".
QString PictureOf(const char* button) {
  // mid(4) drops the four characters "Btn_", so "Btn_InsertStart" becomes "Img_InsertStart".
  return QStringLiteral("Img_") + QString::fromLatin1(button).mid(4);
}

}  // namespace

// Stopping input also advances the generation, so events still queued for this part are dropped.
MacroRecorderPart::~MacroRecorderPart() { StopInput(); }

void MacroRecorderPart::Connect() {
  OnClicks<MacroRecorderPart>({{"Btn_Start", &MacroRecorderPart::Btn_StartClick}});
  Page().ConnectDelayRows("", this, [this](DelayMode mode) { SetDelayMode(mode); });
  auto* delay = Control<QLineEdit>("Edt_Delay");
  // The limit and the validator allow up to five digits, and they also accept an empty field.
  delay->setMaxLength(5);
  delay->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), delay));
  // textEdited fires only on the user's typing, so the setText below does not call this handler
  // again. The recorder may keep a different text than the one typed, and the field then shows the
  // recorder's version.
  connect(delay, &QLineEdit::textEdited, this, [this, delay](const QString& typed) {
    const QString shown =
        QString::fromStdString(Page().Recorder().SetDelayText(typed.toStdString()));
    if (shown != typed) delay->setText(shown);
  });
  // The main window gives a record button its pointer-over look; while it records it keeps its
  // recording look.
  for (const auto& [name, over] :
       {std::pair{"Btn_Start", &overStart_}, std::pair{"Btn_InsertStart", &overInsertStart_}}) {
    auto* button = Control<SkinButton>(name);
    const auto hover = [this, name = name, over = over](bool entered) {
      *over = entered;
      const macros::MacroRecorder& recorder = Page().Recorder();
      const bool insertButton = QLatin1String(name) == QLatin1String("Btn_InsertStart");
      // The flag is updated even when this button's kind of recording is not running, so
      // ShowRecordButton picks the right pointer-over look when a recording ends.
      if (recorder.Recording() && recorder.InsertMode() == insertButton) {
        ShowRecordButton(name, true);
      }
    };
    connect(button, &SkinButton::Entered, this, [hover] { hover(true); });
    connect(button, &SkinButton::Left, this, [hover] { hover(false); });
  }
  Page().ShowDelayRows("", Page().Recorder().GetDelayMode());
}

void MacroRecorderPart::ApplyTexts(const shell::LanguageFile&) {
  // The layout has given the fields their colours again; the recorder's state decides the grey.
  macros::MacroRecorder& recorder = Page().Recorder();
  Page().ShowDelayRows("", recorder.GetDelayMode());
  // Only a normal recording re-applies its look here; an insert recording's button and field are
  // left to the steps part.
  if (recorder.Recording() && !recorder.InsertMode()) {
    ShowRecordButton("Btn_Start", true);
    Page().GreyEdit(Control<QLineEdit>("Edt_Delay"), true);
  }
}

// The recording look takes precedence over the pointer-over look.
void MacroRecorderPart::ShowRecordButton(const char* name, bool recording) {
  const bool over =
      QLatin1String(name) == QLatin1String("Btn_Start") ? overStart_ : overInsertStart_;
  Control<SkinPicture>(PictureOf(name))
      ->SetPicture(recording ? QStringLiteral("MacroS_03")
                   : over    ? QStringLiteral("MacroS_02")
                             : QStringLiteral("MacroS_01"));
  Control<SkinButton>(name)->SetCaption(FromUtf8(Session().Text(recording ? "Str401" : "Str400")));
}

void MacroRecorderPart::SetDelayMode(DelayMode mode) {
  // The delay mode is locked for the whole recording; the rows ignore clicks until it stops.
  if (Page().Recorder().Recording()) return;
  Page().Recorder().SetDelayMode(mode);
  Page().ShowDelayRows("", mode);
}

void MacroRecorderPart::Btn_StartClick() {
  const macros::MacroRecorder& recorder = Page().Recorder();
  if (recorder.Recording()) {
    // A click during an insert recording does nothing; that recording is stopped through the steps
    // part.
    if (!recorder.InsertMode()) StopRecording();
    return;
  }
  if (Page().Editor().InsertBoxOpen()) return;
  const std::optional<std::size_t> index = Page().SelectedLibraryMacro();
  if (!index || !Page().Library()) return;
  // The target is fixed now, and the lists stay disabled while recording, so the selection cannot
  // move under it.
  target_ = *index;
  StartRecording();
}

void MacroRecorderPart::StartRecording() {
  Page().Recorder().Start();
  // If no input can be had, the recorder is stopped again and the page is left as it was;
  // StartInput has already told the user why.
  if (!StartInput()) {
    Page().Recorder().Stop();
    return;
  }
  // The editor is cleared so that the step list shows the recorder's growing lines instead.
  Page().Editor().Clear();
  ShowRecordButton("Btn_Start", true);
  Control("Gb_Delay")->setEnabled(false);
  Page().GreyEdit(Control<QLineEdit>("Edt_Delay"), true);
  Page().FillStepList();
  Page().UpdateCommands();
}

void MacroRecorderPart::StopRecording() {
  // Input stops before the recorder does, so no event is fed after Stop has returned the lines.
  StopInput();
  macros::MacroRecorder& recorder = Page().Recorder();
  const macros::MacroLines lines = recorder.Stop();
  ShowRecordButton("Btn_Start", false);
  Control("Gb_Delay")->setEnabled(true);
  Page().ShowDelayRows("", recorder.GetDelayMode());
  const macros::EncodedMacro encoded = macros::MemoToMacro(lines);
  // If encoding fails, the reason is shown and nothing is stored, but the target macro is still
  // reselected and shown.
  if (encoded.ok()) {
    const std::optional<std::size_t> stored = Page().StoreBody(target_, encoded.body);
    // When the macro is gone, nothing is reselected, because target_ no longer names it.
    if (!stored) return;  // another program took the macro away meanwhile
    target_ = *stored;
  } else {
    Page().ShowText(FromUtf8(encoded.reason));
  }
  Page().LibraryPart().SelectQuietly(target_);
  Page().ShowLibraryMacro();
}

void MacroRecorderPart::TellStoppedAtLimit() {
  QString told = FromUtf8(Session().Text(text::kRecordingFull));
  if (Page().Recorder().ReleasesAddedAtStop() > 0) {
    told += QLatin1Char(' ') + FromUtf8(Session().Text(text::kRecordingReleased));
  }
  Page().ShowText(told);
}

bool MacroRecorderPart::StartInput() {
  // Each start gets a fresh generation; the callback carries it so that OnInput can drop events
  // from an earlier recording.
  const std::uint64_t generation = ++generation_;
  platform::MacroInputSource& input = Context().recorderInput;
  const bool started = input.Start([this, generation](const platform::InputEvent& event) {
    // On the input's own thread: the recorder is fed on the window's.
    QMetaObject::invokeMethod(
        this, [this, event, generation] { OnInput(event, generation); }, Qt::QueuedConnection);
  });
  if (!started) {
    Page().ShowText(FromUtf8(
        shell::WithArguments(Session().Text(text::kRecordingNoInput),
                             {session::InputProblemText(Session(), input.UnavailableReason())})));
    return false;
  }
  const std::string windowOnly = input.WindowOnlyReason();
  // A non-empty reason means only the window's own events are heard, and the notice tells the user
  // that.
  windowEventsOnly_ = !windowOnly.empty();
  if (windowEventsOnly_) {
    ShowNotice(FromUtf8(shell::WithArguments(Session().Text(text::kRecordingWindowOnly),
                                             {session::InputProblemText(Session(), windowOnly)})));
  }
  // Keys typed while recording do not work the window's controls.
  Page().StepsPart().List()->setFocus();
  return true;
}

void MacroRecorderPart::StopInput() {
  // Advancing the generation makes OnInput drop events that were queued before this point.
  ++generation_;
  Context().recorderInput.Stop();
  windowEventsOnly_ = false;
  if (QWidget* notice = Control("lbl_RecordSource")) notice->hide();
}

void MacroRecorderPart::ShowNotice(const QString& told) {
  auto* notice = Control<QLabel>("lbl_RecordSource");
  notice->setText(told);
  // In the delay group below its rows; from the insert box over its delay rows, which cannot be
  // changed while it records.
  const bool insert = Page().Recorder().InsertMode();
  const QWidget* group = Control(insert ? "Gb_Insert" : "Gb_Delay");
  // In the insert box the notice gets a fixed 140-pixel-high area. In the delay group it is capped
  // by the group's size: a 300×250 group gives a 276-wide area at most 96 high, and the label
  // takes the smaller of the height its text needs and that 96.
  const QRect area = insert ? QRect(8, 66, group->width() - 16, 140)
                            : QRect(12, 146, group->width() - 24, group->height() - 154);
  const int height = std::min(notice->heightForWidth(area.width()), area.height());
  notice->setGeometry(group->x() + area.x(), group->y() + area.y(), area.width(),
                      insert ? area.height() : height);
  notice->show();
  notice->raise();
}

bool MacroRecorderPart::OverRecordButton() const {
  if (overStart_ || overInsertStart_) return true;
  // The pointer may reach the button and click faster than the window hears it come in.
  for (const char* name : {"Btn_Start", "Btn_InsertStart"}) {
    const QWidget* button = Control(name);
    if (button->isVisible() && button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
      return true;
    }
  }
  return false;
}

void MacroRecorderPart::OnInput(const platform::InputEvent& event, std::uint64_t generation) {
  macros::MacroRecorder& recorder = Page().Recorder();
  // Events from an older generation, or any event once the recording has ended, are ignored.
  if (generation != generation_ || !recorder.Recording()) return;
  if (event.kind == platform::InputEvent::Kind::kButton &&
      event.button == platform::InputButton::kLeft) {
    // Only left-button events update the hover state, so the recorder knows whether this click is
    // on a record button and leaves it out.
    recorder.SetRecordButtonHover(OverRecordButton());
  }
  const macros::RecorderUpdate update = recorder.Feed(event);
  if (update.linesChanged) Page().FillStepList();
  if (!update.stopRequested) return;
  // A stop at the limit ends the recording through the part that started it: the steps part for an
  // insert recording, this part for a normal one.
  if (recorder.InsertMode()) {
    Page().StepsPart().StopInsertRecording();
  } else {
    StopRecording();
  }
  // The user is told after the recording has been stopped and stored.
  TellStoppedAtLimit();
}

}  // namespace corvid::app
