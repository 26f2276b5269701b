// SPDX-License-Identifier: MIT
// A seeded random walk through the window on the stand-in mouse: page buttons, function menus on
// every layer, the key-combination dialog, DPI and lighting clicks, Reset answered both ways,
// profiles saved and loaded (good, damaged, of another layer, of the other storage), language
// switches with menus open, the mouse leaving and coming back, a refused identity, a report-rate
// restart, reads broken off part way. After every step the window must agree with itself and
// with the mouse (window_invariants.h, and the checks below).
//
// The default run walks a few short seeds; a longer walk, or a replay of a failure:
//   state_walk_test --seed 1234 --steps 5000 [--seeds 10]

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>
#include <random>

#include "app/dialogs/assembly_key_dialog.h"
#include "app/pages/key_page_view.h"
#include "app/pages/pages.h"
#include "cli_twin.h"
#include "keys/assembly_key.h"
#include "model/profile_file.h"
#include "performance/dpi.h"
#include "performance/lighting.h"
#include "window_bench.h"
#include "window_invariants.h"

using corvid::app::AssemblyKeyDialog;
using corvid::app::KeyPageView;
using corvid::app::SkinButton;
using corvid::app::testing::BenchOptions;
using corvid::app::testing::CliTwin;
using corvid::app::testing::WindowBench;
using corvid::session::ConnectionState;
namespace keys = corvid::keys;
namespace model = corvid::model;

namespace {

// The default: a short walk for every run of the suite, one seed for each kind of build and of
// layer the mouse starts in.
struct WalkOptions {
  std::uint32_t seed = 1;
  int steps = 200;
  int seeds = 3;
};
WalkOptions walkOptions;

// The reports that change the mouse: bank and memory writes, the data behind them, a restart.
bool IsWrite(const std::string& line) {
  return line.starts_with("set 40 05") || line.starts_with("set 40 07") ||
         line.starts_with("set 40 0E") || line.starts_with("set 41");
}

// The panel a function item lies in, and the items to point at on the way there.
struct MenuPath {
  std::vector<QString> pointed;
  QString item;
};

std::vector<std::pair<MenuPath, int>> FunctionPaths() {
  const std::vector<std::pair<const char*, std::vector<QString>>> ways{
      {"Pnl_MseKey", {QStringLiteral("Key_Standard")}},
      {"Pnl_Special", {QStringLiteral("Key_Special")}},
      {"Pnl_FireKey", {QStringLiteral("Key_Special"), QStringLiteral("Key_Fire")}},
      {"Pnl_Media", {QStringLiteral("Key_Media")}},
      {"Pnl_WWW", {QStringLiteral("Key_WWW")}},
      {"Pnl_MyPC", {QStringLiteral("Key_MyPC")}}};
  std::vector<std::pair<MenuPath, int>> paths;
  for (const model::FunctionMenuItem& function : model::FunctionMenuItems()) {
    const QString item = QString::fromUtf8(function.component.data(),
                                           static_cast<qsizetype>(function.component.size()));
    for (const corvid::app::MenuPanelKind& panel : corvid::app::KeyMenuPanels()) {
      for (const corvid::app::MenuItemKind& kind : panel.items) {
        if (item != QLatin1String(kind.name)) continue;
        for (const auto& [name, pointed] : ways) {
          if (QLatin1String(panel.name) == QLatin1String(name)) {
            paths.push_back({{pointed, item}, function.tag});
          }
        }
      }
    }
  }
  return paths;
}

class Walk {
 public:
  explicit Walk(std::uint32_t seed)
      : seed_(seed), random_(seed), bench_(OptionsFor(seed)), paths_(FunctionPaths()) {
    bench_.dialogs.colourToChoose = QColor(0x40, 0x80, 0xC0);
    // On show, so that only what a user could reach is clicked.
    bench_.window->show();
    bench_.trace.str({});
    Plug();
    // The commands of a whole identification and read, so that a planted refusal lands in one.
    for (const std::string& line : bench_.Reports()) readCommands_ += line.starts_with("set 40");
  }

