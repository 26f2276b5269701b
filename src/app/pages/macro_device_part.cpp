// SPDX-License-Identifier: MIT
#include "app/pages/macro_device_part.h"

#include <QListWidget>

#include "app/pages/macro_page_view.h"
#include "app/pages/pages.h"
#include "keys/key_layers.h"
#include "session/device_macro_operations.h"
#include "session/macro_result_text.h"

namespace corvid::app {
namespace {

// Passes the key page's current captions and layer to the macro operations, so that a change can
// account for the layer on view.
macros::ButtonPageView PageOf(const pages::PageModel& model) {
  return {model.key.captions, model.key.layer};
}

}  // namespace

void MacroDevicePart::Connect() {
  // Connect must run before Fill and the click handlers, because they use list_ without checking
  // it. Only Selected copes with a null list.
  list_ = Control<QListWidget>("LB_MacroName");
  OnClicks<MacroDevicePart>({{"Btn_AddMacro", &MacroDevicePart::Btn_AddMacroClick},
                             {"Btn_DelMacro", &MacroDevicePart::Btn_DelMacroClick},
                             {"Btn_DevExport", &MacroDevicePart::Btn_DevExportClick}});
  connect(list_, &QListWidget::itemSelectionChanged, this,
          [this] { Page().NameListChanged(MacroPageView::NameList::kMouse); });
}

// Returns the row of the first selected item. It returns nothing when the list is missing or has
// no selection.
std::optional<int> MacroDevicePart::Selected() const {
  if (!list_) return std::nullopt;
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return list_->row(selected.first());
}

void MacroDevicePart::Fill(std::optional<int> select) {
  // Read before the list is cleared, because clearing drops the selection that this answer depends
  // on.
  const bool wasShown = Page().ShowsDeviceMacro();
  {
    // While the scope is alive, the page treats the selection changes from clear and addItem as
    // filling, not as the user's choice.
    const MacroPageView::FillingScope quiet(Page());
    list_->clear();
    for (const std::string& name : Session().Macros().MacroNames()) list_->addItem(FromUtf8(name));
  }
  // A row is selected only if it exists. For example, select 5 with 5 names falls through to the
  // else branch.
  if (select && *select < list_->count()) {
    list_->setCurrentRow(*select);
    list_->scrollToItem(list_->currentItem());
  } else if (wasShown) {
    Page().ClearSteps();
  }
  Page().UpdateCommands();
}

void MacroDevicePart::AfterChange(std::optional<int> select) {
  // Buttons re-pointed or fallen back show their new captions when their layer is entered; the
  // layer on view takes them now, for the next save.
  pages::PageModel& model = Context().pageModel;
  // The macros are passed into the caption context, so captions can name the macros that buttons
  // now point at.
  model.key.captions = keys::LayerCaptions(Session().DataBuf(), model.key.layer,
                                           keys::CaptionContextOf(Session(), &Session().Macros()));
  // The steps are cleared before refilling, because the macro they showed may have moved or gone.
  Page().ClearSteps();
  Fill(select);
}

void MacroDevicePart::TellFallenBack(const std::vector<macros::ReboundKey>& rebound) {
  const model::CodeCaptionContext captions = keys::CaptionContextOf(Session(), &Session().Macros());
  QStringList lines;
  for (const macros::ReboundKey& key : rebound) {
    // Only keys that fell back are reported, one line each. Keys that were merely re-pointed are
    // not mentioned.
    if (key.fellBack) lines << FromUtf8(session::ReboundKeyText(Session(), key, captions));
  }
  if (!lines.isEmpty()) Page().ShowText(lines.join(QLatin1Char('\n')));
}

void MacroDevicePart::Btn_AddMacroClick() {
  const std::optional<std::size_t> index = Page().SelectedLibraryMacro();
  // Nothing happens without both a selected library macro and a library.
  if (!index || !Page().Library()) return;
  const macros::PCMacroSlot slot = Page().Library()->Slot(*index);
  const session::DeviceMacroResult result =
      session::AddMacroToMouse(Session(), Session().Macros(), slot, PageOf(Context().pageModel));
  // A full mouse takes nothing, without a word; "Str103" was shown by the operation.
  if (result.change.status == macros::DeviceMacroStatus::kBadName) {
    Page().ShowTextOf(session::DeviceMacroStatusKey(result.change.status));
  }
  // Refills without selecting a mouse row, then scrolls to the end of the list.
  AfterChange(std::nullopt);
  list_->scrollToBottom();
  // AfterChange cleared the steps, so the library macro is re-selected quietly and its steps are
  // shown again.
  Page().LibraryPart().SelectQuietly(*index);
  Page().ShowLibraryMacro();
}

void MacroDevicePart::Btn_DelMacroClick() {
  const std::optional<int> index = Selected();
  if (!index) return;
  const session::DeviceMacroResult result = session::DeleteDeviceMacro(
      Session(), Session().Macros(), *index, PageOf(Context().pageModel));
  // The row chosen by the delete operation is selected after the refill. The fallen-back report
  // follows, once the list is current.
  AfterChange(result.change.selected);
  TellFallenBack(result.rebound);
}

void MacroDevicePart::Btn_DevExportClick() {
  const QString file =
      Context().dialogs.ChooseFileToSave(Context().window, QStringLiteral("SaveFile (*.bin)"));
  // An empty path means the save dialog was cancelled.
  if (file.isEmpty()) return;
  const session::DeviceMacroExport exported = session::ExportDeviceMacros(
      Session().Macros(), file.toStdString(), Session().CurrentLanguage());
  // A message appears only on failure. A successful export says nothing.
  if (!exported.ok) Page().ShowText(FromUtf8(exported.message));
}

}  // namespace corvid::app
