// SPDX-License-Identifier: MIT
#include "cli/shell_completion.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/completion_model.h"
#include "cli/options.h"

namespace corvid::cli {
namespace completion {
namespace {

// Splits on one separator and drops empty parts, so "a||b" on '|' gives {"a","b"}. The loop runs
// while start is at most the size so that a last part without a trailing separator is still kept.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The options the help lists, so that the completion offers exactly what the parser takes. An
// option line is "  NAMES   help", the help on the next line when the names are long.
std::vector<HelpOption> HelpOptions() {
  std::vector<HelpOption> options;
  std::istringstream help(UsageText());
  std::vector<std::string> lines;
  for (std::string line; std::getline(help, line);) lines.push_back(line);
  // Without an "Options:" line, start is the end and no option is read. Otherwise reading stops at
  // the first empty line after that heading.
  const auto start = std::find(lines.begin(), lines.end(), "Options:");
  for (auto line = start; line != lines.end() && !line->empty(); ++line) {
    if (!line->starts_with("  -")) continue;
    // The names begin at column 2 and end at the first double space, where the help begins. With
    // no double space, the names run to the end of the line.
    const std::size_t gap = line->find("  ", 2);
    const std::string names = line->substr(2, gap - 2);
    std::string text = gap == std::string::npos ? "" : line->substr(gap);
    // When the names fill the whole line, the help is taken from the line below.
    if (text.empty() && line + 1 != lines.end()) text = *(line + 1);
    text.erase(0, text.find_first_not_of(' '));
    for (std::string word : Split(names, ' ')) {
      if (word.ends_with(',')) word.pop_back();
      if (word == "--") continue;
      HelpOption option;
      // "--json" takes no value. "--output=FILE" gives the name "--output" and a file value.
      // "--color[=a|b]" gives "--color" with an optional value and the choices a and b.
      const std::size_t value = word.find_first_of("[=");
      option.name = word.substr(0, value);
      option.help = text;
      if (value != std::string::npos) {
        option.takesValue = true;
        option.valueOptional = word[value] == '[';
        // For "--color[=a|b]" (size 13, '[' at 7) the text after '=' has length 13-7-3 = 3, "a|b",
        // leaving out "[=" and "]". For a required value, -1 takes the rest of the word.
        const std::string valueText =
            word.substr(word.find('=') + 1, option.valueOptional ? word.size() - value - 3 : -1);
        option.isFile = valueText == "FILE";
        if (!option.isFile) option.choices = Split(valueText, '|');
      }
      options.push_back(std::move(option));
    }
  }
  return options;
}

// The first word of the name, or the whole name when it has only one word.
std::string GroupOf(const Command& command) {
  return std::string(command.name.substr(0, command.name.find(' ')));
}

}  // namespace

// The separator goes between words only, so {"a","b"} with ", " gives "a, b".
std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
  return text;
}

Model Build(std::span<const Command> commands) {
  Model model;
  model.options = HelpOptions();
  // The first word's offer: single-word commands with their help, and groups with their section
  // title.
  Offer first{":-1", {}, {}, false};
  for (const Command& command : commands) {
    const std::string group = GroupOf(command);
    if (NameWords(command) == 1) {
      first.choices.emplace_back(command.name);
      first.helps.emplace_back(command.help);
    } else if (model.groups.empty() || model.groups.back() != group) {
      model.groups.push_back(group);
      first.choices.push_back(group);
      first.helps.emplace_back(SectionTitle(command.section));
      model.offers.push_back({group + " :-1", {}, {}, false});
    }
    if (NameWords(command) == 2) {
      Offer& subcommands =
          *std::find_if(model.offers.begin(), model.offers.end(),
                        [&](const Offer& offer) { return offer.where == group + " :-1"; });
      subcommands.choices.emplace_back(command.name.substr(group.size() + 1));
      subcommands.helps.emplace_back(command.help);
    }
    CommandFlags flags{std::string(command.name), {}};
    // Counts only non-flag arguments. For FILE, a flag, then MACRO, the offers are keyed "NAME:0"
    // and "NAME:1".
    int position = 0;
    for (const ArgumentShape& shape : ArgumentShapes(command)) {
      if (shape.isFlag) {
        // A flag that takes a value is listed with a trailing "=".
        flags.flags.push_back(shape.text + (shape.flagTakesValue ? "=" : ""));
        continue;
      }
      if (shape.isFile || !shape.choices.empty()) {
        model.offers.push_back({std::string(command.name) + ":" + std::to_string(position),
                                shape.choices,
                                {},
                                shape.isFile});
      }
      ++position;
    }
    if (!flags.flags.empty()) model.flags.push_back(std::move(flags));
  }
  // The first word's offer is put at the front, ahead of the group and argument offers.
  model.offers.insert(model.offers.begin(), std::move(first));
  return model;
}

}  // namespace completion

int PrintCompletion(const Options& options, std::ostream& out) {
  // at() throws std::out_of_range when no shell word follows the command word.
  const std::string& shell = options.command.at(1);
  const completion::Model model = completion::Build(Commands());
  if (shell == "bash") {
    completion::WriteBash(model, out);
  } else if (shell == "zsh") {
    completion::WriteZsh(model, out);
  } else if (shell == "fish") {
    completion::WriteFish(model, out);
  } else {
    // An unknown shell is a usage error, and nothing is written to out.
    std::cerr << "corvid88ctl: no completion for the shell '" << shell << "' (bash, zsh, fish)\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace corvid::cli