  // How many steps wrote to the mouse, and how many did anything a user could see.
  int Writes() const { return writes_; }
  int Effective() const { return effective_; }

  // Runs `steps` steps; the first disagreement ends the walk with its description.
  QString Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      bench_.trace.str({});
      bench_.dialogs.messages.clear();
      bench_.dialogs.questions.clear();
      before_ = Snapshot();
      refilled_ = false;
      wholeImage_ = false;
      writesAllowed_ = true;
      expected_.reset();
      const std::string done = Step();
      Log(done + "  [" + std::string(corvid::session::ConnectionStateText(Session().State())) +
          (Session().WriteLock() ? ", locked" : "") + (Session().ErrorState() ? ", error" : "") +
          ", page " + std::to_string(static_cast<int>(bench_.window->CurrentPage())) + "]");
      if (done.find(" (") == std::string::npos) ++effective_;
      const std::vector<std::string> reports = bench_.Reports();
      if (std::any_of(reports.begin(), reports.end(), IsWrite)) ++writes_;
      if (const QString fault = Check(); !fault.isEmpty()) {
        qInfo("walk: the last steps of seed %u:", seed_);
        for (const std::string& line : log_) qInfo("  %s", line.c_str());
        return QStringLiteral("seed %1, step %2 (%3): %4")
            .arg(seed_)
            .arg(step)
            .arg(QString::fromStdString(done))
            .arg(fault);
      }
    }
    return {};
  }

 private:
  struct State {
    bool canWrite;
    bool errorState;
    int layerOnShow;
  };

  static BenchOptions OptionsFor(std::uint32_t seed) {
    // Every third walk is made with a build for Flash macro storage, on a Flash/Flash mouse: the
    // Update page and its patch take part.
    BenchOptions options;
    if (seed % 3 == 2) {
      options.layout = corvid::device::MemoryLayout::LayoutFlashFlash;
      options.flashBuild = true;
    }
    options.activeLayer = static_cast<int>(seed % 3);
    return options;
  }

  State Snapshot() {
    return {Session().CanWrite(), Session().ErrorState(), bench_.window->PageState().key.layer};
  }
  corvid::session::Session& Session() { return bench_.window->Session(); }
  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  void Log(const std::string& line) {
    log_.push_back(line);
    if (log_.size() > 40) log_.pop_front();
  }

  // A click a user could make: on a control on show that takes clicks, where nothing else (a
  // cover, a menu) lies over it.
  bool ClickIfShown(const QString& name) {
    auto* button = bench_.window->Controls().Get<QAbstractButton>(name);
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    corvid::app::MainWindow& window = *bench_.window;
    const QWidget* top = window.childAt(button->mapTo(&window, button->rect().center()));
    if (top != button && !button->isAncestorOf(top)) return false;
    button->click();
    return true;
  }
  // The copy of a border button on the page on show.
  QString Border(const char* family) const {
    return QStringLiteral("Btn_%1_%2")
        .arg(QLatin1String(family))
        .arg(bench_.window->VisiblePageBox());
  }
  bool EnterIfShown(const QString& name) {
    const QWidget* control = bench_.window->Controls().Find(name);
    if (!control || !control->isVisible()) return false;
    bench_.Enter(name);
    return true;
  }

  void Plug() {
    if (plugged_) return;
    const corvid::sim::StandInMouseConfig& config = bench_.mouse.Config();
    bench_.mousePlug =
        bench_.bus.PlugDevice(bench_.mouse, config.vendorId, config.productId, config.collections);
    plugged_ = true;
    Session().DevTimerTimer();
  }
  void Unplug() {
    if (!plugged_) return;
    bench_.bus.Unplug(bench_.mousePlug);
    plugged_ = false;
    Session().DevTimerTimer();
  }

  std::string Step() {
    switch (Pick(18)) {
      case 0:
      case 1:
      case 2:
        return PageButton();
      case 3:
      case 4:
      case 5:
        return KeyChoice();
      case 6:
        return AssemblyKey();
      case 7:
      case 8:
        return PageClick();
      case 9:
        return Reset();
      case 10:
        return SaveProfile();
      case 11:
        return LoadProfile();
      case 12:
        return Language();
      case 13:
        return Replug();
      case 14:
        return IdentityOrBrokenRead();
      case 15:
        return RateRestart();
      case 16:
        return Patch();
      default:
        return Background();
    }
  }

  std::string PageButton() {
    static const char* const families[] = {"Main",   "Switch", "Fixed", "Adv",
                                           "Breath", "Macro",  "Update"};
    const char* family = families[Pick(7)];
    const QString name = Border(family);
    const bool layer = std::string_view(family) == "Main" || std::string_view(family) == "Switch" ||
                       std::string_view(family) == "Fixed";
    writesAllowed_ = layer;
    const bool clicked = ClickIfShown(name);
    return "page button " + name.toStdString() + (clicked ? "" : " (not on show)");
  }

  // A label, then a function through the menus; sometimes the menus are left open.
  std::string KeyChoice() {
    const int slot = 1 + Pick(12);
    const auto& [path, tag] = paths_[static_cast<std::size_t>(Pick(int(paths_.size())))];
    std::string done = "Key" + std::to_string(slot) + " -> " + path.item.toStdString();
    if (!ClickIfShown(QStringLiteral("Key%1").arg(slot))) return done + " (label not on show)";
    for (const QString& pointed : path.pointed) EnterIfShown(pointed);
    if (Chance(15)) return done + " (menus left open)";
    const int layer = bench_.window->PageState().key.layer;
    CliTwin twin(bench_.mouse, bench_.flashImage);
    const model::MenuCodeInputs inputs{bench_.window->PageState().dpi.AimDpiStep,
                                       bench_.window->PageState().fire};
    if (!ClickIfShown(path.item)) return done + " (item not offered)";
    ExpectTheCommandLine(twin, layer, [&](corvid::session::Session& session, const auto& page) {
      keys::AssignMenuFunction(session, page, slot, tag, inputs);
    });
    return done + " in layer " + std::to_string(layer);
  }

  // What the step must have sent: what the command line sends for the same change to the layer
  // on show, from a mouse in the state the step began with; nothing while the pages are locked.
  void ExpectTheCommandLine(
      CliTwin& twin, int layer,
      const std::function<void(corvid::session::Session&, const keys::KeyPageState&)>& change) {
    expected_.emplace();
    if (!before_.canWrite) return;
    *expected_ = twin.Reports([&](corvid::session::Session& session, auto&) {
      const keys::KeyPageState page{
          layer, keys::LayerCaptions(session.DataBuf(), layer,
                                     keys::CaptionContextOf(session, &session.Macros()))};
      change(session, page);
    });
  }

  std::string AssemblyKey() {
    const int slot = 1 + Pick(12);
    std::string done = "Key" + std::to_string(slot) + " -> assembly key";
    if (!ClickIfShown(QStringLiteral("Key%1").arg(slot))) return done + " (label not on show)";
    if (!ClickIfShown(QStringLiteral("Key_Assembly"))) return done + " (not offered)";
    auto& page = dynamic_cast<KeyPageView&>(bench_.window->View(1));
    AssemblyKeyDialog* dialog = page.OpenDialog();
    if (!dialog) return done + " (only left button)";
    if (Chance(20)) {
      dialog->close();
      return done + " closed";
    }
    if (Chance(50)) dialog->findChild<QCheckBox*>(QStringLiteral("CB_Ctrl"))->setChecked(true);
    QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("Edt_Assembly")),
                    static_cast<char>('A' + Pick(26)));
    const int layer = bench_.window->PageState().key.layer;
    CliTwin twin(bench_.mouse, bench_.flashImage);
    QSignalSpy confirmed(dialog, &AssemblyKeyDialog::Confirmed);
    dialog->findChild<QAbstractButton*>(QStringLiteral("IB_Confirm"))->click();
    if (confirmed.isEmpty()) return done + " (nothing confirmed)";
    const std::string caption = confirmed.first().at(0).toString().toStdString();
    const std::string code = confirmed.first().at(1).toString().toStdString();
    ExpectTheCommandLine(twin, layer, [&](corvid::session::Session& session, const auto& page) {
      keys::ApplyAssemblyKey(session, page, slot, caption, code);
    });
    return done + " " + caption + " in layer " + std::to_string(layer);
  }

  // A click on the Advanced or Breathing Light page: a DPI bar, level or colour, the aim bar, a
  // report rate, a fire key's continuous box; a mode, a step time or a colour.
  std::string PageClick() {
    QString name;
    switch (Pick(9)) {
      case 0:
        name = QStringLiteral("Img_DPI%1_%2").arg(1 + Pick(8)).arg(1 + Pick(12));
        break;
      case 1:
        name = QStringLiteral("lbl_DPI%1").arg(1 + Pick(8));
        break;
      case 2:
        name = QStringLiteral("lbl_DPI%1Col").arg(1 + Pick(8));
        break;
      case 3:
        name = QStringLiteral("Img_AIMDPI_%1").arg(1 + Pick(12));
        break;
      case 4:
        name = QStringLiteral("lbl_Rep%1").arg(1 + Pick(4));
        break;
      case 5:
        name = QStringLiteral("lbl_Fire%1Continue").arg(1 + Pick(3));
        break;
      case 6:
        name =
            Chance(20) ? QStringLiteral("lbl_Off") : QStringLiteral("lbl_LED%1").arg(1 + Pick(5));
        break;
      case 7:
        name = QStringLiteral("Img_Fall%1").arg(1 + Pick(10));
        break;
      default:
        name = QStringLiteral("lbl_Col%1").arg(1 + Pick(7));
        break;
    }
    const bool clicked = ClickIfShown(name);
    return "click " + name.toStdString() + (clicked ? "" : " (not on show)");
  }

  std::string Reset() {
    const bool yes = Chance(60);
    bench_.dialogs.answer = yes;
    writesAllowed_ = yes;
    if (!ClickIfShown(Border("Reset"))) return "Reset (not on show)";
    refilled_ = !bench_.dialogs.questions.isEmpty() && yes;
    wholeImage_ = refilled_;
    return std::string("Reset, answered ") + (yes ? "yes" : "no");
  }

  std::string SaveProfile() {
    writesAllowed_ = false;
    const QString file = folder_.filePath(QStringLiteral("saved%1").arg(saved_.size()));
    bench_.dialogs.fileToSave = file;
    if (!ClickIfShown(Border("Save"))) return "Save (not on show)";
    if (QFile::exists(file + QStringLiteral(".bin"))) saved_.push_back(file + ".bin");
    return "Save Profile";
  }

  // A profile saved before, as it is, damaged, moved to another layer, or of the other storage.
  std::string LoadProfile() {
    if (saved_.empty()) return "Load (nothing saved yet)";
    QFile source(saved_[static_cast<std::size_t>(Pick(int(saved_.size())))]);
    if (!source.open(QIODevice::ReadOnly)) return "Load (file gone)";
    QByteArray bytes = source.readAll();
    std::string kind = "good";
    switch (Pick(4)) {
      case 0:
        break;
      case 1: {
        kind = "damaged";
        const int at = 1 + Pick(200);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        break;
      }
      case 2: {
        const int layer = Pick(3);
        kind = "of layer " + std::to_string(layer);
        model::ParameterSection parameter;
        parameter.CopyPrefixFrom(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           model::kParameterSectionSize));
        parameter.SetActiveLayer(static_cast<std::uint8_t>(layer));
        parameter.RecomputeChecksum();
        bytes.replace(0, int(model::kParameterSectionSize),
                      QByteArray(reinterpret_cast<const char*>(parameter.Data().data()),
                                 int(model::kParameterSectionSize)));
        break;
      }
      default:
        kind = "of the other storage";
        bytes[0] = static_cast<char>(bytes[0] == '\xE0' ? '\xF0' : '\xE0');
        break;
    }
    const QString path = folder_.filePath(QStringLiteral("load.bin"));
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) return "Load (cannot write)";
    target.write(bytes);
    target.close();
    const bool yes = Chance(50);
    bench_.dialogs.answer = yes;
    bench_.dialogs.fileToOpen = path;
    if (!ClickIfShown(Border("Load"))) return "Load (not on show)";
    // Filled anew when the profile went into the mouse.
    refilled_ = Session().IsConnected() && Session().State() != ConnectionState::kWrongStorage &&
                kind != "of the other storage" && (kind != "damaged" || yes);
    wholeImage_ = refilled_;
    return "Load Profile " + kind + (kind == "damaged" ? (yes ? ", insisted" : ", declined") : "");
  }

  std::string Language() {
    writesAllowed_ = false;
    const int language = 1 + Pick(3);
    const QString name = QStringLiteral("Lang%1").arg(language);
    const bool clicked = ClickIfShown(Border(name.toLatin1().constData()));
    return "language " + std::to_string(language) + (clicked ? "" : " (not on show)");
  }

  std::string Replug() {
    writesAllowed_ = false;
    if (plugged_) {
      Unplug();
      if (Chance(50)) return "the mouse leaves";
    }
    Plug();
    refilled_ = true;
    return "the mouse comes back";
  }

  // The mouse comes back with a foreign identity, or refuses a command part way through its read.
  std::string IdentityOrBrokenRead() {
    writesAllowed_ = false;
    Unplug();
    std::string done;
    if (Chance(50)) {
      const bool foreign = Chance(60);
      bench_.mouse.SetIdentityBytes(foreign ? 0x12 : 0xFF, foreign ? 0x34 : 0xFF);
      done = foreign ? "back with a foreign identity" : "back with its own identity";
    } else {
      const int identification =
          bench_.mouse.Config().Layout() == corvid::device::MemoryLayout::LayoutI2C ? 3 : 4;
      const int after = identification + Pick(std::max(readCommands_ - identification, 1));
      bench_.mouse.RefuseCommandAfter(after);
      done = "back, refusing command " + std::to_string(after);
    }
    Plug();
    refilled_ = true;
    return done;
  }

  // A mouse read at 125 Hz given 1000 Hz restarts and is read again.
  std::string RateRestart() {
    if (!ClickIfShown(QStringLiteral("lbl_Rep1"))) return "rate restart (Advanced not on show)";
    Unplug();
    Plug();
    refilled_ = true;  // read again: a lock of before may be gone
    ClickIfShown(QStringLiteral("lbl_Rep4"));
    return "rate 125, replug, rate 1000";
  }

  std::string Patch() {
    const QString file = folder_.filePath(QStringLiteral("patch.bin"));
    if (!QFile::exists(file)) {
      QFile patch(file);
      if (!patch.open(QIODevice::WriteOnly)) return "patch (cannot write)";
      patch.write(QByteArray(0x8000, '\0') + QByteArray(1024, '\x11'));
    }
    bench_.dialogs.fileToOpen = file;
    if (!ClickIfShown(QStringLiteral("Btn_LoadBIN"))) return "patch (Update not on show)";
    ClickIfShown(QStringLiteral("Btn_Program"));
    return "patch programmed";
  }

  std::string Background() {
    writesAllowed_ = false;
    if (QWidget* page = bench_.window->Controls().Find(QStringLiteral("Img_P1"));
        page && page->isVisible()) {
      QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
    }
    return "a click on the page background";
  }

  QString Check() {
    corvid::app::MainWindow& window = *bench_.window;
    if (QString fault = corvid::app::testing::PageStateViolation(window); !fault.isEmpty()) {
      return fault;
    }
    if (refilled_) {
      if (const QString menu = corvid::app::testing::OpenMenu(window); !menu.isEmpty()) {
        return menu + QStringLiteral(" is open after the pages were filled anew");
      }
    }
    if (Session().State() == ConnectionState::kConnected && Session().WriteLock()) {
      return QStringLiteral("connected, identity accepted, and still locked against writes");
    }
    for (const QString& message : bench_.dialogs.messages + bench_.dialogs.questions) {
      if (message.trimmed().isEmpty()) return QStringLiteral("an empty message box");
    }
    const std::vector<std::string> reports = bench_.Reports();
    const bool wrote = std::any_of(reports.begin(), reports.end(), IsWrite);
    if (wrote && !writesAllowed_) return QStringLiteral("a step that writes nothing wrote");
    if (wrote && !before_.canWrite && !refilled_ && !RestartedOrPatched(reports)) {
      return QStringLiteral("the pages wrote while they were locked against writes");
    }
    // The twin's mouse takes every report; a refusal planted in ours is no disagreement.
    std::vector<std::string> sent = reports;
    for (std::string& line : sent) {
      if (line.ends_with(" refused"))
        line.resize(line.size() - std::string_view(" refused").size());
    }
    if (expected_ && sent != *expected_) {
      QString sent;
      for (const std::string& line : reports) sent += QString::fromStdString(line) + "; ";
      QString cli;
      for (const std::string& line : *expected_) cli += QString::fromStdString(line) + "; ";
      return QStringLiteral("the window sent [%1], the command line sends [%2]").arg(sent, cli);
    }
    // A write the mouse refused part way was told to the user; the mouse then holds part of it.
    const bool refused = std::any_of(reports.begin(), reports.end(), [](const std::string& line) {
      return line.ends_with(" refused");
    });
    // The mouse took a whole image: it holds what the pages show, and they write again (unless
    // the image gave it an identity this build refuses).
    if (wholeImage_ && wrote && !refused && Session().State() != ConnectionState::kConnected &&
        Session().State() != ConnectionState::kIdentityRefused) {
      return QStringLiteral("the mouse took the whole image, and the pages are still locked (%1)")
          .arg(QString::fromUtf8(corvid::session::ConnectionStateText(Session().State()).data()));
    }
    if (wrote && !refused && Session().State() == ConnectionState::kConnected) {
      // The mouse read back by a session of its own holds what the window holds.
      // The mouse read back by a session of its own holds what the window holds: DataBuf for the
      // buttons and the bytes no page owns, the page state for the DPI and lighting settings the
      // pages write and give back to DataBuf only before a profile save. The checksum bytes are
      // left stale by single writes, on both sides.
      CliTwin twin(bench_.mouse, bench_.flashImage);
      const auto mouse = twin.session->DataBuf().Image().ToBytes();
      const auto shown = Session().DataBuf().Image().ToBytes();
      for (std::size_t at = 0; at < mouse.size(); ++at) {
        if (mouse[at] == shown[at] || IsPageOwned(at)) continue;
        return QStringLiteral("after the step wrote, DataBuf byte %1 holds %2, the mouse %3")
            .arg(at)
            .arg(shown[at], 2, 16, QLatin1Char('0'))
            .arg(mouse[at], 2, 16, QLatin1Char('0'));
      }
      if (const QString fault = PageStateDiffers(window.PageState(), twin.pages);
          !fault.isEmpty()) {
        return QStringLiteral("after the step wrote, ") + fault;
      }
    }
    return {};
  }

  // The bytes whose truth is the DPI or lighting page state, and the two checksums.
  static bool IsPageOwned(std::size_t at) {
    return at == model::kReportRateByteOffset || at == 37 || (at >= 38 && at <= 42) ||
           (at >= 52 && at <= 86) || at == model::kParameterChecksumOffset ||
           at == model::kParameterSectionSize + model::kProfileChecksumOffset;
  }

  static QString PageStateDiffers(const corvid::pages::PageModel& window,
                                  const corvid::pages::PageModel& mouse) {
    const auto differs = [](const char* what, auto shown, auto held) {
      return QStringLiteral("the page shows %1 %2, the mouse holds %3")
          .arg(QLatin1String(what))
          .arg(static_cast<int>(shown))
          .arg(static_cast<int>(held));
    };
    if (window.dpi.DpiLevelCount != mouse.dpi.DpiLevelCount) {
      return differs("DPI levels", window.dpi.DpiLevelCount, mouse.dpi.DpiLevelCount);
    }
    if (window.dpi.CurrentDpiLevel != mouse.dpi.CurrentDpiLevel) {
      return differs("current level", window.dpi.CurrentDpiLevel, mouse.dpi.CurrentDpiLevel);
    }
    for (std::size_t level = 0; level < window.dpi.DpiLevelStep.size(); ++level) {
      if (window.dpi.stepShown[level] && mouse.dpi.stepShown[level] &&
          window.dpi.DpiLevelStep[level] != mouse.dpi.DpiLevelStep[level]) {
        return differs("a level's step", window.dpi.DpiLevelStep[level],
                       mouse.dpi.DpiLevelStep[level]);
      }
    }
    if (window.dpi.checkedReportRate != mouse.dpi.checkedReportRate) {
      return differs("report rate", window.dpi.checkedReportRate.value_or(model::UsbReportRate{}),
                     mouse.dpi.checkedReportRate.value_or(model::UsbReportRate{}));
    }
    if (window.lighting.checkedMode != mouse.lighting.checkedMode) {
      return differs("light mode", window.lighting.checkedMode.value_or(-1),
                     mouse.lighting.checkedMode.value_or(-1));
    }
    if (window.lighting.stepTimeEnabled &&
        window.lighting.LedStepIndex != mouse.lighting.LedStepIndex) {
      return differs("step time", window.lighting.LedStepIndex, mouse.lighting.LedStepIndex);
    }
    return {};
  }

  static bool RestartedOrPatched(const std::vector<std::string>& reports) {
    return std::any_of(reports.begin(), reports.end(),
                       [](const std::string& line) { return line.starts_with("set 40 0E"); });
  }

  std::uint32_t seed_;
  std::mt19937 random_;
  QTemporaryDir folder_;
  WindowBench bench_;
  std::vector<std::pair<MenuPath, int>> paths_;
  std::vector<QString> saved_;
  std::deque<std::string> log_;
  bool plugged_ = false;
  State before_{};
  bool refilled_ = false;
  bool wholeImage_ = false;  // the step wrote the defaults or a profile into the mouse
  bool writesAllowed_ = true;
  std::optional<std::vector<std::string>> expected_;
  int writes_ = 0;
  int effective_ = 0;
  int readCommands_ = 0;
};

}  // namespace

