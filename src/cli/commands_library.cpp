// SPDX-License-Identifier: MIT
// library list | show | new | rename | delete | import-one | import-all | export-one |
// export-all | set-steps: the PC macro library, which needs no mouse.

#include <iostream>

#include "cli/command_context.h"
#include "macros/pc_macro_library.h"
#include "macros/step_codec.h"
#include "macros/step_text_file.h"
#include "session/file_messages.h"
#include "session/library_messages.h"
#include "session/macro_result_text.h"
#include "session/pc_library_opening.h"
#include "shell/tool_texts.h"

namespace corvid::cli {
namespace {

using macros::PCMacroResult;

// Reports a library result as the window would (a message by key) or with the file's error.
int LibraryExit(CommandContext& context, const PCMacroResult& result) {
  // If the library file was found damaged and copied aside before being rewritten, the copy's path
  // is reported first, whether or not the command itself then succeeds.
  if (!result.damagedCopy.empty()) {
    std::cerr << "corvid88ctl: the damaged library file was kept as " << result.damagedCopy.string()
              << " before it was rewritten\n";
  }
  // A notice the library attaches to the result is printed even when the command succeeds; an
  // empty text means there is nothing to add.
  const std::string notice = macros::LibraryNoticeText(context.session.CurrentLanguage(), result);
  if (!notice.empty()) std::cerr << "corvid88ctl: " << notice << "\n";
  // A successful result ends here, after any damaged-copy line and notice have been printed.
  if (result.ok()) return kExitOk;
  // A result carrying a message key goes to the session's observer, the same route the window's
  // messages take, so the text is not printed a second time through Failure.
  if (!result.messageKey.empty()) {
    context.session.Observer().ShowMessage(
        {result.messageKey, session::LibraryResultText(context.session, result)});
    return kExitFailed;
  }
  // Without a key, the result's own text becomes the error; when there is no text for it, the exit
  // is a plain failure with nothing printed.
  const std::string text = session::LibraryResultText(context.session, result);
  return text.empty() ? kExitFailed : Failure(text);
}

// Matches the whole name exactly, case included, walking the names in the library's order; the
// first match wins, so with duplicate names only the earliest can be reached. Returns empty when
// no name matches.
std::optional<std::size_t> FindByName(const macros::PcMacroLibrary& library,
                                      std::string_view name) {
  const std::vector<std::string> names = library.RefreshPCMacroName();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  return std::nullopt;
}

// Text output numbers the macros from 1 in library order; JSON gives the library file's path and
// the bare names array, with no numbers.
int List(CommandContext& context, const macros::PcMacroLibrary& library) {
  const std::vector<std::string> names = library.RefreshPCMacroName();
  if (context.Json()) {
    context.json["library"] = library.File().string();
    context.json["macros"] = names;
    return kExitOk;
  }
  for (std::size_t i = 0; i < names.size(); ++i) context.out << i + 1 << "  " << names[i] << "\n";
  return kExitOk;
}

// The index must already be in range, as it comes from FindByName; the names vector is indexed
// without a check. A macro with no view still prints its name, and JSON then gives length 0 and
// empty lists.
int Show(CommandContext& context, const macros::PcMacroLibrary& library, std::size_t index) {
  const auto view = library.ShowMacro(index);
  const std::string name = library.RefreshPCMacroName()[index];
  if (context.Json()) {
    context.json["name"] = name;
    context.json["length"] = view ? view->bodyLength : 0;
    context.json["lines"] = view ? view->decoded.lines : std::vector<std::string>{};
    // Each shown text is produced from the whole line list plus the line's index, since
    // MacroLineDisplayText takes both.
    nlohmann::json shown = nlohmann::json::array();
    if (view) {
      for (std::size_t i = 0; i < view->decoded.lines.size(); ++i) {
        shown.push_back(macros::MacroLineDisplayText(view->decoded.lines, i));
      }
    }
    context.json["steps"] = shown;
    return kExitOk;
  }
  // Text form: the name, then each raw step line followed by its display text.
  context.out << name << "\n";
  if (!view) return kExitOk;
  const macros::MacroLines& lines = view->decoded.lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    context.out << "  " << lines[i] << "    " << macros::MacroLineDisplayText(lines, i) << "\n";
  }
  return kExitOk;
}

// The text form: one step line per line, line 0 the delay mode.
int SetSteps(CommandContext& context, macros::PcMacroLibrary& library, std::size_t index,
             const std::string& file) {
  // Read and checked first: a file that is not a macro's text must refuse the command, not save an
  // empty macro over the one the library holds.
  const macros::StepTextFile text = macros::ReadStepTextFile(file);
  // A failure to read the file at all is worded through the file-error messages in the session's
  // language.
  if (text.failure) {
    return Failure(session::FileErrorText(context.session.CurrentLanguage(), *text.failure));
  }
  // A file that was read but is not in step form is refused with the localized text for its error
  // key, filled in with its arguments.
  if (!text.ok()) {
    return Failure(shell::WithArguments(context.session.Text(text.errorKey), text.errorArguments));
  }
  // If the lines cannot be encoded, the command refuses with the encoder's reason and the library
  // is left untouched.
  const macros::EncodedMacro encoded = macros::MemoToMacro(text.lines);
  if (!encoded.ok()) return Failure(encoded.reason);
  for (const std::size_t dropped : encoded.droppedLines) {
    std::cerr << "corvid88ctl: line " << dropped + 1 << " is not a step and was left out\n";
  }
  // Only at this point is the library changed; the result is reported like every other edit.
  return LibraryExit(context, library.SetMacroBody(index, encoded.body));
}

}  // namespace

