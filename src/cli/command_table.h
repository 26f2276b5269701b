// SPDX-License-Identifier: MIT
#pragma once

// The commands of corvid88ctl: one table drives dispatch, the help, the man page and the shell
// completions, so a command or a flag is added in one line.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvid::cli {

struct CommandContext;
struct Options;

// Where the help lists a command.
enum class Section { kMouse, kSettings, kDeviceMacros, kLibrary, kShell };

// A command that works on the session (the mouse, the stand-in, the PC library), or one that needs
// neither and only writes text.
using SessionHandler = int (*)(CommandContext&);
using PlainHandler = int (*)(const Options&, std::ostream&);

struct Command {
  // One word, or a group and a word ("library import-one").
  std::string_view name;
  // The arguments' grammar, which also gives their number, the flags and the completion:
  // FILE (a file name), UPPER (any word), a|b|1..3 (one of these), [--flag] or [--flag=VALUE]
  // (a flag of this command), [WORD] (optional, last).
  std::string_view arguments;
  std::string_view help;
  Section section;
  std::variant<SessionHandler, PlainHandler> handler;
};

std::span<const Command> Commands();
std::string_view SectionTitle(Section section);

// One word of a command's grammar.
struct ArgumentShape {
  std::string text;                  // as written, without brackets
  bool optional = false;             // [WORD]
  bool isFlag = false;               // [--flag] or [--flag=VALUE]
  bool flagTakesValue = false;       // [--flag=VALUE]
  std::vector<std::string> choices;  // a|b|1..3 spelled out; empty for a placeholder
  bool isFile = false;               // FILE or a word ending in FILE
};
std::vector<ArgumentShape> ArgumentShapes(const Command& command);

// The number of words in the command's name (1 or 2).
std::size_t NameWords(const Command& command);
// The command the leading words name, if any.
const Command* FindCommand(const std::vector<std::string>& words,
                           std::span<const Command> commands = Commands());
// Whether `word` is the first word of a two-word command ("library").
bool IsGroup(std::string_view word, std::span<const Command> commands = Commands());
// The flag of `command` that `name` ("--force") names, if it has it.
std::optional<ArgumentShape> FindFlag(const Command& command, std::string_view name);

}  // namespace corvid::cli