class StateWalkTest : public QObject {
  Q_OBJECT

 private slots:
  void TheWindowNeverDisagreesWithTheMouse() {
    for (int n = 0; n < walkOptions.seeds; ++n) {
      const std::uint32_t seed = walkOptions.seed + static_cast<std::uint32_t>(n);
      qInfo("walk: seed %u, %d steps (replay: --seed %u --steps %d --seeds 1)", seed,
            walkOptions.steps, seed, walkOptions.steps);
      Walk walk(seed);
      const QString fault = walk.Run(walkOptions.steps);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
      qInfo("walk: seed %u: %d steps did something, %d of them wrote to the mouse", seed,
            walk.Effective(), walk.Writes());
    }
  }
};

// The walk's own options are taken out before Qt Test reads the rest.
int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool valued = i + 1 < argc;
    if (arg == "--seed" && valued) {
      walkOptions.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    } else if (arg == "--steps" && valued) {
      walkOptions.steps = std::stoi(argv[++i]);
    } else if (arg == "--seeds" && valued) {
      walkOptions.seeds = std::stoi(argv[++i]);
    } else {
      rest.push_back(argv[i]);
    }
  }
  QApplication application(argc, argv);
  StateWalkTest test;
  return QTest::qExec(&test, static_cast<int>(rest.size()), rest.data());
}

#include "state_walk_test.moc"
