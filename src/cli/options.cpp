// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include "cli/command_table.h"

namespace corvid::cli {
namespace {

constexpr std::string_view kProgram = "corvid88ctl";
// The column where the help text starts in the lists of commands.
constexpr std::size_t kHelpColumn = 32;

std::string Synopsis(const Command& command) {
  std::string line = std::string(command.name);
  if (!command.arguments.empty()) line += " " + std::string(command.arguments);
  return line;
}

// "  NAME ARGUMENTS   help", the help on a line of its own when the synopsis is long.
std::string HelpLine(const Command& command) {
  std::string line = "  " + Synopsis(command);
  // The synopsis and a two-space gap must fit before the column. "  dpi-step N" is 12 characters,
  // so 20 spaces pad it to 32. A longer synopsis puts the help on the next line, indented to the
  // column.
  if (line.size() + 2 > kHelpColumn) {
    line += "\n";
    line.append(kHelpColumn, ' ');
  } else {
    line.append(kHelpColumn - line.size(), ' ');
  }
  return line + std::string(command.help) + "\n";
}

std::string GroupOf(const Command& command) {
  // A one-word name has no space, find gives npos, and the whole name is returned.
  return std::string(command.name.substr(0, command.name.find(' ')));
}

// How many arguments a command takes, its flags not counted.
struct ArgumentCount {
  std::size_t required = 0;
  std::size_t most = 0;
};

// Optional arguments count toward `most` but not toward `required`. Flags count toward neither.
ArgumentCount CountOf(const Command& command) {
  ArgumentCount count;
  for (const ArgumentShape& shape : ArgumentShapes(command)) {
    if (shape.isFlag) continue;
    if (!shape.optional) ++count.required;
    ++count.most;
  }
  return count;
}

// Checks the number of arguments against the command's grammar; the error, or empty.
std::string CheckArgumentCount(const Options& options) {
  const Command& command = *options.found;
  // The name's own words are not arguments. "library show 3 4" with a two-word name gives 2.
  const std::size_t given = options.command.size() - NameWords(command);
  const ArgumentCount count = CountOf(command);
  // The first surplus word is named: it sits just past the name words and the most arguments
  // allowed.
  if (given > count.most) {
    return std::string(command.name) + ": unexpected argument '" +
           options.command[NameWords(command) + count.most] + "'";
  }
  if (given >= count.required) return {};
  std::string missing;
  std::size_t index = 0;
  // `index` counts only required arguments, and those at or past `given` are listed. With two
  // required and one given, the second is named as missing.
  for (const ArgumentShape& shape : ArgumentShapes(command)) {
    if (shape.isFlag || shape.optional) continue;
    if (index++ >= given) missing += (missing.empty() ? "" : " ") + shape.text;
  }
  return std::string(command.name) + ": missing " + missing;
}

struct PendingFlag {
  std::string name;
  std::optional<std::string> value;
};

// Takes a flag of the command into `options`; the error, or empty.
std::string TakeFlag(const PendingFlag& flag, Options& options) {
  const std::optional<ArgumentShape> shape = FindFlag(*options.found, flag.name);
  if (!shape) return "unknown option " + flag.name;
  if (shape->flagTakesValue && !flag.value) return flag.name + " needs a value";
  if (!shape->flagTakesValue && flag.value) return flag.name + " takes no value";
  // A flag without a value is stored as an empty string. A repeated flag keeps its last value.
  options.flags[flag.name] = flag.value.value_or("");
  return {};
}

// The lines printed after a mistake: the command's usage, or the general one, and where to look.
std::string ShortUsage(const Command* command) {
  if (command != nullptr) {
    return "Usage: " + std::string(kProgram) + " [OPTION]... " + Synopsis(*command) + "\nTry '" +
           std::string(kProgram) + " " + std::string(command->name) +
           " --help' for more information.\n";
  }
  return "Usage: " + std::string(kProgram) + " [OPTION]... COMMAND [ARGUMENT]...\nTry '" +
         std::string(kProgram) + " --help' for the commands and options.\n";
}

// The usage of every command of a group ("macros list", "macros show N", ...).
std::string GroupUsage(std::string_view group, std::span<const Command> commands) {
  std::string text;
  for (const Command& command : commands) {
    if (NameWords(command) != 2 || GroupOf(command) != group) continue;
    text += (text.empty() ? "Usage: " : "       ") + std::string(kProgram) + " [OPTION]... " +
            Synopsis(command) + "\n";
  }
  return text;
}

// An empty `options` tells the caller that parsing failed. The error and usage are printed from
// the other two fields.
ParsedOptions Mistake(std::string error, std::string usage) {
  return {std::nullopt, std::move(error), std::move(usage)};
}

}  // namespace

std::string UsageText() {
  std::string text = std::string("Usage: ") + std::string(kProgram) +
                     " [OPTION]... COMMAND [ARGUMENT]...\n"
                     "Reads and changes the configuration of a Corvid88 gaming mouse, or of the "
                     "stand-in mouse,\nthrough the same operations as the window. Options may "
                     "stand before or after the command.\n"
                     "\n"
                     "Options:\n" +
                     startup::kStartupOptionsUsage +
                     "  --json             machine-readable output of the reading commands\n"
                     "  -h, --help         this help; after a command, the help of that command\n"
                     "  --version          the version of the tool\n"
                     "  --                 the words after it are arguments, even if they start "
                     "with -\n";
  // The sections are listed in this fixed order, with each section's commands in table order.
  for (const Section section : {Section::kMouse, Section::kSettings, Section::kDeviceMacros,
                                Section::kLibrary, Section::kShell}) {
    text += "\n" + std::string(SectionTitle(section)) + ":\n";
    for (const Command& command : Commands()) {
      if (command.section == section) text += HelpLine(command);
    }
  }
  return text +
         "\nExit status:\n"
         "  0  done\n"
         "  1  the operation failed (the reason is printed)\n"
         "  2  usage error\n"
         "  3  no mouse connected, or the mouse was refused\n";
}

std::string CommandHelp(const Command& command) {
  return "Usage: " + std::string(kProgram) + " [OPTION]... " + Synopsis(command) + "\n" +
         std::string(command.help) + "\n";
}

ParsedOptions ParseOptions(const std::vector<std::string_view>& args,
                           std::span<const Command> commands) {
  Options options;
  std::vector<PendingFlag> pending;
  bool endOfOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-", and every word after "--", counts as a command word even though it starts with a
    // dash.
    if (endOfOptions || arg == "-" || !arg.starts_with('-')) {
      options.command.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      endOfOptions = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--json") {
      options.json = true;
      continue;
    }
    std::string error;
    // A word that is not one of the options above is offered to the startup options. An invalid
    // one ends parsing with the usage of whatever command the words so far name.
    switch (startup::TakeStartupOption(args, i, options.startup, error)) {
      case startup::OptionTaken::kTaken:
        continue;
      case startup::OptionTaken::kInvalid:
        return Mistake(error, ShortUsage(FindCommand(options.command, commands)));
      case startup::OptionTaken::kNotOurs:
        break;
    }
    // A flag of the command. Once the command is known, a flag that takes a value may have it in
    // the next word; before that only as --flag=VALUE.
    const std::size_t equals = arg.find('=');
    PendingFlag flag{std::string(arg.substr(0, equals)), std::nullopt};
    if (equals != std::string_view::npos) flag.value = std::string(arg.substr(equals + 1));
    // With the command already known, "--slot 2" takes "2" as the value even if it starts with
    // "-". Written before the command, the "2" stays a command word and the flag fails later with
    // "needs a value".
    if (const Command* command = FindCommand(options.command, commands); command && !flag.value) {
      const std::optional<ArgumentShape> shape = FindFlag(*command, flag.name);
      if (shape && shape->flagTakesValue && i + 1 < args.size())
        flag.value = std::string(args[++i]);
    }
    // The bare forms were taken above, so only forms like "--json=1" reach here, and they are
    // refused.
    if (flag.name == "--json" || flag.name == "--help" || flag.name == "--version") {
      return Mistake(flag.name + " takes no value",
                     ShortUsage(FindCommand(options.command, commands)));
    }
    // Flags wait until the whole line is read, because the command they belong to may come after
    // them.
    pending.push_back(std::move(flag));
  }
  startup::FinishStartupOptions(options.startup);

