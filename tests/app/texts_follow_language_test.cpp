// SPDX-License-Identifier: MIT
// Every text the window shows follows the language: the language files' own, and the tool's texts
// beside them (messages of its own rules, file errors, the tray, the desktop title).

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QtTest>

#include "macros/step_codec.h"
#include "window_bench.h"

using corvid::app::testing::BenchOptions;
using corvid::app::testing::WindowBench;
using corvid::device::MemoryLayout;

namespace {

// Two English words in a row: what no text shown in Russian may hold. Paths, key names and the
// product's name are single words.
bool HasEnglishSentence(const QString& text) {
  static const QRegularExpression words(QStringLiteral("\\b[A-Za-z]{2,}[,;:]?\\s+[A-Za-z]{2,}\\b"));
  return words.match(text).hasMatch();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The raisers: each makes the window show one message box or question (or more) in the language
// on show.
using Raiser = void (*)(WindowBench&, const QTemporaryDir&);

void NoMouse(WindowBench& bench, const QTemporaryDir&) { bench.Click("Btn_Adv_1"); }

void ReadBrokenOff(WindowBench& bench, const QTemporaryDir&) {
  bench.mouse.RefuseCommandAfter(3);
  bench.Connect();
}

void ResetNotTaken(WindowBench& bench, const QTemporaryDir&) {
  bench.Connect();
  bench.mouse.RefuseCommandAfter(3);
  bench.Click("Btn_Reset_1");
}

void ResetAsked(WindowBench& bench, const QTemporaryDir&) {
  bench.Connect();
  bench.dialogs.answer = false;
  bench.Click("Btn_Reset_1");
}

void ProfileFiles(WindowBench& bench, const QTemporaryDir& folder) {
  bench.Connect();
  bench.dialogs.fileToSave = folder.filePath(QStringLiteral("missing/mine"));
  bench.Click("Btn_Save_1");  // no such folder
  bench.dialogs.fileToSave = folder.path() + QStringLiteral("/");
  bench.Click("Btn_Save_1");  // no file name
  bench.dialogs.fileToOpen = folder.filePath(QStringLiteral("missing.bin"));
  bench.Click("Btn_Load_1");  // no such file
  const QString other = folder.filePath(QStringLiteral("other.bin"));
  WriteFile(other, QByteArray(768, '\xF0'));
  bench.dialogs.fileToOpen = other;
  bench.Click("Btn_Load_1");  // another macro storage's profile
}

void DamagedProfile(WindowBench& bench, const QTemporaryDir& folder) {
  bench.Connect();
  const QString damaged = folder.filePath(QStringLiteral("damaged.bin"));
  WriteFile(damaged, QByteArray(1, '\xE0') + QByteArray(767, '\x5A'));
  bench.dialogs.fileToOpen = damaged;
  bench.dialogs.answer = false;
  bench.Click("Btn_Load_1");
}

void IdentityRefused(WindowBench& bench, const QTemporaryDir&) {
  bench.mouse.SetIdentityBytes(0x12, 0x34);
  bench.Connect();
}

void EmptyInsertField(WindowBench& bench, const QTemporaryDir&) {
  auto* macroList = bench.Control<QListWidget>("LB_PCMacroName");  // the page is made first
  corvid::macros::PcMacroLibrary& library = *bench.window->Session().PcLibrary();
  QVERIFY(library.NewMacro("Steps").ok());
  const auto encoded = corvid::macros::MemoToMacro({"10", "0 50"});
  QVERIFY(library.SetMacroBody(0, encoded.body).ok());
  bench.window->RefreshPages();
  macroList->setCurrentRow(0);
  bench.Control<QListWidget>("LB_macro")->setCurrentRow(0);
  bench.Click("Btn_Insert");
  bench.Control<QComboBox>("CB_Insert")->setCurrentIndex(5);  // a move along X
  auto* x = bench.Control<QLineEdit>("edt_XAxisValue");
  x->clear();
  QTest::keyClicks(x, QStringLiteral("-"));  // a sign without its number
  bench.Click("Btn_OK");
}

}  // namespace

Q_DECLARE_METATYPE(BenchOptions)
Q_DECLARE_METATYPE(Raiser)

class TextsFollowLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void NoMessageBoxSpeaksEnglishInRussian_data() {
    QTest::addColumn<BenchOptions>("options");
    QTest::addColumn<Raiser>("raise");
    QTest::addColumn<int>("boxes");
    const BenchOptions i2c{MemoryLayout::LayoutI2C, false, 2};
    QTest::newRow("no mouse") << i2c << Raiser(NoMouse) << 1;
    QTest::newRow("a read broken off") << i2c << Raiser(ReadBrokenOff) << 1;
    QTest::newRow("a reset not taken") << i2c << Raiser(ResetNotTaken) << 2;
    QTest::newRow("the reset question") << i2c << Raiser(ResetAsked) << 1;
    QTest::newRow("profile files") << i2c << Raiser(ProfileFiles) << 4;
    QTest::newRow("a damaged profile") << i2c << Raiser(DamagedProfile) << 1;
    QTest::newRow("identity refused") << i2c << Raiser(IdentityRefused) << 1;
    QTest::newRow("wrong macro storage")
        << BenchOptions{MemoryLayout::LayoutFlashFlash, false, 2} << Raiser(NoMouse) << 1;
    QTest::newRow("an empty insert field") << i2c << Raiser(EmptyInsertField) << 1;
  }

  void NoMessageBoxSpeaksEnglishInRussian() {
    QFETCH(BenchOptions, options);
    QFETCH(Raiser, raise);
    QFETCH(int, boxes);
    QTemporaryDir folder;
    WindowBench bench(options);
    QCOMPARE(bench.window->CurrentLanguage(), 2);
    raise(bench, folder);
    const QStringList shown = bench.dialogs.messages + bench.dialogs.questions;
    QCOMPARE(shown.size(), boxes);
    for (const QString& message : shown) {
      QVERIFY2(!message.isEmpty(), "an empty message box");
      QVERIFY2(!HasEnglishSentence(message), qPrintable(message));
    }
  }

  void TheTitleAndTheTrayFollowASwitch() {
    WindowBench bench;
    bench.Connect();
    QCOMPARE(bench.window->windowTitle(), WindowBench::Text(1, "Title"));
    bench.Click("Btn_Lang2_1");
    // The desktop shows the window's title; the application's name must not add English to it.
    QCOMPARE(bench.window->windowTitle(), WindowBench::Text(2, "Title"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), WindowBench::Text(2, "Title"));
    for (const QString& text : bench.window->TrayTexts()) {
      QVERIFY2(!HasEnglishSentence(text), qPrintable(text));
    }
    QCOMPARE(bench.window->TrayTexts().at(1), WindowBench::Text(2, "Str003"));
    // Qt's own words (the No of a question) follow as well.
    const auto no = [] { return QCoreApplication::translate("QPlatformTheme", "&No"); };
    QVERIFY2(!HasEnglishSentence(no()) && no() != QLatin1String("&No"), qPrintable(no()));
    bench.Click("Btn_Lang3_1");
    QCOMPARE(bench.window->windowTitle(), WindowBench::Text(3, "Title"));
    QCOMPARE(no(), QStringLiteral("&No"));
  }
};

QTEST_MAIN(TextsFollowLanguageTest)
#include "texts_follow_language_test.moc"
