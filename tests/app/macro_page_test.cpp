// SPDX-License-Identifier: MIT
// The macro page: the library's commands, the recorder fed by an input source, the step editor,
// and what Add to Mouse sends.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QValidator>
#include <QtTest>

#include "app/dialogs/macro_name_dialog.h"
#include "app/pages/macro_page_view.h"
#include "keys/key_assignment.h"
#include "macro_page_bench.h"
#include "macros/device_macro_bindings.h"
#include "macros/step_codec.h"
#include "session/device_macro_operations.h"
#include "session/macro_result_text.h"

using corvid::app::MacroPageView;
using namespace corvid::app::testing;
using corvid::model::TKeyboardHookKey;
namespace macros = corvid::macros;

class MacroPageTest : public QObject {
  Q_OBJECT

 private slots:
  void TheNameDialogAppliesTheNameRules() {
    WindowBench bench;
    NameMacro(bench, QStringLiteral("Fire"));
    auto* list = bench.Control<QListWidget>("LB_PCMacroName");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(BodyInFile(bench, 0, 0), QByteArray());
    QCOMPARE(LibraryBytes(bench).left(10), QByteArray::fromHex("00460069007200650000"));

    // The same name again, or a rename to its own name, is refused with the language's message.
    NameMacro(bench, QStringLiteral("Fire"));
    NameMacro(bench, QStringLiteral("Fire"), "Btn_NewName");
    QCOMPARE(bench.dialogs.messages, QStringList(2, WindowBench::Text(1, "Str106")));
    QCOMPARE(list->count(), 1);

    // An empty name changes nothing and closes the dialog; Cancel only empties the field.
    NameMacro(bench, QString());
    QCOMPARE(list->count(), 1);
    bench.Click(QStringLiteral("Btn_NewName"));
    auto* dialog = PageOf(bench).NameDialog();
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Edt_MacroName"));
    field->setText(QStringLiteral("Rapid"));
    dialog->findChild<QAbstractButton*>(QStringLiteral("IB_Cancel"))->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(field->text().isEmpty());
    field->setText(QStringLiteral("Rapid"));
    dialog->findChild<QAbstractButton*>(QStringLiteral("IB_Confirm"))->click();
    QCOMPARE(list->item(0)->text(), QStringLiteral("Rapid"));
    QCOMPARE(bench.dialogs.messages.size(), 2);

    // The captions follow the language the window shows.
    bench.window->LanguageButtonClick(2);
    bench.Click(QStringLiteral("Btn_NewMacro"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lbl_MacroName"))->text(),
             WindowBench::Text(2, "Str510"));
  }

  void DeleteAndInsertEditTheLibraryMacro() {
    WindowBench bench;
    StoreMacro(bench, {"10", "1 A CODE:8204", "0 50", "2 A CODE:0204", "7 FD0A"});
    auto* steps = bench.Control<QListWidget>("LB_macro");
    QCOMPARE(steps->count(), 4);
    QVERIFY(!bench.Control("Btn_Del")->isEnabled());

    // A press goes with its release; the repeat marker goes alone.
    steps->setCurrentRow(0);
    bench.Click(QStringLiteral("Btn_Del"));
    QCOMPARE(StepLines(bench), (QStringList{"10", "0 50", "7 FD0A"}));
    steps->setCurrentRow(1);
    bench.Click(QStringLiteral("Btn_Del"));
    QCOMPARE(BodyInFile(bench, 0, 4), QByteArray::fromHex("FE003200"));

    // X = -10 after the delay.
    steps->setCurrentRow(0);
    bench.Click(QStringLiteral("Btn_Insert"));
    QVERIFY(!bench.Control("Gb_Insert")->isHidden());
    QVERIFY(bench.Control("Gb_Delay")->isHidden());
    QVERIFY(!bench.Control("LB_MacroName")->isEnabled());
    bench.Control<QComboBox>("CB_Insert")->setCurrentIndex(5);
    auto* x = bench.Control<QLineEdit>("edt_XAxisValue");
    QVERIFY(!x->isHidden());
    x->clear();
    QTest::keyClicks(x, QStringLiteral("-10"));
    bench.Click(QStringLiteral("Btn_OK"));
    QVERIFY(bench.Control("Gb_Insert")->isHidden());
    QCOMPARE(StepLines(bench), (QStringList{"10", "0 50", "4 04F60021"}));
    QCOMPARE(steps->currentRow(), 1);
    QCOMPARE(steps->item(1)->text(), QStringLiteral("X-Axis  -10"));
    QCOMPARE(BodyInFile(bench, 0, 8), QByteArray::fromHex("FE003204F6002100"));

    // The repeat field holds its range; Cancel leaves the macro as it was.
    steps->setCurrentRow(0);
    bench.Click(QStringLiteral("Btn_Insert"));
    bench.Control<QComboBox>("CB_Insert")->setCurrentIndex(8);
    auto* repeat = bench.Control<QLineEdit>("edt_Repeat");
    repeat->clear();
    QTest::keyClicks(repeat, QStringLiteral("300"));
    QCOMPARE(repeat->text(), QStringLiteral("255"));
    bench.Click(QStringLiteral("Btn_Cancel"));
    QCOMPARE(StepLines(bench), (QStringList{"10", "0 50", "4 04F60021"}));
    QVERIFY(!bench.Control("Gb_Delay")->isHidden());
    QVERIFY(bench.dialogs.messages.isEmpty());
  }

  // Another program changes the library file while the window shows it: the window's next change
  // applies to that version, and the list shows it; the macro page shows it when it is opened.
  void TheListShowsWhatAnotherProgramChangedAndKeepsIt() {
    WindowBench bench;
    bench.Connect();
    NameMacro(bench, QStringLiteral("Alpha"));
    macros::PcMacroLibrary other(bench.window->Session().PcLibrary()->File());
    QVERIFY(other.CheckPCMacro().ok());
    QVERIFY(other.NewMacro("Gamma").ok());
    NameMacro(bench, QStringLiteral("Delta"));
    auto* list = bench.Control<QListWidget>("LB_PCMacroName");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Gamma"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Delta"));
    QVERIFY(other.Reload().reloaded);
    QCOMPARE(other.Count(), 3U);

