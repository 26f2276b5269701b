// SPDX-License-Identifier: MIT
// The completion scripts of bash, zsh and fish, written from the completion model. Each finds the
// command and the argument's position among the words typed so far, leaving out the options and
// their values, and offers what the model has for that place.

#include <algorithm>
#include <string>
#include <vector>

#include "cli/completion_model.h"

namespace corvid::cli::completion {
namespace {

// The options and command flags whose value may be the next word ("--trace FILE").
std::vector<std::string> ValueOptions(const Model& model) {
  // Only options whose value is required can take it from the next word. An optional value comes
  // only after "=". Command flags written "--name=" are kept with the "=" cut off, so "--slot="
  // becomes "--slot".
  std::vector<std::string> names;
  for (const HelpOption& option : model.options) {
    if (option.takesValue && !option.valueOptional) names.push_back(option.name);
  }
  for (const CommandFlags& flags : model.flags) {
    for (const std::string& flag : flags.flags) {
      if (flag.ends_with('=')) names.push_back(flag.substr(0, flag.size() - 1));
    }
  }
  // Sorting and then unique leave each name once, even when several commands share a flag, since
  // the list becomes a case pattern joined by "|" in bash and zsh and a list of case words in
  // fish.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The options as the completion offers them: "--trace=" for those that take a value.
std::vector<std::string> OptionWords(const Model& model) {
  std::vector<std::string> words;
  for (const HelpOption& option : model.options) {
    // An option with an optional value is offered bare, as "--simulate" and not "--simulate=",
    // because its value is taken only when the user types the "=" as well.
    words.push_back(option.name + (option.takesValue && !option.valueOptional ? "=" : ""));
  }
  return words;
}

// Shell text in single quotes.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and opens it again, so it's
  // becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The part of the bash and zsh scripts that finds KEY and POSITION from the array `typed`.
void WriteKeyAndPosition(const Model& model, std::ostream& out, const std::string& first,
                         const std::string& second) {
  // `typed` holds the words before the cursor, options and their values left out. With one word,
  // "dpi-step", the key is "dpi-step" and the position is 0, the first argument. With none, the
  // position is -1 while the command word itself is typed.
  out << "  local key=" << first << " position=$((${#typed[@]} - 1))\n"
      << "  case $key in\n";
  // For a group the second word joins the key and the position drops by one more. So typed =
  // (library) gives "library " with position -1, the model's "GROUP :-1". typed = (library show)
  // gives "library show" with position 0.
  for (const std::string& group : model.groups) {
    out << "    (" << group << ") key=\"" << group << " " << second
        << "\" position=$((${#typed[@]} - 2)) ;;\n";
  }
  out << "  esac\n";
}

}  // namespace

void WriteBash(const Model& model, std::ostream& out) {
  // Files are completed by compgen -f. Otherwise the choices are joined by spaces and
  // single-quoted as one -W word list.
  const auto reply = [](const Offer& offer, const std::string& value) {
    return std::string("mapfile -t COMPREPLY < <(compgen ") +
           (offer.files ? "-f" : "-W " + Quoted(Join(offer.choices))) + " -- \"" + value + "\")";
  };
  out << "# bash completion for corvid88ctl, made by `corvid88ctl completion bash`\n"
         "_corvid88ctl() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  # bash splits --option=value into three words: --option, = and the value.\n"
         "  local option=$prev\n"
         "  if [[ $cur == = ]]; then cur=; elif [[ $prev == = ]]; then "
         "option=${COMP_WORDS[COMP_CWORD-2]}; fi\n"
         "  case $option in\n";
  // Each option that takes a value gets a case branch that completes that value, using the
  // option's own choices or files. Options without a value have nothing to complete here.
  for (const HelpOption& option : model.options) {
    if (!option.takesValue) continue;
    out << "    (" << option.name << ")";
    // An optional value is completed only right after "=": when the current word is the "=" or
    // follows it. The test fails for "--simulate VALUE", so the && skips the reply and completion
    // falls through to commands.
    if (option.valueOptional) out << " [[ $prev == = || ${COMP_WORDS[COMP_CWORD]} == = ]] &&";
    // The braces and return end the function once a value has been offered, so command completion
    // below does not add to the reply.
    out << " { " << reply({"", option.choices, {}, option.isFile}, "$cur") << "; return; } ;;\n";
  }
  // The loop rebuilds the command words. A value option skips its next word unless that word is
  // "=". In that case the "=" branch skips the value that follows it. Other dash words are
  // dropped.
  out << "  esac\n"
         "  local typed=() i\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case ${COMP_WORDS[i]} in\n"
         "      ("
      << Join(ValueOptions(model), "|")
      << ") [[ ${COMP_WORDS[i+1]} == = ]] || ((i++)) ;;\n"
         "      (=) ((i++)) ;;\n"
         "      (-*) ;;\n"
         "      (*) typed+=(\"${COMP_WORDS[i]}\") ;;\n"
         "    esac\n"
         "  done\n";
  // Bash arrays start at 0, so the command is typed[0] and a group's second word is typed[1].
  WriteKeyAndPosition(model, out, "${typed[0]}", "${typed[1]}");
  // A current word that starts with "-" gets the global options together with the flags of the
  // command found so far. The key case picks those flags.
  out << "  if [[ $cur == -* ]]; then\n"
         "    local flags=\n"
         "    case $key in\n";
  // Keys are quoted because two-word keys contain a space.
  for (const CommandFlags& flags : model.flags) {
    out << "      (" << Quoted(flags.command) << ") flags=" << Quoted(Join(flags.flags)) << " ;;\n";
  }
  out << "    esac\n"
         "    mapfile -t COMPREPLY < <(compgen -W \""
      << Join(OptionWords(model))
      << " $flags\" -- \"$cur\")\n"
         "    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n"
         "    return\n"
         "  fi\n"
         "  case \"$key:$position\" in\n";
  // The key and position are matched as one string, for example 'dpi-step:0', against each offer's
  // `where`.
  for (const Offer& offer : model.offers) {
    out << "    (" << Quoted(offer.where) << ") " << reply(offer, "$cur") << " ;;\n";
  }
  out << "  esac\n"
         "}\n"
         "complete -o filenames -F _corvid88ctl corvid88ctl\n";
}

void WriteZsh(const Model& model, std::ostream& out) {
  // Zsh keeps "--trace=FILE" as one word. The script below cuts the option name at the first "=",
  // and compset -P moves "...=" into the prefix, so the candidates complete only the value.
  const auto reply = [](const Offer& offer) {
    return offer.files ? std::string("_files") : "compadd -- " + Join(offer.choices);
  };
  out << "#compdef corvid88ctl\n"
         "# zsh completion for corvid88ctl, made by `corvid88ctl completion zsh`\n"
         "_corvid88ctl() {\n"
         "  local cur=${words[CURRENT]} prev=${words[CURRENT-1]} option\n"
         "  if [[ $cur == --*=* ]]; then\n"
         "    option=${cur%%=*}\n"
         "    compset -P '*='\n"
         "  else\n"
         "    option=$prev\n"
         "  fi\n"
         "  case $option in\n";
  for (const HelpOption& option : model.options) {
    if (!option.takesValue) continue;
    out << "    (" << option.name << ")";
    // An optional value is offered only when the current word already holds "name=".
    if (option.valueOptional) out << " [[ $cur == " << option.name << "=* ]] &&";
    out << " { " << reply({"", option.choices, {}, option.isFile}) << "; return; } ;;\n";
  }
  out << "  esac\n"
         "  local -a typed\n"
         "  local i\n"
         "  for ((i = 2; i < CURRENT; i++)); do\n"
         "    case ${words[i]} in\n"
         "      ("
      << Join(ValueOptions(model), "|")
      << ") ((i++)) ;;\n"
         "      (-*) ;;\n"
         "      (*) typed+=(\"${words[i]}\") ;;\n"
         "    esac\n"
         "  done\n";
  WriteKeyAndPosition(model, out, "${typed[1]}", "${typed[2]}");
  out << "  if [[ $cur == -* ]]; then\n"
         "    local -a flags\n"
         "    case $key in\n";
  for (const CommandFlags& flags : model.flags) {
    out << "      (" << Quoted(flags.command) << ") flags=(" << Join(flags.flags) << ") ;;\n";
  }
  // Options and flags ending in "=" are added with -S '' so that no space follows and the value
  // can be typed right after. ${(M)flags:#*=} keeps the flags ending in "=", and ${flags:#*=}
  // keeps the others.
  std::vector<std::string> withValue;
  std::vector<std::string> plain;
  for (const std::string& word : OptionWords(model)) {
    (word.ends_with('=') ? withValue : plain).push_back(word);
  }
  out << "    esac\n"
         "    compadd -S '' -- "
      << Join(withValue) << " ${(M)flags:#*=}\n"
      << "    compadd -- " << Join(plain)
      << " ${flags:#*=}\n"
         "    return\n"
         "  fi\n"
         "  case \"$key:$position\" in\n";
  for (const Offer& offer : model.offers) {
    out << "    (" << Quoted(offer.where) << ") " << reply(offer) << " ;;\n";
  }
  out << "  esac\n"
         "}\n"
         "_corvid88ctl \"$@\"\n";
}

void WriteFish(const Model& model, std::ostream& out) {
  // __corvid88ctl_place repeats the bash and zsh scan over the tokens before the cursor, minus the
  // program name, with fish's arrays starting at 1. "--trace=FILE" does not match "--trace" and
  // falls to '-*', so only a separate value word is skipped. The "complete -f" line turns off file
  // completion, so files are offered only where -F is given.
  out << "# fish completion for corvid88ctl, made by `corvid88ctl completion fish`\n"
         "# Prints KEY:POSITION, the command typed so far and the index of the argument being\n"
         "# typed; \":-1\" while the command itself is typed.\n"
         "function __corvid88ctl_place\n"
         "    set -l typed\n"
         "    set -l skip 0\n"
         "    for word in (commandline -opc)[2..-1]\n"
         "        if test $skip -eq 1\n"
         "            set skip 0\n"
         "            continue\n"
         "        end\n"
         "        switch $word\n"
         "            case "
      << Join(ValueOptions(model))
      << "\n"
         "                set skip 1\n"
         "            case '-*'\n"
         "            case '*'\n"
         "                set -a typed $word\n"
         "        end\n"
         "    end\n"
         "    set -l key \"$typed[1]\"\n"
         "    set -l position (math (count $typed) - 1)\n"
         "    if contains -- \"$typed[1]\" "
      << Join(model.groups)
      << "\n"
         "        set key \"$typed[1] $typed[2]\"\n"
         "        set position (math (count $typed) - 2)\n"
         "    end\n"
         "    echo \"$key:$position\"\n"
         "end\n"
         "complete -c corvid88ctl -f\n";
  // A name starting with "--" becomes a long option without the dashes. Any other name becomes a
  // short option made of what follows its single dash.
  for (const HelpOption& option : model.options) {
    out << "complete -c corvid88ctl "
        << (option.name.starts_with("--") ? "-l " + option.name.substr(2)
                                          : "-s " + option.name.substr(1));
    // Only a required value is declared. -r -F asks for a file. -x requires a value and offers the
    // joined choices. Optional values get no declaration.
    if (option.takesValue && !option.valueOptional) {
      out << (option.isFile ? " -r -F" : " -x -a " + Quoted(Join(option.choices)));
    }
    out << " -d " << Quoted(option.help) << "\n";
  }
  for (const CommandFlags& flags : model.flags) {
    for (const std::string& flag : flags.flags) {
      const bool takesValue = flag.ends_with('=');
      // The flag is offered only while the place's key is this command, matched as "COMMAND:*".
      // Its name drops "--" and any trailing "=", so "--slot=" becomes "slot", and -r marks that a
      // value is needed.
      out << "complete -c corvid88ctl -n "
          << Quoted("string match -q -- " + Quoted(flags.command + ":*") + " (__corvid88ctl_place)")
          << " -l " << flag.substr(2, flag.size() - 2 - (takesValue ? 1 : 0))
          << (takesValue ? " -r" : "") << "\n";
    }
  }
  for (const Offer& offer : model.offers) {
    // The `where` is quoted inside the condition, and the whole test is quoted again to form the
    // -n argument.
    const std::string condition = Quoted("test (__corvid88ctl_place) = " + Quoted(offer.where));
    if (offer.files) {
      out << "complete -c corvid88ctl -n " << condition << " -F\n";
      continue;
    }
    // Each choice gets its own line, so it can carry its own description. Choices past the end of
    // `helps` have none.
    for (std::size_t i = 0; i < offer.choices.size(); ++i) {
      out << "complete -c corvid88ctl -n " << condition << " -a " << Quoted(offer.choices[i]);
      if (i < offer.helps.size()) out << " -d " << Quoted(offer.helps[i]);
      out << "\n";
    }
  }
}

}  // namespace corvid::cli::completion
