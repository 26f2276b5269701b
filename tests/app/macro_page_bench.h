// SPDX-License-Identifier: MIT
#pragma once

// The macro page on a bench: its view, the library file, and macros named and stored as a user
// would make them.

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "app/dialogs/macro_name_dialog.h"
#include "app/pages/macro_page_view.h"
#include "macros/step_codec.h"
#include "window_bench.h"

namespace corvid::app::testing {

namespace macros = corvid::macros;

inline MacroPageView& PageOf(WindowBench& bench) {
  return dynamic_cast<MacroPageView&>(bench.window->View(4));
}

// A mouse connected and the window on show at its macro page, as the pointer reaches it.
inline void OpenMacroPage(WindowBench& bench) {
  bench.Connect();
  bench.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(bench.window.get()));
  QVERIFY(bench.window->PageButtonClick(Page::kMacro));
}

inline QByteArray LibraryBytes(WindowBench& bench) {
  QFile file(bench.folder.filePath(QStringLiteral("Corvid88-Macro.bin")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The body bytes of library slot `slot` as the file holds them, up to `count` bytes.
inline QByteArray BodyInFile(WindowBench& bench, int slot, int count) {
  return LibraryBytes(bench).mid(272 * slot + 16, count);
}

inline void NameMacro(WindowBench& bench, const QString& name,
                      const char* command = "Btn_NewMacro") {
  bench.Click(QString::fromLatin1(command));
  auto* dialog = PageOf(bench).NameDialog();
  QVERIFY(dialog->isVisible());
  dialog->findChild<QLineEdit*>(QStringLiteral("Edt_MacroName"))->setText(name);
  dialog->findChild<QAbstractButton*>(QStringLiteral("IB_Confirm"))->click();
  QVERIFY(!dialog->isVisible());
}

// A library macro "Steps" holding `lines`, shown and selected.
inline void StoreMacro(WindowBench& bench, const macros::MacroLines& lines) {
  NameMacro(bench, QStringLiteral("Steps"));
  const macros::EncodedMacro encoded = macros::MemoToMacro(lines);
  QVERIFY(encoded.ok());
  QVERIFY(bench.window->Session().PcLibrary()->SetMacroBody(0, encoded.body).ok());
  bench.window->RefreshPages();
  bench.Control<QListWidget>("LB_PCMacroName")->setCurrentRow(0);
}

inline QStringList StepLines(WindowBench& bench) {
  QStringList lines;
  for (const std::string& line : PageOf(bench).Editor().Lines()) {
    lines << QString::fromStdString(line);
  }
  return lines;
}

}  // namespace corvid::app::testing