// Opens the library named by the startup option, or passes an empty path when none was given and
// leaves the choice of file to OpenPcMacroLibrary. On failure it stores the failure exit in status
// and returns null. On success it returns the session's library, so the session holds the opened
// library, not the caller. `macros add` uses it too.
macros::PcMacroLibrary* OpenLibrary(CommandContext& context, int& status) {
  const session::PcLibraryOpening opening = session::OpenPcMacroLibrary(
      context.session, context.options.startup.libraryFile.value_or(std::filesystem::path{}));
  if (!opening.ok) {
    status = Failure(opening.message);
    return nullptr;
  }
  // A warning is printed, but the command still goes ahead.
  if (!opening.warning.empty()) std::cerr << "corvid88ctl: warning: " << opening.warning << "\n";
  return context.session.PcLibrary();
}

namespace {

// Runs a library command on the library, opened (or created) first.
template <typename LibraryCommand>
int WithLibrary(CommandContext& context, LibraryCommand command) {
  // status is read only when OpenLibrary returns null, and in that case it holds the exit code of
  // the failed open.
  int status = kExitOk;
  macros::PcMacroLibrary* const library = OpenLibrary(context, status);
  return library ? command(context, *library) : status;
}

// A macro named on the command line must exist.
std::optional<std::size_t> Named(CommandContext& context, const macros::PcMacroLibrary& library,
                                 std::size_t argument) {
  // When no macro matches, the error is printed through Failure and its exit code is dropped;
  // callers turn the empty result into kExitFailed.
  const auto index = FindByName(library, context.Argument(argument));
  if (!index) Failure("no macro named \"" + context.Argument(argument) + "\" in the library");
  return index;
}

int ShowNamed(CommandContext& context, macros::PcMacroLibrary& library) {
  const auto index = Named(context, library, 1);
  return index ? Show(context, library, *index) : kExitFailed;
}

// Any check on the new name, such as for a duplicate, belongs to NewMacro, and its result is
// reported through LibraryExit.
int New(CommandContext& context, macros::PcMacroLibrary& library) {
  return LibraryExit(context, library.NewMacro(context.Argument(1)));
}

// The macro is found by its current name in argument 1 and is given the name in argument 2.
int Rename(CommandContext& context, macros::PcMacroLibrary& library) {
  const auto index = Named(context, library, 1);
  return index ? LibraryExit(context, library.RenameMacro(*index, context.Argument(2)))
               : kExitFailed;
}

int Delete(CommandContext& context, macros::PcMacroLibrary& library) {
  const auto index = Named(context, library, 1);
  return index ? LibraryExit(context, library.DeleteMacro(*index)) : kExitFailed;
}

// Argument 1 is the file path handed to the library's ImportOne.
int ImportOne(CommandContext& context, macros::PcMacroLibrary& library) {
  return LibraryExit(context, library.ImportOne(context.Argument(1)));
}

// A file that is not a whole library is taken only with --force.
int ImportAll(CommandContext& context, macros::PcMacroLibrary& library) {
  // --force is passed to the library; without it, a file that is not a whole library comes back
  // with the kNotWholeFile status.
  const PCMacroResult result = library.ImportAll(context.Argument(1), context.Flag("--force"));
  // That status is printed directly, with the hint about --force added after it, instead of going
  // to the observer through LibraryExit.
  if (result.status == macros::PCMacroStatus::kNotWholeFile) {
    return Failure(session::LibraryResultText(context.session, result) + " " +
                   context.session.Text(macros::kForceHintKey));
  }
  return LibraryExit(context, result);
}

// Argument 1 names the macro and argument 2 is the file it is exported to.
int ExportOne(CommandContext& context, macros::PcMacroLibrary& library) {
  const auto index = Named(context, library, 1);
  return index ? LibraryExit(context, library.ExportOne(*index, context.Argument(2))) : kExitFailed;
}

// Argument 1 is the file that receives the whole library.
int ExportAll(CommandContext& context, macros::PcMacroLibrary& library) {
  return LibraryExit(context, library.ExportAll(context.Argument(1)));
}

// Argument 1 names the macro, and argument 2 is the step text file read by SetSteps.
int SetNamedSteps(CommandContext& context, macros::PcMacroLibrary& library) {
  const auto index = Named(context, library, 1);
  return index ? SetSteps(context, library, *index, context.Argument(2)) : kExitFailed;
}

}  // namespace

// Each entry point opens the library and then runs one command on it; if the open fails, its
// status is returned and the command never runs.
int RunLibraryList(CommandContext& context) { return WithLibrary(context, List); }
int RunLibraryShow(CommandContext& context) { return WithLibrary(context, ShowNamed); }
int RunLibraryNew(CommandContext& context) { return WithLibrary(context, New); }
int RunLibraryRename(CommandContext& context) { return WithLibrary(context, Rename); }
int RunLibraryDelete(CommandContext& context) { return WithLibrary(context, Delete); }
int RunLibraryImportOne(CommandContext& context) { return WithLibrary(context, ImportOne); }
int RunLibraryImportAll(CommandContext& context) { return WithLibrary(context, ImportAll); }
int RunLibraryExportOne(CommandContext& context) { return WithLibrary(context, ExportOne); }
int RunLibraryExportAll(CommandContext& context) { return WithLibrary(context, ExportAll); }
int RunLibrarySetSteps(CommandContext& context) { return WithLibrary(context, SetNamedSteps); }

}  // namespace corvid::cli
