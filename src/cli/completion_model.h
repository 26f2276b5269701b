// SPDX-License-Identifier: MIT
#pragma once

// What the shell completions offer, taken from the table of commands and the help's options; each
// shell's script is written from it.

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/command_table.h"

namespace corvid::cli::completion {

// An option of the help: "--trace=FILE", "--lang=1|2|3", "--simulate[=...]", "--json".
struct HelpOption {
  std::string name;
  std::string help;
  bool takesValue = false;     // --name=VALUE, or --name VALUE
  bool valueOptional = false;  // --name[=VALUE]: only after "="
  std::vector<std::string> choices;
  bool isFile = false;
};

// What to offer where: `where` is "KEY:POSITION", KEY the command ("dpi-step", "library show") and
// POSITION the argument's index; ":-1" is the first word and "GROUP :-1" a group's second word.
struct Offer {
  std::string where;
  std::vector<std::string> choices;
  std::vector<std::string> helps;  // beside each choice, where there is one
  bool files = false;
};

struct CommandFlags {
  std::string command;
  std::vector<std::string> flags;  // "--force", or "--name=" for a flag with a value
};

struct Model {
  std::vector<HelpOption> options;
  std::vector<std::string> groups;  // the first words of two-word commands
  std::vector<Offer> offers;
  std::vector<CommandFlags> flags;
};

Model Build(std::span<const Command> commands);

std::string Join(const std::vector<std::string>& words, const std::string& separator = " ");

void WriteBash(const Model& model, std::ostream& out);
void WriteZsh(const Model& model, std::ostream& out);
void WriteFish(const Model& model, std::ostream& out);

}  // namespace corvid::cli::completion
