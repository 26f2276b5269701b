// SPDX-License-Identifier: MIT
// macros list | show N | add NAME | delete N | export FILE: the mouse's own macro memory.

#include <iostream>

#include "cli/command_context.h"
#include "keys/key_layers.h"
#include "macros/device_macro_bindings.h"
#include "macros/device_macros.h"
#include "macros/step_codec.h"
#include "session/device_macro_operations.h"
#include "session/macro_result_text.h"

namespace corvid::cli {
namespace {

// Macros are numbered from 1 for the user, while MacroAddress takes the 0-based index; each
// address is printed as 4 hex digits.
int List(CommandContext& context) {
  const std::vector<std::string> names = context.session.Macros().MacroNames();
  if (context.Json()) {
    nlohmann::json list = nlohmann::json::array();
    // The counter is an int because MacroAddress takes an int index.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      list.push_back({{"number", i + 1},
                      {"name", names[i]},
                      {"address", Hex(context.session.Macros().MacroAddress(i), 4)}});
    }
    context.json["macros"] = list;
    return kExitOk;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    context.out << i + 1 << "  " << names[i] << "  (at "
                << Hex(context.session.Macros().MacroAddress(static_cast<int>(i)), 4) << ")\n";
  }
  return kExitOk;
}

// index is 0-based and has already been range-checked by MacroNumber.
int Show(CommandContext& context, int index) {
  // The number was checked: a macro without a view is one without steps.
  const auto view = context.session.Macros().ShowMacro(index);
  // When there is no view, the length is reported as 1 and no step lines are shown.
  const std::size_t length = view ? view->bodyLength : 1;
  const macros::MacroLines lines = view ? view->decoded.lines : macros::MacroLines{};
  if (context.Json()) {
    context.json["name"] = context.session.Macros().MacroName(index);
    context.json["length"] = length;
    context.json["lines"] = lines;
    return kExitOk;
  }
  context.out << context.session.Macros().MacroName(index) << "  (" << length << " bytes)\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    context.out << "  " << lines[i] << "    " << macros::MacroLineDisplayText(lines, i) << "\n";
  }
  return kExitOk;
}

// Turns the result of an add or delete into an exit code. On success, every rebound button is
// listed on stderr first, and then the exit depends on whether the macro memory was written:
// kWritten gives ok, kWriteFailed gives failed, and kNotSent gives the no-mouse exit.
int ChangeExit(CommandContext& context, const session::DeviceMacroResult& result) {
  if (result.ok()) {
    // Buttons whose macro moved or went away are rebound; say which.
    const model::CodeCaptionContext captions =
        keys::CaptionContextOf(context.session, &context.session.Macros());
    for (const macros::ReboundKey& rebound : result.rebound) {
      std::cerr << session::ReboundKeyText(context.session, rebound, captions) << "\n";
    }
    switch (result.written) {
      case session::MacroMemoryWrite::kWritten:
        return kExitOk;
      case session::MacroMemoryWrite::kWriteFailed:
        return kExitFailed;  // the operation has said why
      case session::MacroMemoryWrite::kNotSent:
        // kNotSent leaves the switch and reaches the no-mouse exit below it.
        break;
    }
    return kExitNoMouse;
  }
  // The operation has told the user already, as it does in the window.
  if (!result.change.messageKey.empty() ||
      result.change.status == macros::DeviceMacroStatus::kWouldNotReadBack) {
    return kExitFailed;
  }
  // A missing layout is treated like an absent mouse.
  if (result.change.status == macros::DeviceMacroStatus::kNoLayout) return kExitNoMouse;
  // Any other status is worded through its message key; a status with no key fails without
  // printing anything.
  const std::string_view key = session::DeviceMacroStatusKey(result.change.status);
  return key.empty() ? kExitFailed : Failure(context.session.Text(key));
}

// The buttons of the mouse's layers, which follow a macro that moves or goes away.
macros::ButtonPageView ButtonPage(session::Session& session) {
  // The page is built from the session's data image, with captions that can name the mouse's own
  // macros.
  return macros::ButtonPageFromImage(session.DataBuf(),
                                     keys::CaptionContextOf(session, &session.Macros()));
}

std::optional<int> MacroNumber(CommandContext& context, const std::string& text) {
  const int count = context.session.Macros().MacroCount();
  if (const auto number = ParseNumber(text, 1, count)) return *number - 1;
  Failure("no macro number " + text + " in the mouse (it holds " + std::to_string(count) + ")");
  return std::nullopt;
}

}  // namespace

int RunMacrosList(CommandContext& context) {
  // Every macros command needs a mouse, and each one checks for it before anything else.
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  return List(context);
}

int RunMacrosShow(CommandContext& context) {
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  const auto index = MacroNumber(context, context.Argument(1));
  return index ? Show(context, *index) : kExitFailed;
}

int RunMacrosExport(CommandContext& context) {
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  // Argument 1 is the target file; the mouse's macros are written there, with messages in the
  // current language.
  const session::DeviceMacroExport exported = session::ExportDeviceMacros(
      context.session.Macros(), context.Argument(1), context.session.CurrentLanguage());
  return exported.ok ? kExitOk : Failure(exported.message);
}

int RunMacrosAdd(CommandContext& context) {
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  session::Session& session = context.session;
  int status = kExitOk;
  // `add` copies a macro from the PC library into the mouse, so the library is opened first, the
  // same way the library commands open it.
  const auto library = OpenLibrary(context, status);
  if (!library) return status;
  const std::vector<std::string> names = library->RefreshPCMacroName();
  // The first library macro whose name matches argument 1 exactly is the one added.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == context.Argument(1)) {
      // The current button page is passed in so that buttons bound to macros that move can follow
      // them.
      return ChangeExit(context, session::AddMacroToMouse(session, session.Macros(),
                                                          library->Slot(i), ButtonPage(session)));
    }
  }
  return Failure("no macro named \"" + context.Argument(1) + "\" in the library");
}

int RunMacrosDelete(CommandContext& context) {
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  session::Session& session = context.session;
  // A number out of range has already printed its message, so here only the failed exit is
  // returned.
  const auto index = MacroNumber(context, context.Argument(1));
  if (!index) return kExitFailed;
  return ChangeExit(
      context, session::DeleteDeviceMacro(session, session.Macros(), *index, ButtonPage(session)));
}

}  // namespace corvid::cli