  options.found = FindCommand(options.command, commands);
  if (options.command.empty()) {
    // --help or --version without a command is accepted; the caller prints the general usage or
    // the version.
    if (options.help || options.version) return {options, {}, {}};
    return Mistake("no command given", ShortUsage(nullptr));
  }
  if (!options.found) {
    const std::string& word = options.command[0];
    // A group word, alone or with an unknown second word, gets the usage of every command in that
    // group.
    if (IsGroup(word, commands)) {
      return Mistake(options.command.size() == 1
                         ? word + " needs one of its commands"
                         : "unknown command '" + word + " " + options.command[1] + "'",
                     GroupUsage(word, commands));
    }
    return Mistake("unknown command '" + word + "'", ShortUsage(nullptr));
  }
  // The flags are checked in the order given, and the first error ends parsing.
  for (const PendingFlag& flag : pending) {
    if (std::string error = TakeFlag(flag, options); !error.empty()) {
      return Mistake(error, ShortUsage(options.found));
    }
  }
  // Help and version skip the argument count, so "dpi-step --help" works without arguments.
  if (options.help || options.version) return {options, {}, {}};
  if (std::string error = CheckArgumentCount(options); !error.empty()) {
    return Mistake(error, ShortUsage(options.found));
  }
  return {options, {}, {}};
}

}  // namespace corvid::cli
