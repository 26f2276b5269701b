// SPDX-License-Identifier: MIT
#include "app/pages/macro_page_view.h"

#include <QLineEdit>
#include <QListWidget>
#include <array>

#include "app/dialogs/macro_name_dialog.h"
#include "app/pages/pages.h"
#include "app/skin/skin_button.h"
#include "app/skin/skin_picture.h"
#include "session/macro_result_text.h"

namespace corvid::app {
namespace {

using macros::DelayMode;

// The three delay rows of the recorder and of the insert box, by the mode each chooses.
constexpr std::array<std::pair<const char*, DelayMode>, 3> kDelayRows{
    {{"RecDelay", DelayMode::kRecordedDelay},
     {"DelayTime", DelayMode::kDefaultDelay},
     {"NoDelay", DelayMode::kNoDelay}}};

// Disabled texts of the page.
const QColor kGrey(114, 113, 113);

// What decides whether a command is offered.
struct CommandState {
  bool idle;  // neither recording nor the insert box open
  bool library;
  bool libraryFull;
  bool canImportOne;
  bool librarySelected;
  bool deviceSelected;
  bool stepCommands;
};

struct CommandRule {
  const char* name;
  bool (*offered)(const CommandState&);
};

constexpr std::array<CommandRule, 12> kCommandRules{{
    {"Btn_NewMacro", [](const CommandState& s) { return s.idle && s.library && !s.libraryFull; }},
    {"Btn_NewName", [](const CommandState& s) { return s.idle && s.librarySelected; }},
    {"Btn_DelPCMacro", [](const CommandState& s) { return s.idle && s.librarySelected; }},
    {"Btn_ImportOne", [](const CommandState& s) { return s.idle && s.canImportOne; }},
    {"Btn_Import", [](const CommandState& s) { return s.idle && s.library; }},
    {"Btn_ExportOne", [](const CommandState& s) { return s.idle && s.librarySelected; }},
    {"Btn_Export", [](const CommandState& s) { return s.idle && s.library; }},
    {"Btn_AddMacro", [](const CommandState& s) { return s.idle && s.librarySelected; }},
    {"Btn_DelMacro", [](const CommandState& s) { return s.idle && s.deviceSelected; }},
    {"Btn_DevExport", [](const CommandState& s) { return s.idle; }},
    {"Btn_Del", [](const CommandState& s) { return s.idle && s.stepCommands; }},
    {"Btn_Insert", [](const CommandState& s) { return s.idle && s.stepCommands; }},
}};

}  // namespace

// Members are built in declaration order, so recorder_ exists before editor_, which is built from
// it, and the five parts come after both. MacroPagePart's constructor only keeps the page and
// context references; controls are looked up later, in Connect.
MacroPageView::MacroPageView(WindowContext context)
    : PageView(context),
      library_(*this, Context()),
      device_(*this, Context()),
      recorderPart_(*this, Context()),
      steps_(*this, Context()),
      panels_(*this, Context()) {}

MacroPageView::~MacroPageView() = default;

void MacroPageView::Connect() {
  // Single selection on the three lists means each part's Selected() can name at most one macro or
  // step.
  for (const char* name : {"LB_PCMacroName", "LB_MacroName", "LB_macro"}) {
    Control<QListWidget>(QString::fromLatin1(name))
        ->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  library_.Connect();
  device_.Connect();
  steps_.Connect();
  recorderPart_.Connect();
  panels_.Connect();
  // Refresh, UpdateCommands, ResetForNoDevice and ApplyTexts' part texts all return early until
  // this flag is set, so nothing touches the parts' controls before they are wired.
  connected_ = true;
  Refresh();
}

// This can run before Connect; the accessible names are set either way, but the steps and recorder
// parts get their texts only once connected.
void MacroPageView::ApplyTexts(const shell::LanguageFile& texts) {
  ApplyMacroPageTexts(Context().controls, texts);
  // Two "Delete Macro" and two "Export All": a screen reader says which list each acts on.
  for (const auto& [name, list] : MacroCommandLists()) {
    auto* button = Control<SkinButton>(QString::fromLatin1(name));
    // The accessible name is built from the caption ApplyMacroPageTexts has just set, so that call
    // has to come first.
    button->setAccessibleName(
        FromUtf8(session::CommandOfListText(Session(), button->Caption().toStdString(), list)));
  }
  if (!connected_) return;
  steps_.ApplyTexts(texts);
  recorderPart_.ApplyTexts(texts);
}

// The mouse list is always refilled with nothing selected. The library list keeps its selection
// and is left untouched while a recording or the insert box is running.
void MacroPageView::Refresh() {
  if (!connected_) return;
  device_.Fill(std::nullopt);
  if (recorder_.Recording() || editor_.InsertBoxOpen()) return;
  library_.Fill(SelectedLibraryMacro());
}

void MacroPageView::Enter() {
  if (!connected_ || !Library() || recorder_.Recording() || editor_.InsertBoxOpen()) return;
  // Only a reload that found a change refills the list, and then with no selection.
  if (Library()->Reload().reloaded) library_.Fill(std::nullopt);
}

void MacroPageView::ResetForNoDevice() {
  if (!connected_) return;
  panels_.HideAll();
  // A library macro's steps stay shown; only steps that came from the mouse are dropped.
  if (shown_ == Shown::kDevice) ClearSteps();
  UpdateCommands();
}

void MacroPageView::ClearSteps() {
  editor_.Clear();
  shown_ = Shown::kNothing;
  FillStepList();
}

void MacroPageView::ShowLibraryMacro() {
  const std::optional<std::size_t> index = SelectedLibraryMacro();
  macros::PcMacroLibrary* library = Library();
  if (!index || !library) return;
  editor_.ShowLibraryMacro(library->Slot(*index).body);
  shown_ = Shown::kLibrary;
  FillStepList();
  // The page takes the delay mode a macro was made with; an empty macro leaves the user's choice.
  if (const std::optional<macros::DelaySetting> madeWith = editor_.MadeWith()) {
    if (madeWith->mode == DelayMode::kDefaultDelay) {
      // SetDelayText hands back the text the recorder actually keeps, and the field shows that
      // text rather than the raw number.
      const std::string shown = recorder_.SetDelayText(std::to_string(madeWith->delay));
      Control<QLineEdit>(QStringLiteral("Edt_Delay"))->setText(QString::fromStdString(shown));
    }
    if (!recorder_.Recording()) {
      recorder_.SetDelayMode(madeWith->mode);
      ShowDelayRows("", madeWith->mode);
    }
  }
}

void MacroPageView::NameListChanged(NameList list) {
  // Selection signals caused by the page's own fills, or by the clearSelection below, are ignored
  // here.
  if (filling_) return;
  const bool library = list == NameList::kLibrary;
  const bool chosen =
      library ? SelectedLibraryMacro().has_value() : SelectedDeviceMacro().has_value();
  if (chosen) {
    {
      // The scope keeps the other list's clearSelection from re-entering this method, which would
      // otherwise clear the steps just about to be shown.
      const FillingScope quiet(*this);
      (library ? device_.List() : library_.List())->clearSelection();
    }
    library ? ShowLibraryMacro() : ShowDeviceMacro();
  } else if (shown_ == (library ? Shown::kLibrary : Shown::kDevice)) {
    ClearSteps();
  }
  UpdateCommands();
}

void MacroPageView::ShowDeviceMacro() {
  const std::optional<int> index = SelectedDeviceMacro();
  if (!index) return;
  const std::optional<macros::DeviceMacroView> view = Session().Macros().ShowMacro(*index);
  if (!view) {
    ClearSteps();
  } else {
    editor_.ShowDeviceMacro(view->body, view->bodyLength - 1);
    FillStepList();
  }
  // shown_ becomes kDevice even when the mouse gave no view, so a later deselection or
  // ResetForNoDevice still clears the step list.
  shown_ = Shown::kDevice;
}

void MacroPageView::UpdateCommands() {
  if (!connected_) return;
  const bool recording = recorder_.Recording();
  const bool boxOpen = editor_.InsertBoxOpen();
  macros::PcMacroLibrary* library = Library();
  // These values are aggregate-initialised in the member order of CommandState, so a new field
  // must be added in the same position in both places.
  const CommandState state{!recording && !boxOpen,
                           library != nullptr,
                           library && library->IsFull(),
                           library && library->CanImportOne(),
                           SelectedLibraryMacro().has_value(),
                           SelectedDeviceMacro().has_value(),
                           editor_.StepCommandsAvailable()};
  // Every rule requires idle, so a recording or an open insert box disables all twelve buttons.
  for (const CommandRule& rule : kCommandRules) {
    Control(QString::fromLatin1(rule.name))->setEnabled(rule.offered(state));
  }
  // A recording goes into the macro it started on: the lists stay still meanwhile.
  library_.List()->setEnabled(state.idle);
  device_.List()->setEnabled(state.idle);
  // The step list is disabled only while recording; with the insert box open it stays usable.
  steps_.List()->setEnabled(!recording);
  // Btn_Start is not among the rules because it must stay enabled while recording, so it can stop
  // the recording. An open insert box disables it, and otherwise starting needs a selected library
  // macro.
  Control(QStringLiteral("Btn_Start"))
      ->setEnabled(!boxOpen && (recording || state.librarySelected));
}

void MacroPageView::ShowText(const QString& text) {
  Context().dialogs.ShowMessage(Context().window, text, false);
}

void MacroPageView::ShowTextOf(std::string_view key) {
  // An empty key shows no box at all.
  if (!key.empty()) ShowText(FromUtf8(Session().Text(key)));
}

// A result can have three outputs, each shown only when present: a refilled library list, a
// message to the session observer, and a notice box.
void MacroPageView::ReportLibraryResult(const macros::PCMacroResult& result) {
  // Another program changed the library: the list shows it as it is now.
  if (result.reloaded) library_.Fill(result.selected);
  const std::string text = session::LibraryResultText(Session(), result);
  if (!text.empty()) Session().Observer().ShowMessage({result.messageKey, text});
  const std::string notice = macros::LibraryNoticeText(Session().CurrentLanguage(), result);
  if (!notice.empty()) ShowText(FromUtf8(notice));
}

std::optional<std::size_t> MacroPageView::StoreBody(std::size_t index,
                                                    const macros::MacroBody& body) {
  macros::PcMacroLibrary* library = Library();
  if (!library) return std::nullopt;
  const macros::PCMacroResult result = library->SetMacroBody(index, body);
  ReportLibraryResult(result);
  if (result.status == macros::PCMacroStatus::kChangedElsewhere) return std::nullopt;
  // If the save succeeded, the macro's new position is returned when the library moved it. For
  // example, storing into index 3 with selected 2 returns 2; with no selected value, 3 is
  // returned.
  return result.selected.value_or(index);
}

void MacroPageView::ConnectDelayRows(const char* prefix, QObject* receiver,
                                     const std::function<void(DelayMode)>& choose) {
  // Button names are "IB_" + prefix + row, for example "IB_InsertNoDelay". The init-capture copies
  // mode because a structured binding cannot be captured directly.
  for (const auto& [row, mode] : kDelayRows) {
    connect(Control<SkinButton>(QStringLiteral("IB_%1%2").arg(QLatin1String(prefix), row)),
            &SkinButton::clicked, receiver, [choose, mode = mode] { choose(mode); });
  }
}

void MacroPageView::ShowDelayRows(const char* prefix, DelayMode mode) {
  for (const auto& [row, rowMode] : kDelayRows) {
    Control<SkinPicture>(QStringLiteral("LED_%1%2").arg(QLatin1String(prefix), row))
        ->SetPicture(rowMode == mode ? QStringLiteral("RdS_E") : QStringLiteral("RdS_D"));
  }
  // An empty prefix selects the recorder's field; any other prefix selects the insert box's field.
  auto* edit =
      Control<QLineEdit>(*prefix ? QStringLiteral("Edt_InsertDelay") : QStringLiteral("Edt_Delay"));
  // The field can be typed into only in default-delay mode, the one mode that uses its number.
  edit->setReadOnly(mode != DelayMode::kDefaultDelay);
  GreyEdit(edit, mode != DelayMode::kDefaultDelay);
}

void MacroPageView::GreyEdit(QLineEdit* edit, bool grey) {
  const LayoutStyle& style = Context().style;
  const QColor text = grey ? kGrey : style.macroText;
  // The border matches the background, so it shows only on focus, when it takes the text colour.
  edit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid "
                                     "%2; padding: 0 3px; } QLineEdit:focus { border-color: %1; }")
                          .arg(text.name(), style.macroBack.name()));
}

}  // namespace corvid::app
