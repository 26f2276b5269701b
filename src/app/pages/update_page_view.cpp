// SPDX-License-Identifier: MIT
#include "app/pages/update_page_view.h"

#include <QLabel>

#include "app/pages/pages.h"
#include "app/skin/skin_button.h"
#include "session/file_messages.h"
#include "session/whole_image_operations.h"

namespace corvid::app {

void UpdatePageView::Connect() {
  connect(Control<SkinButton>(QStringLiteral("Btn_LoadBIN")), &SkinButton::clicked, this,
          &UpdatePageView::LoadBinClick);
  connect(Control<SkinButton>(QStringLiteral("Btn_Program")), &SkinButton::clicked, this,
          &UpdatePageView::ProgramClick);
}

void UpdatePageView::ApplyTexts(const shell::LanguageFile& texts) {
  ApplyUpdatePageTexts(Context().controls, texts);
  ShowPath(path_);  // the layout may have changed the field's font
}

void UpdatePageView::Enter() {
  // A new visit forgets the file chosen before; the code read from it is kept.
  ShowPath({});
  patch_.EnterPage();
}

void UpdatePageView::ShowPath(const QString& path) {
  path_ = path;
  auto* field = Control<QLabel>(QStringLiteral("lbl_LoadBIN"));
  field->setText(field->fontMetrics().elidedText(path, Qt::ElideMiddle, kPathFieldWidth));
  field->setToolTip(path);
  field->setAccessibleName(path);
  field->resize(kPathFieldWidth, field->sizeHint().height());
}

void UpdatePageView::LoadBinClick() {
  const QString file =
      Context().dialogs.ChooseFileToOpen(Context().window, QStringLiteral("LoadFile (*.bin)"));
  if (file.isEmpty()) return;
  const device::PatchLoadResult loaded = device::LoadPatchBin(file.toStdString(), patch_);
  // A file refused leaves the field empty: Update has nothing to program, and the field says so.
  ShowPath(loaded ? file : QString());
  if (loaded) return;
  if (!loaded.messageKey.empty()) {
    Session().Show(loaded.messageKey);
  } else {
    Context().dialogs.ShowMessage(
        Context().window,
        FromUtf8(session::FileErrorText(Session().CurrentLanguage(), loaded.failure)), false);
  }
}

void UpdatePageView::ProgramClick() { session::ProgramFirmwarePatch(Session(), patch_); }

}  // namespace corvid::app