    QVERIFY(other.DeleteMacro(0).ok());
    bench.Click(QStringLiteral("Btn_Main_1"));
    bench.Click(QStringLiteral("Btn_Macro_1"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Gamma"));
  }

  // Import All of a file that is not a whole library asks first; No changes nothing.
  void ImportingANonLibraryAsksFirst() {
    WindowBench bench;
    NameMacro(bench, QStringLiteral("Alpha"));
    const QByteArray before = LibraryBytes(bench);
    // Alpha's slot whole, and a part of the next.
    const QString file = bench.folder.filePath(QStringLiteral("short.bin"));
    QFile shortFile(file);
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(before.left(300));
    shortFile.close();
    bench.dialogs.fileToOpen = file;
    bench.dialogs.answers = {false};
    bench.Click(QStringLiteral("Btn_Import"));
    QCOMPARE(bench.dialogs.questions.size(), 1);
    QVERIFY(bench.dialogs.questions.front().contains(QStringLiteral("300 bytes")));
    QCOMPARE(LibraryBytes(bench), before);
    QVERIFY(bench.dialogs.messages.isEmpty());

    bench.dialogs.answers = {true};
    bench.Click(QStringLiteral("Btn_Import"));
    QCOMPARE(bench.dialogs.messages.size(), 1);
    QVERIFY(bench.dialogs.messages.front().contains(QStringLiteral("before-import")));
    QCOMPARE(bench.Control<QListWidget>("LB_PCMacroName")->count(), 1);
  }

  void AddToMouseSendsWhatTheCommandLineSends() {
    const macros::MacroLines lines{"00", "1 LeftKey CODE:00A1", "2 LeftKey CODE:0021"};
    WindowBench window;
    window.Connect();
    StoreMacro(window, lines);
    window.trace.str({});
    window.Click(QStringLiteral("Btn_AddMacro"));
    const std::vector<std::string> sent = window.Reports();
    QVERIFY(!sent.empty());
    auto* deviceList = window.Control<QListWidget>("LB_MacroName");
    QCOMPARE(deviceList->count(), 1);
    QCOMPARE(deviceList->item(0)->text(), QStringLiteral("Steps"));

    // The command line's add: the same operation on the page its labels would show.
    WindowBench cli;
    cli.Connect();
    StoreMacro(cli, lines);
    cli.trace.str({});
    corvid::session::Session& session = cli.window->Session();
    const auto page = macros::ButtonPageFromImage(
        session.DataBuf(), corvid::keys::CaptionContextOf(session, &session.Macros()));
    QVERIFY(corvid::session::AddMacroToMouse(session, session.Macros(),
                                             session.PcLibrary()->Slot(0), page)
                .ok());
    QCOMPARE(sent, cli.Reports());

    // Shown from the mouse, the macro cannot be edited.
    deviceList->setCurrentRow(0);
    QCOMPARE(window.Control<QListWidget>("LB_PCMacroName")->selectedItems().size(), 0);
    QCOMPARE(window.Control<QListWidget>("LB_macro")->count(), 2);
    window.Control<QListWidget>("LB_macro")->setCurrentRow(0);
    QVERIFY(!window.Control("Btn_Del")->isEnabled());
    QVERIFY(!window.Control("Btn_Insert")->isEnabled());

    // Deleting it from the mouse writes, empties the list, and tells which button lost it.
    corvid::session::Session& shown = window.window->Session();
    corvid::keys::KeyPageState keyPage = corvid::keys::KeyPageStateOf(
        shown.DataBuf(), corvid::keys::CaptionContextOf(shown, &shown.Macros()));
    QVERIFY(corvid::keys::IsStored(
        corvid::keys::BindMacro(shown, keyPage, 8, shown.Macros(), 0).result));
    window.trace.str({});
    window.Click(QStringLiteral("Btn_DelMacro"));
    QVERIFY(!window.Reports().empty());
    QCOMPARE(deviceList->count(), 0);
    QCOMPARE(window.dialogs.messages.size(), 1);
    QVERIFY2(window.dialogs.messages[0].startsWith(
                 QStringLiteral("Button 8 of %1 lost its macro and now does ")
                     .arg(WindowBench::Text(1, "Str004"))),
             qPrintable(window.dialogs.messages[0]));
  }

  // Two "Delete Macro" and two "Export All": each list's commands stand with it and say which list
  // they act on.
  void EachListsCommandsStandTogetherAndSayWhichList() {
    WindowBench bench;
    const auto name = [&](const char* button) {
      return bench.Control(QString::fromLatin1(button))->accessibleName();
    };
    QCOMPARE(name("Btn_DelPCMacro"), WindowBench::Text(1, "Str433") + " (PC library)");
    QCOMPARE(name("Btn_DelMacro"), WindowBench::Text(1, "Str433") + " (mouse)");
    QCOMPARE(name("Btn_Export"), WindowBench::Text(1, "Str405") + " (PC library)");
    QCOMPARE(name("Btn_DevExport"), WindowBench::Text(1, "Str405") + " (mouse)");
    QCOMPARE(name("Btn_Insert"), WindowBench::Text(1, "Str409") + " (steps)");
    const auto box = [&](const char* control) {
      return bench.Control(QString::fromLatin1(control))->geometry();
    };
    // The library's eight above the mouse's two; the steps' two under their list.
    for (const char* library : {"Btn_NewMacro", "Btn_NewName", "Btn_DelPCMacro", "Btn_AddMacro",
                                "Btn_ImportOne", "Btn_ExportOne", "Btn_Import", "Btn_Export"}) {
      QVERIFY2(box(library).bottom() < box("Btn_DelMacro").top(), library);
    }
    QCOMPARE(box("Btn_DelMacro").top(), box("Btn_DevExport").top());
    for (const char* step : {"Btn_Del", "Btn_Insert"}) {
      QVERIFY2(box(step).top() > box("LB_macro").bottom(), step);
      QVERIFY2(box("LB_macro").contains(QPoint(box(step).center().x(), box("LB_macro").top())),
               step);
      QVERIFY2(box(step).bottom() < box("Btn_Start").top(), step);
    }
  }

  // A right click on a list chooses the item under the pointer and offers that list's commands.
  void RightClicksOpenTheListsPanels() {
    WindowBench bench;
    OpenMacroPage(bench);
    StoreMacro(bench, {"00", "1 A CODE:8204", "2 A CODE:0204"});
    NameMacro(bench, QStringLiteral("Two"));
    auto* library = bench.Control<QListWidget>("LB_PCMacroName");
    // Through the window, as the pointer clicks: the window asks for the context menu.
    const auto rightClick = [&bench](QListWidget* list, int row) {
      const QPoint at = row < list->count() ? list->visualItemRect(list->item(row)).center()
                                            : QPoint(10, list->viewport()->height() - 5);
      QTest::mouseClick(bench.window->windowHandle(), Qt::RightButton, {},
                        list->viewport()->mapTo(bench.window.get(), at));
    };

    rightClick(library, 0);
    QCOMPARE(library->currentRow(), 0);
    auto* panel = bench.Control<QMenu>("Pnl_PCMacro");
    QTRY_VERIFY(panel->isVisible());
    QAction* remove = panel->findChild<QAction*>(QStringLiteral("Pnl_Btn_DelPCMacro"));
    QCOMPARE(remove->text(), WindowBench::Text(1, "Str433"));
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QCOMPARE(library->count(), 1);
    QCOMPARE(library->item(0)->text(), QStringLiteral("Two"));

    // Below the last item nothing is chosen; the commands that need no macro stay offered.
    panel->hide();
    rightClick(library, 5);
    QCOMPARE(library->selectedItems().size(), 0);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(!panel->findChild<QAction*>(QStringLiteral("Pnl_Btn_NewName"))->isEnabled());
    QVERIFY(panel->findChild<QAction*>(QStringLiteral("Pnl_Btn_NewMacro"))->isEnabled());
    panel->hide();

    // A step of a library macro: Delete and Insert; the mouse's list: its two.
    StoreMacro(bench, {"00", "1 A CODE:8204", "2 A CODE:0204"});
    QCOMPARE(library->currentRow(), 0);
    rightClick(bench.Control<QListWidget>("LB_macro"), 0);
    QTRY_VERIFY(bench.Control<QMenu>("Pnl_DevContent")->isVisible());
    bench.Control<QMenu>("Pnl_DevContent")->hide();
    bench.Click(QStringLiteral("Btn_AddMacro"));
    rightClick(bench.Control<QListWidget>("LB_MacroName"), 0);
    QTRY_VERIFY(bench.Control<QMenu>("Pnl_DevMacro")->isVisible());
    bench.Control<QMenu>("Pnl_DevMacro")->hide();
    // A step of a mouse macro cannot be edited: no panel.
    rightClick(bench.Control<QListWidget>("LB_macro"), 0);
    QTest::qWait(50);
    QVERIFY(!bench.Control<QMenu>("Pnl_DevContent")->isVisible());
  }

  // The name is stored as typed or refused; it is never cut inside a character.
  void TheNameDialogStoresANameExactlyOrRefusesIt() {
    WindowBench bench;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    NameMacro(bench, QStringLiteral("abcdefg") + emoji);
    auto* list = bench.Control<QListWidget>("LB_PCMacroName");
    QCOMPARE(list->count(), 0);
    QCOMPARE(bench.dialogs.messages,
             QStringList{QString::fromStdString(
                 bench.window->Session().Text(corvid::session::macro_text::kNameTooLong))});
    // Typing takes no ninth unit: the emoji is not taken rather than cut in two.
    const QValidator* typing = PageOf(bench)
                                   .NameDialog()
                                   ->findChild<QLineEdit*>(QStringLiteral("Edt_MacroName"))
                                   ->validator();
    QString typed = QStringLiteral("abcdefg") + emoji;
    int at = typed.size();
    QCOMPARE(typing->validate(typed, at), QValidator::Invalid);
    NameMacro(bench, QStringLiteral("abcdef") + emoji);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("abcdef") + emoji);
  }
};

QTEST_MAIN(MacroPageTest)
#include "macro_page_test.moc"
