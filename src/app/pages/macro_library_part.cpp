// SPDX-License-Identifier: MIT
#include "app/pages/macro_library_part.h"

#include <QListWidget>

#include "app/dialogs/macro_name_dialog.h"
#include "app/pages/macro_page_view.h"
#include "app/pages/pages.h"
#include "session/macro_result_text.h"

namespace corvid::app {

void MacroLibraryPart::Connect() {
  list_ = Control<QListWidget>("LB_PCMacroName");
  // Created once, with the window as its parent. Each confirmed name arrives in ApplyMacroName,
  // which reads pendingName_ to tell New from Rename.
  nameDialog_ = new MacroNameDialog(Context().window);
  connect(nameDialog_, &MacroNameDialog::Confirmed, this, &MacroLibraryPart::ApplyMacroName);
  OnClicks<MacroLibraryPart>({{"Btn_NewMacro", &MacroLibraryPart::Btn_NewMacroClick},
                              {"Btn_NewName", &MacroLibraryPart::Btn_NewNameClick},
                              {"Btn_DelPCMacro", &MacroLibraryPart::Btn_DelPCMacroClick},
                              {"Btn_ImportOne", &MacroLibraryPart::Btn_ImportOneClick},
                              {"Btn_Import", &MacroLibraryPart::Btn_ImportClick},
                              {"Btn_ExportOne", &MacroLibraryPart::Btn_ExportOneClick},
                              {"Btn_Export", &MacroLibraryPart::Btn_ExportClick}});
  connect(list_, &QListWidget::itemSelectionChanged, this,
          [this] { Page().NameListChanged(MacroPageView::NameList::kLibrary); });
}

std::optional<std::size_t> MacroLibraryPart::Selected() const {
  if (!list_) return std::nullopt;
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  // Returns the row of the first selected item as an index. It returns nothing when the list is
  // missing or has no selection.
  return static_cast<std::size_t>(list_->row(selected.first()));
}

void MacroLibraryPart::SelectQuietly(std::size_t index) {
  // The scope keeps this selection from reaching the page as a user choice, unlike the plain
  // setCurrentRow in Fill.
  const MacroPageView::FillingScope quiet(Page());
  list_->setCurrentRow(static_cast<int>(index));
}

void MacroLibraryPart::Fill(std::optional<std::size_t> select) {
  {
    const MacroPageView::FillingScope quiet(Page());
    list_->clear();
    // With no library, the list is left empty.
    if (macros::PcMacroLibrary* library = Library()) {
      for (const std::string& name : library->RefreshPCMacroName()) list_->addItem(FromUtf8(name));
    }
  }
  // A requested row is used only if it exists. With none, the list scrolls to its end, and the
  // steps are cleared only when they showed a library macro.
  if (select && static_cast<int>(*select) < list_->count()) {
    list_->setCurrentRow(static_cast<int>(*select));
    list_->scrollToItem(list_->currentItem());
  } else {
    list_->scrollToBottom();
    if (Page().ShowsLibraryMacro()) Page().ClearSteps();
  }
  // The command buttons are updated after the selection settles, so they see the final state.
  Page().UpdateCommands();
}

QString MacroLibraryPart::ChooseFileToSave() const {
  return Context().dialogs.ChooseFileToSave(Context().window, QStringLiteral("SaveFile (*.bin)"));
}

QString MacroLibraryPart::ChooseFileToOpen() const {
  return Context().dialogs.ChooseFileToOpen(Context().window, QStringLiteral("LoadFile (*.bin)"));
}

void MacroLibraryPart::OpenNameDialog(macros::PendingMacroName request) {
  // Stored before the dialog opens, because the dialog answers later through the Confirmed signal.
  pendingName_ = request;
  nameDialog_->Open(FromUtf8(Session().Text("Str510")), FromUtf8(Session().Text("Str511")),
                    FromUtf8(Session().Text("Str512")));
}

void MacroLibraryPart::Btn_NewMacroClick() {
  macros::PcMacroLibrary* library = Library();
  // New Macro does nothing when there is no library or the library is full.
  if (!library || library->IsFull()) return;
  OpenNameDialog(macros::PendingMacroName::kNew);
}

void MacroLibraryPart::Btn_NewNameClick() {
  // Rename needs a selected macro.
  if (!Selected()) return;
  OpenNameDialog(macros::PendingMacroName::kRename);
}

void MacroLibraryPart::ApplyMacroName(const QString& name) {
  macros::PcMacroLibrary* library = Library();
  // An empty name is ignored without a report.
  if (!library || name.isEmpty()) return;
  // The selection is read at confirmation, not at the moment the dialog opened.
  const std::optional<std::size_t> selected = Selected();
  // The name as typed, whole: the library stores it exactly or refuses it.
  const macros::PCMacroResult result =
      library->ApplyMacroName(pendingName_, selected, name.toStdString());
  Page().ReportLibraryResult(result);
  // The list is refilled after success or kWriteFailed. Any other result leaves it untouched. The
  // row comes from the result when the result gives one, and otherwise the previous selection is
  // kept.
  if (result.ok() || result.status == macros::PCMacroStatus::kWriteFailed) {
    Fill(result.selected ? result.selected : selected);
  }
}

void MacroLibraryPart::Btn_DelPCMacroClick() {
  const std::optional<std::size_t> index = Selected();
  if (!index || !Library()) return;
  const macros::PCMacroResult result = Library()->DeleteMacro(*index);
  Page().ReportLibraryResult(result);
  // The steps are cleared even when the delete failed, and the list is refilled on the result's
  // selected row.
  Page().ClearSteps();
  Fill(result.selected);
}

void MacroLibraryPart::Btn_ImportOneClick() {
  // Import One is refused outright when the library says it cannot take one more.
  if (!Library() || !Library()->CanImportOne()) return;
  const QString file = ChooseFileToOpen();
  if (file.isEmpty()) return;
  const macros::PCMacroResult result = Library()->ImportOne(file.toStdString());
  Page().ReportLibraryResult(result);
  // Only a successful import refills the list and selects the imported macro.
  if (result.ok()) Fill(result.selected);
}

void MacroLibraryPart::Btn_ImportClick() {
  if (!Library()) return;
  const QString file = ChooseFileToOpen();
  if (file.isEmpty()) return;
  macros::PCMacroResult result = Library()->ImportAll(file.toStdString());
  // A file that is not a whole library is taken only when the user says so.
  if (result.status == macros::PCMacroStatus::kNotWholeFile) {
    // The question joins the result's text and the take-anyway text with a blank line. Answering
    // no returns without reporting anything.
    const std::string question = session::LibraryResultText(Session(), result) + "\n\n" +
                                 Session().Text(macros::kTakeAnywayKey);
    if (!Context().dialogs.Ask(Context().window, FromUtf8(question))) return;
    // The retry is forced, so the file is taken even though it is not a whole library.
    result = Library()->ImportAll(file.toStdString(), /*force=*/true);
  }
  Page().ReportLibraryResult(result);
  Page().ClearSteps();
  // No row is selected afterwards, so Fill scrolls the list to its end.
  Fill(std::nullopt);
}

void MacroLibraryPart::Btn_ExportOneClick() {
  const std::optional<std::size_t> index = Selected();
  if (!index || !Library()) return;
  const QString file = ChooseFileToSave();
  if (file.isEmpty()) return;
  // Every outcome goes to ReportLibraryResult. Exporting changes neither the list nor the steps.
  Page().ReportLibraryResult(Library()->ExportOne(*index, file.toStdString()));
}

void MacroLibraryPart::Btn_ExportClick() {
  if (!Library()) return;
  const QString file = ChooseFileToSave();
  if (file.isEmpty()) return;
  // Exports the whole library to the chosen file. An empty path, from a cancelled dialog, returned
  // earlier.
  Page().ReportLibraryResult(Library()->ExportAll(file.toStdString()));
}

}  // namespace corvid::app
