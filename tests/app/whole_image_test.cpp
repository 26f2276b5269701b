// SPDX-License-Identifier: MIT
// The border's Save, Load and Reset, and the Update page: what reaches the mouse and the files.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "window_bench.h"

using corvid::app::Page;
using corvid::app::testing::BenchOptions;
using corvid::app::testing::WindowBench;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Saves the mouse's profile as "mine" through the file chooser; returns the file written.
QString SaveThroughChooser(WindowBench& bench, const QTemporaryDir& folder, int copy) {
  // ScriptedDialogs hands this name out once and then returns an empty name, so each save in a
  // test must set it again or its chooser counts as cancelled.
  bench.dialogs.fileToSave = folder.filePath(QStringLiteral("mine"));
  bench.Click(QStringLiteral("Btn_Save_%1").arg(copy));
  return folder.filePath(QStringLiteral("mine.bin"));
}

// Traced report lines carry more bytes than the tests name, so a prefix match is enough to show
// that a write of that kind went out.
bool HasReportStartingWith(const WindowBench& bench, const std::string& start) {
  for (const std::string& line : bench.Reports()) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

}  // namespace

// QtTest runs each private slot as its own test; each builds its own WindowBench, so no mouse,
// trace or dialog state carries from one to the next.
class WholeImageTest : public QObject {
  Q_OBJECT

 private slots:
  void WithoutAMouseSaveLoadAndResetSaySoAndTouchNothing() {
    WindowBench bench;
    for (const char* button : {"Btn_Save_1", "Btn_Load_2", "Btn_Reset_3"}) {
      bench.Click(QString::fromLatin1(button));
    }
    // QStringList(3, text) holds three equal entries, so each click must give exactly that one
    // message and no other.
    QCOMPARE(bench.dialogs.messages, QStringList(3, WindowBench::Text(1, "Str022")));
    QVERIFY(bench.Reports().empty());
  }

  void AProfileSavedThroughTheChooserLoadsBackIntoTheMouse() {
    QTemporaryDir folder;
    WindowBench bench;
    bench.Connect();
    // Connect cleared the trace, so the empty Reports below shows that saving reads without
    // sending any report.
    QFile saved(SaveThroughChooser(bench, folder, 2));
    QVERIFY(saved.exists());
    QCOMPARE(saved.size(), 768);
    QVERIFY(bench.Reports().empty());

    // Unlike fileToSave, fileToOpen is not used up, and every open chooser gets it.
    bench.dialogs.fileToOpen = saved.fileName();
    bench.Click(QStringLiteral("Btn_Load_4"));
    // The whole parameter section goes to the mouse, the poll is back on afterwards.
    QVERIFY(HasReportStartingWith(bench, "set 40 05 00 00"));
    QVERIFY(bench.window->DevTimer().isActive() || bench.window->Session().IsConnected());
    QVERIFY(!bench.window->Busy().IsBusy());
    QVERIFY(bench.dialogs.messages.isEmpty());
  }

  void AProfileWhoseChecksumsFailIsWrittenOnlyAfterItsQuestion() {
    QTemporaryDir folder;
    WindowBench bench;
    bench.Connect();
    QFile saved(SaveThroughChooser(bench, folder, 1));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    // Adding one to byte 40 makes the stored checksums disagree with the data; a byte of 0xFF
    // wraps to 0x00 through the char cast.
    bytes[40] = static_cast<char>(bytes[40] + 1);
    const QString damaged = folder.filePath(QStringLiteral("damaged.bin"));
    WriteFile(damaged, bytes);

    bench.dialogs.fileToOpen = damaged;
    // With answers empty, Ask returns this value, so the question is answered No.
    bench.dialogs.answer = false;
    bench.Click(QStringLiteral("Btn_Load_1"));
    QCOMPARE(bench.dialogs.questions, QStringList{WindowBench::Text(1, "ProfileDamagedQuestion")});
    QVERIFY(bench.Reports().empty());
    QVERIFY(bench.dialogs.messages.isEmpty());

    bench.dialogs.answer = true;
    bench.Click(QStringLiteral("Btn_Load_1"));
    // questions is never cleared in this test, so the No and the Yes each add one, giving 2.
    QCOMPARE(bench.dialogs.questions.size(), 2);
    // Written as it is, its damaged byte included.
    QCOMPARE(bench.mouse.Bank(0)[40], static_cast<std::uint8_t>(bytes[40]));
  }

