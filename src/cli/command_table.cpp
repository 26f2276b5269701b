// SPDX-License-Identifier: MIT
#include "cli/command_table.h"

#include <charconv>

#include "cli/command_context.h"
#include "cli/shell_completion.h"

namespace corvid::cli {
namespace {

// clang-format off
constexpr Command kCommands[] = {
  {"devices", "", "the HID interfaces, the mouse marked with *", Section::kMouse, RunDevices},
  {"info", "", "connection, product, controller, layout, identity", Section::kMouse, RunInfo},
  {"products", "", "the mice this tool serves: name, USB IDs, storage kind, folder", Section::kMouse, RunProducts},
  {"udev-rule", "", "print the udev rule that gives the user at the seat every product's mouse", Section::kMouse, RunUdevRule},
  {"show", "", "the whole configuration as the pages show it", Section::kMouse, RunShow},
  {"save-profile", "FILE", "save the configuration into a profile file", Section::kMouse, RunSaveProfile},
  {"load-profile", "[--force] FILE", "write a profile file into the mouse (--force: even one whose checksums fail)", Section::kMouse, RunLoadProfile},
  {"reset", "", "write the defaults into the mouse", Section::kMouse, RunReset},
  {"patch", "FILE", "program a firmware patch (Flash/Flash mice only)", Section::kMouse, RunPatch},

  {"layer", "main|switch|fixed", "enter a button layer", Section::kSettings, RunLayer},
  {"button", "main|switch|fixed SLOT FUNCTION", "assign a function (caption, menu tag, macro or 8-digit code)", Section::kSettings, RunButton},
  {"dpi-levels", "N", "number of DPI levels, 1..8", Section::kSettings, RunDpiLevels},
  {"dpi-current", "N", "current DPI level", Section::kSettings, RunDpiCurrent},
  {"dpi-step", "LEVEL STEP", "DPI value of a level, as a step 1..12", Section::kSettings, RunDpiStep},
  {"dpi-colour", "LEVEL RRGGBB", "colour of a DPI level", Section::kSettings, RunDpiColour},
  {"aim-dpi", "STEP", "DPI of the aim key, as a step 1..12", Section::kSettings, RunAimDpi},
  {"rate", "125|250|500|1000", "USB report rate", Section::kSettings, RunRate},
  {"led-mode", "off|1..5", "lighting mode", Section::kSettings, RunLedMode},
  {"led-step", "N", "breathing step time, 1..10", Section::kSettings, RunLedStep},
  {"led-colour", "N RRGGBB", "lighting colour 1..7", Section::kSettings, RunLedColour},
  {"fire", "N REPEAT DELAY [continuous]", "fire key 1..3: clicks 1..15, delay 0..4094", Section::kSettings, RunFire},

  {"macros list", "", "the macros in the mouse", Section::kDeviceMacros, RunMacrosList},
  {"macros show", "N", "the step lines of macro N", Section::kDeviceMacros, RunMacrosShow},
  {"macros add", "NAME", "copy a macro of the PC library into the mouse", Section::kDeviceMacros, RunMacrosAdd},
  {"macros delete", "N", "delete macro N from the mouse", Section::kDeviceMacros, RunMacrosDelete},
  {"macros export", "FILE", "save the mouse's whole macro memory", Section::kDeviceMacros, RunMacrosExport},

  {"library list", "", "the library's macros", Section::kLibrary, RunLibraryList},
  {"library show", "NAME", "the step lines of a macro", Section::kLibrary, RunLibraryShow},
  {"library new", "NAME", "a new, empty macro", Section::kLibrary, RunLibraryNew},
  {"library rename", "OLD NEW", "rename a macro", Section::kLibrary, RunLibraryRename},
  {"library delete", "NAME", "delete a macro", Section::kLibrary, RunLibraryDelete},
  {"library import-one", "FILE", "add the macro of a single-macro file", Section::kLibrary, RunLibraryImportOne},
  {"library import-all", "[--force] FILE", "replace the library with a library file; --force takes one of another size", Section::kLibrary, RunLibraryImportAll},
  {"library export-one", "NAME FILE", "save one macro as a single-macro file", Section::kLibrary, RunLibraryExportOne},
  {"library export-all", "FILE", "save the whole library", Section::kLibrary, RunLibraryExportAll},
  {"library set-steps", "NAME FILE", "steps from a text file, one step line per line", Section::kLibrary, RunLibrarySetSteps},

  {"completion", "bash|zsh|fish", "print the shell completion script", Section::kShell, PrintCompletion},
};
// clang-format on

// "1..5" spelled out as 1 2 3 4 5; nothing for any other word.
std::vector<std::string> Range(std::string_view word) {
  // Trace for "1..5": dots is 1, low parses "1", high parses "5", and the loop yields "1" to "5".
  // "off" has no dots and gives nothing.
  const std::size_t dots = word.find("..");
  int low = 0;
  int high = 0;
  // Each bound must fill its side of the dots exactly, so "1..5x" or "a..5" give nothing; a
  // reversed range or one of more than 21 numbers is also refused, which keeps choice lists short.
  if (dots == std::string_view::npos ||
      std::from_chars(word.data(), word.data() + dots, low).ptr != word.data() + dots ||
      std::from_chars(word.data() + dots + 2, word.data() + word.size(), high).ptr !=
          word.data() + word.size() ||
      high < low || high - low > 20) {
    return {};
  }
  std::vector<std::string> numbers;
  for (int value = low; value <= high; ++value) numbers.push_back(std::to_string(value));
  return numbers;
}

}  // namespace

// A span over the static table, valid for the whole run; its order is the order FindCommand
// searches in.
std::span<const Command> Commands() { return kCommands; }

std::string_view SectionTitle(Section section) {
  switch (section) {
    case Section::kMouse:
      return "Mouse";
    case Section::kSettings:
      return "Settings";
    case Section::kDeviceMacros:
      return "Device macros";
    case Section::kLibrary:
      return "PC macro library";
    case Section::kShell:
      return "Shell";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::vector<ArgumentShape> ArgumentShapes(const Command& command) {
  std::vector<ArgumentShape> shapes;
  // The grammar is split on single spaces; the empty words that doubled spaces leave are skipped.
  std::string_view rest = command.arguments;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    if (word.empty()) continue;
    ArgumentShape shape;
    // Brackets come off first so that the later tests see the bare word: "[--force]" becomes an
    // optional flag named --force, and "[FILE]" an optional file.
    if (word.starts_with('[') && word.ends_with(']')) {
      shape.optional = true;
      word = word.substr(1, word.size() - 2);
    }
    shape.text = std::string(word);
    // Flags are tested before choices, so a flag word is never split on bars.
    if (word.starts_with("--")) {
      shape.isFlag = true;
      shape.flagTakesValue = word.find('=') != std::string_view::npos;
      // For "[--flag=VALUE]" the text keeps only "--flag", the name FindFlag compares with.
      if (shape.flagTakesValue) shape.text = std::string(word.substr(0, word.find('=')));
    } else if (word.find('|') != std::string_view::npos || !Range(word).empty()) {
      for (std::string_view choices = word; !choices.empty();) {
        const std::size_t bar = choices.find('|');
        const std::string_view choice = choices.substr(0, bar);
        const std::vector<std::string> numbers = Range(choice);
        // Each part adds either itself or, when it is a range, its numbers; inserting an empty
        // list adds nothing.
        if (numbers.empty()) shape.choices.emplace_back(choice);
        shape.choices.insert(shape.choices.end(), numbers.begin(), numbers.end());
        choices = bar == std::string_view::npos ? std::string_view{} : choices.substr(bar + 1);
      }
    } else if (word.ends_with("FILE")) {
      shape.isFile = true;
    } else if (shape.optional) {
      shape.choices.emplace_back(word);  // an optional word stands for itself: [continuous]
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::size_t NameWords(const Command& command) {
  // A name holds at most one space, so any space means two words.
  return command.name.find(' ') == std::string_view::npos ? 1 : 2;
}

const Command* FindCommand(const std::vector<std::string>& words,
                           std::span<const Command> commands) {
  // The first match in table order wins. A two-word command is skipped when fewer than two words
  // were given; a one-word command compares only the first word, leaving any later words as
  // arguments. An empty list matches nothing.
  for (const Command& command : commands) {
    const std::size_t count = NameWords(command);
    if (words.size() < count) continue;
    const std::string name = count == 1 ? words[0] : words[0] + " " + words[1];
    if (name == command.name) return &command;
  }
  return nullptr;
}

bool IsGroup(std::string_view word, std::span<const Command> commands) {
  for (const Command& command : commands) {
    // Any two-word name's part before the space counts, so "macros" and "library" are groups in
    // this table.
    if (NameWords(command) == 2 && command.name.substr(0, command.name.find(' ')) == word) {
      return true;
    }
  }
  return false;
}

std::optional<ArgumentShape> FindFlag(const Command& command, std::string_view name) {
  // The grammar is parsed again on each call; the vector lives through the loop, so the matching
  // element can be moved out.
  for (ArgumentShape& shape : ArgumentShapes(command)) {
    if (shape.isFlag && shape.text == name) return std::move(shape);
  }
  return std::nullopt;
}

}  // namespace corvid::cli
