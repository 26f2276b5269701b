// SPDX-License-Identifier: MIT
// corvid88ctl: the mouse's configuration from the command line, on the real mouse or the
// stand-in, through the same operations as the window.

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/options.h"
#include "cli/terminal_ui.h"
#include "session/session.h"
#include "startup/environment.h"

namespace corvid::cli {
namespace {

int Run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.options) {
    std::cerr << "corvid88ctl: " << parsed.error << "\n" << parsed.usage;
    return kExitUsage;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    std::cout << (options.found ? CommandHelp(*options.found) : UsageText());
    return kExitOk;
  }
  if (options.version) {
    std::cout << "corvid88ctl " CORVID_VERSION "\n";
    return kExitOk;
  }
  if (const auto* plain = std::get_if<PlainHandler>(&options.found->handler)) {
    return (*plain)(options, std::cout);
  }

  // A product folder that cannot be used is said and left out; the others serve.
  const model::ProductCatalog catalog = model::FindProducts();
  for (const std::string& problem : catalog.problems)
    std::cerr << "corvid88ctl: " << problem << "\n";
  if (const std::string mistake =
          startup::SimulatedProductMistake(options.startup.environment, catalog.products);
      !mistake.empty()) {
    return UsageError(mistake);
  }
  std::string error;
  std::unique_ptr<Environment> env =
      Environment::Create(options.startup.environment, error, catalog.products);
  if (!env) return Failure(error);

  TerminalObserver observer;
  TerminalBusyWindow busy;
  session::SessionSetup setup = session::BuiltInSetup();
  setup.CurrentLanguage = options.startup.language;
  setup.products = catalog.products;
  setup.mouseLock = env->MouseLock();
  int status = kExitOk;
  nlohmann::json json = nlohmann::json::object();
  {
    session::Session session(env->Bus(), env->Clock(), busy, observer, setup);
    session.InitNoDevice();
    CommandContext context{options, *env, session, catalog, observer, json, std::cout};
    // A command that may talk to the mouse holds it from the search to its end, so that no other
    // program's transfer comes between its reads and writes. A busy mouse has been told.
    std::optional<device::MouseHold> hold;
    const Command& command = *options.found;
    if (command.section != Section::kLibrary && command.name != "devices")
      hold.emplace(session.Protocol().Access());
    status = !hold || *hold ? std::get<SessionHandler>(command.handler)(context) : kExitFailed;
    session.FormCloseQuery();
  }
  if (options.json && status != kExitUsage) {
    json["exitStatus"] = status;
    if (status != kExitOk && !observer.LastMessage().empty())
      json["message"] = observer.LastMessage();
    std::cout << json.dump(2) << "\n";
  }
  if (!env->SaveSimulatedState(error)) return Failure(error);
  return status;
}

}  // namespace
}  // namespace corvid::cli

int main(int argc, char** argv) { return corvid::cli::Run(argc, argv); }