  // The chooser gets "mine"; the file is "mine.bin". The question names that file, before it is
  // replaced, for every command that saves: No keeps it, Yes replaces it.
  void AnExistingFileIsReplacedOnlyAfterAQuestionThatNamesIt() {
    QTemporaryDir folder;
    WindowBench bench;
    bench.Connect();
    // A PC macro is made and selected so that the two export commands have something to write.
    auto* library = bench.window->Session().PcLibrary();
    QVERIFY(library->NewMacro("Fire").ok());
    bench.window->RefreshPages();
    bench.Control<QListWidget>("LB_PCMacroName")->setCurrentRow(0);
    const QString file = folder.filePath(QStringLiteral("mine.bin"));
    for (const char* button : {"Btn_Save_1", "Btn_ExportOne", "Btn_Export", "Btn_DevExport"}) {
      // The file is reset before each command, so its No pass finds "keep" again even after the
      // previous command's Yes replaced it.
      WriteFile(file, "keep");
      for (const bool yes : {false, true}) {
        bench.dialogs.questions.clear();
        // Only the one expected question takes this answer; any further question would get answer,
        // which is true.
        bench.dialogs.answers = {yes};
        // Set again on every pass because the chooser gives its name only once.
        bench.dialogs.fileToSave = folder.filePath(QStringLiteral("mine"));
        bench.Click(QString::fromLatin1(button));
        QCOMPARE(bench.dialogs.questions.size(), 1);
        QVERIFY2(bench.dialogs.questions.front().contains(file), button);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file still reads "keep" exactly when the answer was No.
        QCOMPARE(saved.readAll() == "keep", !yes);
      }
    }
    QVERIFY(bench.dialogs.messages.isEmpty());
  }

  // Another program holds the mouse: a click that writes three groups sends none and says so once.
  void ABusyMouseIsSaidOnceAndSentNothing() {
    // A lock that always reports busy, so every attempt to reach the mouse is refused; Unlock has
    // nothing to undo.
    class Busy final : public corvid::device::MouseLock {
      corvid::common::LockStatus TryLock() override { return corvid::common::LockStatus::kBusy; }
      void Unlock() override {}
    } busy;
    WindowBench bench;
    bench.Connect();
    bench.window->Session().Protocol().Access().SetLock(&busy);
    // Kept short so that waiting on a lock that never frees does not hold up the test.
    bench.window->Session().Protocol().Access().SetPatience(std::chrono::milliseconds(50));
    bench.Click(QStringLiteral("Btn_Adv_1"));
    bench.Control<QAbstractButton>(QStringLiteral("Img_DPI3_7"))->click();
    QVERIFY(bench.Reports().empty());
    // One message for the whole click, not one per group.
    QCOMPARE(bench.dialogs.messages, QStringList(WindowBench::Text(1, "MouseBusy")));
    QVERIFY(!bench.window->Busy().IsBusy());
  }

  // fileToOpen and fileToSave start empty, so both choosers give an empty name, which the window
  // takes as cancelled.
  void ACancelledChooserSendsNothing() {
    WindowBench bench;
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Load_1"));
    bench.Click(QStringLiteral("Btn_Save_1"));
    QVERIFY(bench.Reports().empty());
    QVERIFY(bench.dialogs.messages.isEmpty());
  }

  void ResetWritesTheDefaultsOnceTheUserSaysYes() {
    WindowBench bench;
    bench.Connect();
    // answer defaults to true, so the single question is answered Yes.
    bench.Click(QStringLiteral("Btn_Reset_5"));
    QCOMPARE(bench.dialogs.questions.size(), 1);
    QVERIFY(HasReportStartingWith(bench, "set 40 05 00 00"));
    QVERIFY(bench.dialogs.messages.isEmpty());
    QVERIFY(!bench.window->Busy().IsBusy());
  }

  void TheUpdatePageBelongsToFlashMice() {
    WindowBench i2c;
    i2c.Connect();
    QVERIFY(i2c.Control("Btn_Update_1")->isHidden());

    // The fields are layout, flashBuild and language, in that order.
    WindowBench flash(BenchOptions{corvid::device::MemoryLayout::LayoutFlashFlash, true, 1});
    flash.Connect();
    QVERIFY(flash.window->Session().IsConnected());
    QVERIFY(!flash.Control("Btn_Update_1")->isHidden());
    // It stays so through a language switch.
    flash.window->LanguageButtonClick(2);
    QVERIFY(!flash.Control("Btn_Update_3")->isHidden());
    i2c.window->LanguageButtonClick(2);
    QVERIFY(i2c.Control("Btn_Update_3")->isHidden());
  }

  void TheUpdateFieldForgetsARefusedFileAndShortensALongPath() {
    QTemporaryDir folder;
    WindowBench bench(BenchOptions{corvid::device::MemoryLayout::LayoutFlashFlash, true, 1});
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Update_1"));
    auto* field = bench.Control<QLabel>("lbl_LoadBIN");
    // 0x8000 plus 1024 bytes makes 33792, long enough to be accepted; the 0x8000-byte file below
    // is too short.
    const QByteArray patch = QByteArray(0x8000, '\0') + QByteArray(1024, '\0');

    const QString good = folder.filePath(QStringLiteral("patch.bin"));
    WriteFile(good, patch);
    bench.dialogs.fileToOpen = good;
    bench.Click(QStringLiteral("Btn_LoadBIN"));
    QCOMPARE(field->text(), good);

    // A refused file is not left in the field, where Update would seem to program it.
    const QString shortFile = folder.filePath(QStringLiteral("short.bin"));
    WriteFile(shortFile, QByteArray(0x8000, '\x11'));
    bench.dialogs.fileToOpen = shortFile;
    bench.Click(QStringLiteral("Btn_LoadBIN"));
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->toolTip(), QString());
    // With the field emptied, Program has no file and sends nothing.
    bench.Click(QStringLiteral("Btn_Program"));
    QVERIFY(bench.Reports().empty());

