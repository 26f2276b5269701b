// SPDX-License-Identifier: MIT
// corvid88: the mouse's configuration in a window, on the real mouse or the stand-in.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/recorder/window_input_source.h"
#include "app/single_instance.h"
#include "app/user_dialogs.h"
#include "model/products.h"
#include "platform/gsettings_pointer_store.h"
#include "startup/environment.h"
#include "startup/startup_options.h"

// The steps run in a fixed order: parse the arguments, find the products, start Qt, claim the
// single instance, create the environment, run the window and save the simulated state. Each early
// return leaves before anything later is made.
int main(int argc, char** argv) {
  using namespace corvid;
  // Before Qt starts: the help and a mistake need no display.
  const app::WindowCommandLine line =
      app::ParseWindowCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  // Exit status: 0 for help, version and a second start; 2 for a command-line or product mistake;
  // 1 when the environment cannot be made or its state cannot be saved.
  switch (line.action) {
    case app::WindowCommandLine::Action::kHelp:
      std::cout << app::WindowUsage();
      return 0;
    case app::WindowCommandLine::Action::kVersion:
      std::cout << "corvid88 " CORVID_VERSION "\n";
      return 0;
    case app::WindowCommandLine::Action::kMistake:
      std::cerr << "corvid88: " << line.error << "\n" << app::WindowShortUsage();
      return 2;
    case app::WindowCommandLine::Action::kRun:
      break;
  }
  const startup::StartupOptions& options = line.options;
  // A product folder that cannot be used is said and left out; the others serve.
  const model::ProductCatalog catalog = model::FindProducts();
  // The problems are printed here and shown again in a message box once the window is on screen.
  for (const std::string& problem : catalog.problems) std::cerr << "corvid88: " << problem << "\n";
  // The check runs on the products that are left, so naming a product whose folder was left out
  // fails here with the short usage.
  if (const std::string mistake =
          startup::SimulatedProductMistake(options.environment, catalog.products);
      !mistake.empty()) {
    std::cerr << "corvid88: " << mistake << "\n" << app::WindowShortUsage();
    return 2;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("corvid88"));
  QApplication::setApplicationDisplayName(QStringLiteral("Gaming Mouse"));
  QApplication::setApplicationVersion(QStringLiteral(CORVID_VERSION));
  QApplication::setDesktopFileName(QStringLiteral(CORVID_APP_ID));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/AppIcon.png")));

  // A second start leaves at once with status 0. A Problem while IsFirst is true means the check
  // could not be made, and the start carries on.
  app::SingleInstance instance(options.environment.simulate);
  if (!instance.IsFirst()) return 0;
  if (!instance.Problem().isEmpty()) {
    std::cerr << "corvid88: " << instance.Problem().toStdString()
              << "; a second start will open a second window\n";
  }

  std::string error;
  const std::unique_ptr<startup::Environment> environment =
      startup::Environment::Create(options.environment, error, catalog.products);
  if (!environment) {
    std::cerr << "corvid88: " << error << "\n";
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                          QString::fromStdString(error));
    return 1;
  }

  app::PlatformDialogs dialogs;
  const std::unique_ptr<platform::GSettingsPointerStore> pointerStore =
      platform::GSettingsPointerStore::ForThisSession();
  const std::unique_ptr<platform::MacroInputSource> recorderInput =
      app::RecorderInputForThisSession();
  session::SessionSetup setup = session::BuiltInSetup();
  setup.CurrentLanguage = options.language;
  setup.products = catalog.products;
  setup.mouseLock = environment->MouseLock();
  int status = 0;
  {
    // The window lives in its own block, so it is destroyed, its destructor included, before the
    // simulated state is saved.
    app::MainWindow window(environment->Bus(), environment->Clock(), setup,
                           options.libraryFile.value_or(std::filesystem::path{}), dialogs,
                           *pointerStore, *recorderInput);
    QObject::connect(&instance, &app::SingleInstance::ActivationRequested, &window, [&window] {
      window.showNormal();
      window.raise();
      window.activateWindow();
    });
    window.show();
    if (!catalog.problems.empty()) {
      // The zero-delay shot shows the box once the event loop runs and the window is on screen,
      // not before exec starts.
      QTimer::singleShot(0, &window, [&] {
        QStringList lines;
        for (const std::string& problem : catalog.problems)
          lines << QString::fromStdString(problem);
        dialogs.ShowMessageWithDetail(
            &window, QString::fromStdString(window.Session().Text("ProductsLeftOut")),
            lines.join(QLatin1Char('\n')));
      });
    }
    status = QApplication::exec();
  }
  // The save runs whatever status exec returned, and a failure to save replaces that status with
  // 1.
  if (!environment->SaveSimulatedState(error)) {
    std::cerr << "corvid88: " << error << "\n";
    return 1;
  }
  return status;
}
