#include "cli/shell_completion.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/options.h"

namespace corvid::cli {
namespace {

// An option of the help's option lines: "--trace=FILE", "--lang=1|2|3", "--simulate[=...]".
struct OptionSpec {
  std::string name;
  bool takesValue = false;     // --name=VALUE, or --name VALUE
  bool valueOptional = false;  // --name[=VALUE]
  std::vector<std::string> choices;
  bool isFile = false;
};

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The options the help lists, so that the completion offers exactly what the parser takes.
std::vector<OptionSpec> GlobalOptions() {
  std::vector<OptionSpec> options;
  std::istringstream help(UsageText());
  bool inOptions = false;
  for (std::string line; std::getline(help, line);) {
    if (line == "Options:") inOptions = true;
    if (inOptions && line.empty()) break;
    if (!inOptions || !line.starts_with("  -")) continue;
    const std::string words = line.substr(2, line.find("  ", 2) - 2);
    for (std::string word : Split(words, ' ')) {
      if (word.ends_with(',')) word.pop_back();
      if (word == "--") continue;
      OptionSpec option;
      const std::size_t value = word.find_first_of("[=");
      option.name = word.substr(0, value);
      if (value != std::string::npos) {
        option.takesValue = true;
        option.valueOptional = word[value] == '[';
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

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The first words a command line may start with: single commands and groups, once each.
std::vector<std::string> FirstWords() {
  std::vector<std::string> words;
  for (const Command& command : Commands()) {
    const std::string first(command.name.substr(0, command.name.find(' ')));
    if (words.empty() || words.back() != first) words.push_back(first);
  }
  return words;
}

// "COMPREPLY=... the words among CHOICES that start with what is typed", or the files.
std::string Reply(const std::vector<std::string>& choices, bool files) {
  return files ? "mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")"
               : "mapfile -t COMPREPLY < <(compgen -W \"" + Join(choices) + "\" -- \"$cur\")";
}

std::string GroupOf(const Command& command) {
  return std::string(command.name.substr(0, command.name.find(' ')));
}

void Bash(std::ostream& out) {
  const std::vector<OptionSpec> options = GlobalOptions();
  std::vector<std::string> optionWords;
  std::vector<std::string> valueOptions;  // those whose value may be the next word
  for (const OptionSpec& option : options) {
    const bool valueFollows = option.takesValue && !option.valueOptional;
    optionWords.push_back(option.name + (valueFollows ? "=" : ""));
    if (valueFollows) valueOptions.push_back(option.name);
  }
  std::string valueOptionPattern;
  for (const std::string& name : valueOptions) {
    valueOptionPattern += (valueOptionPattern.empty() ? "" : "|") + name;
  }

  out << "# bash completion for corvid88ctl, made by `corvid88ctl completion bash`\n"
         "_corvid88ctl() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  # bash splits --option=value into three words: --option, = and the value.\n"
         "  local option=$prev\n"
         "  if [[ $cur == = ]]; then cur=; elif [[ $prev == = ]]; then "
         "option=${COMP_WORDS[COMP_CWORD-2]}; fi\n"
         "  case $option in\n";
  for (const OptionSpec& option : options) {
    if (!option.takesValue) continue;
    out << "    " << option.name << ")";
    if (option.valueOptional) out << " [[ $prev == = || ${COMP_WORDS[COMP_CWORD]} == = ]] &&";
    out << " { " << Reply(option.choices, option.isFile) << "; return; } ;;\n";
  }
  out << "  esac\n"
         "  # The words that are neither options nor their values: the command and its arguments.\n"
         "  local words=() i\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case ${COMP_WORDS[i]} in\n"
         "      "
      << valueOptionPattern
      << ") [[ ${COMP_WORDS[i+1]} == = ]] || ((i++)) ;;\n"
         "      =) ((i++)) ;;\n"
         "      -*) ;;\n"
         "      *) words+=(\"${COMP_WORDS[i]}\") ;;\n"
         "    esac\n"
         "  done\n"
         "  local key=${words[0]} position=$((${#words[@]} - 1))\n"
         "  case $key in\n";
  std::vector<std::string> groups;
  for (const Command& command : Commands()) {
    if (NameWords(command) == 1 || (!groups.empty() && groups.back() == GroupOf(command))) continue;
    groups.push_back(GroupOf(command));
    out << "    " << groups.back() << ") key=\"" << groups.back()
        << " ${words[1]}\" position=$((${#words[@]} - 2)) ;;\n";
  }
  out << "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    local flags=\n"
         "    case $key in\n";
  for (const Command& command : Commands()) {
    std::vector<std::string> flags;
    for (const ArgumentSpec& spec : ArgumentSpecs(command)) {
      if (spec.isFlag) flags.push_back(spec.text + (spec.flagTakesValue ? "=" : ""));
    }
    if (!flags.empty())
      out << "      \"" << command.name << "\") flags=\"" << Join(flags) << "\" ;;\n";
  }
  out << "    esac\n"
         "    mapfile -t COMPREPLY < <(compgen -W \""
      << Join(optionWords)
      << " $flags\" -- \"$cur\")\n"
         "    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n"
         "    return\n"
         "  fi\n"
         "  case \"$key:$position\" in\n"
         "    :-1) "
      << Reply(FirstWords(), false) << " ;;\n";
  for (const std::string& group : groups) {
    std::vector<std::string> subs;
    for (const Command& command : Commands()) {
      if (NameWords(command) == 2 && GroupOf(command) == group) {
        subs.emplace_back(command.name.substr(group.size() + 1));
      }
    }
    out << "    \"" << group << " \"*:-1) " << Reply(subs, false) << " ;;\n";
  }
  for (const Command& command : Commands()) {
    int position = 0;
    for (const ArgumentSpec& spec : ArgumentSpecs(command)) {
      if (spec.isFlag) continue;
      if (spec.isFile || !spec.choices.empty()) {
        out << "    \"" << command.name << ":" << position << "\") "
            << Reply(spec.choices, spec.isFile) << " ;;\n";
      }
      ++position;
    }
  }
  out << "  esac\n"
         "}\n"
         "complete -o filenames -F _corvid88ctl corvid88ctl\n";
}

}  // namespace

int PrintCompletion(const Options& options, std::ostream& out) {
  const std::string& shell = options.command.at(1);
  if (shell == "bash") {
    Bash(out);
    return kExitOk;
  }
  std::cerr << "corvid88ctl: no completion for the shell '" << shell << "' (bash)\n";
  return kExitUsage;
}

}  // namespace corvid::cli
