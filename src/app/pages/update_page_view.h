// SPDX-License-Identifier: MIT
#pragma once

#include "app/pages/page_view.h"
#include "device/patch.h"

namespace corvid::app {

// The Update page: a firmware patch chosen from a file and programmed into a Flash mouse.
class UpdatePageView final : public PageView {
  Q_OBJECT

 public:
  using PageView::PageView;

  void Connect() override;
  void ApplyTexts(const shell::LanguageFile& texts) override;
  void Enter() override;

  void LoadBinClick();
  void ProgramClick();

  // The width of text the path field of the Update picture holds.
  static constexpr int kPathFieldWidth = 490;

 private:
  // Shows the chosen file in the path field: a path too long for it loses its middle, and the
  // whole path is its tooltip. An empty path empties the field.
  void ShowPath(const QString& path);

  device::FirmwarePatch patch_;
  QString path_;
};

}  // namespace corvid::app