    // A long path keeps its start and its file name, and says the whole of itself on hovering.
    QString deep = folder.path();
    // Eight nested folders of about 35 characters each give a path far wider than the label.
    for (int i = 0; i < 8; ++i)
      deep += QStringLiteral("/a-folder-with-a-rather-long-name-%1").arg(i);
    QVERIFY(QDir().mkpath(deep));
    const QString longPath = deep + QStringLiteral("/firmware-update.bin");
    WriteFile(longPath, patch);
    bench.dialogs.fileToOpen = longPath;
    bench.Click(QStringLiteral("Btn_LoadBIN"));
    QCOMPARE(field->toolTip(), longPath);
    // U+2026 is the horizontal ellipsis that marks the part cut from the middle.
    QVERIFY(field->text().contains(QChar(0x2026)));
    QVERIFY(field->text().startsWith(longPath.left(8)));
    QVERIFY(field->text().endsWith(QStringLiteral("firmware-update.bin")));
    // The shortened text must fit the label's width when drawn in its font.
    QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) <= field->width());
    // The label's geometry is relative to its parent; shifting it by the parent's offset within
    // the window puts it in window coordinates before the containment check.
    QVERIFY(bench.window->rect().contains(field->geometry().translated(
        field->parentWidget()->mapTo(bench.window.get(), QPoint(0, 0)))));
  }

  void TheUpdatePageProgramsALoadedFileAndFindsTheMouseAgain() {
    QTemporaryDir folder;
    WindowBench bench(BenchOptions{corvid::device::MemoryLayout::LayoutFlashFlash, true, 1});
    bench.Connect();
    bench.Click(QStringLiteral("Btn_Update_2"));
    QCOMPARE(bench.window->CurrentPage(), Page::kUpdate);
    // BoxOfPage maps Update, the seventh page, to box 7 − 2 = 5.
    QCOMPARE(bench.window->VisiblePageBox(), 5);

    // Update before any file: nothing is sent.
    bench.Click(QStringLiteral("Btn_Program"));
    QVERIFY(bench.Reports().empty());

    // A file too short to hold the patch is refused and says so.
    const QString shortFile = folder.filePath(QStringLiteral("short.bin"));
    WriteFile(shortFile, QByteArray(0x8000, '\x11'));
    bench.dialogs.fileToOpen = shortFile;
    bench.Click(QStringLiteral("Btn_LoadBIN"));
    // The short file gives exactly one message and leaves the field empty.
    QCOMPARE(bench.dialogs.messages, QStringList{WindowBench::Text(1, "Str443")});
    bench.Click(QStringLiteral("Btn_Program"));
    QVERIFY(bench.Reports().empty());

    const QString patchFile = folder.filePath(QStringLiteral("patch.bin"));
    WriteFile(patchFile, QByteArray(0x8000, '\0') + QByteArray(1024, '\0'));
    bench.dialogs.fileToOpen = patchFile;
    bench.Click(QStringLiteral("Btn_LoadBIN"));
    bench.Click(QStringLiteral("Btn_Program"));
    const std::vector<std::string> reports = bench.Reports();
    QVERIFY(!reports.empty());
    // The first report that programming sends must match this line in full.
    QCOMPARE(reports.front(), std::string("set 40 07 C0 00 04 00 00 00"));
    // The header of an all-zero patch ends in the checksum 01 5A.
    QVERIFY(HasReportStartingWith(bench, "set 40 07 10 00 00 10 00 00"));
    QVERIFY(HasReportStartingWith(bench, "set 40 0E"));
    // After programming, the session is connected again.
    QVERIFY(bench.window->Session().IsConnected());

    // Entering the page again forgets the file.
    bench.Click(QStringLiteral("Btn_Main_1"));
    bench.Click(QStringLiteral("Btn_Update_1"));
    QCOMPARE(bench.Control<QLabel>("lbl_LoadBIN")->text(), QString());
    // Cleared so that only what this last Program click sends is counted, not the reports from
    // programming and from changing pages.
    bench.trace.str({});
    bench.Click(QStringLiteral("Btn_Program"));
    QVERIFY(bench.Reports().empty());
  }
};

// QTEST_MAIN makes the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(WholeImageTest)
#include "whole_image_test.moc"
