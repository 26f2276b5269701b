// SPDX-License-Identifier: MIT
#pragma once

// The tool's own texts: what the window and the command line say that the language files do not
// hold (messages of the tool's own rules, file errors, the tray). They follow the language like
// the language files do: languages 1 and 3 read English (the third language is the skin's
// placeholder and reads English), language 2 Russian.
//
// Adding a text is one line in tool_texts.cpp: a readable key, the English, the Russian. The
// language texts reach them through LanguageText, so `session.Show("ResetQuestion")` works for
// both kinds of key. Parts written "%1", "%2" are filled in with WithArguments.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace corvid::shell {

struct ToolText {
  const char* key;      // a readable name, never "Str..." (those are the language files' keys)
  const char* english;  // languages 1 and 3
  const char* russian;  // language 2
};

// The whole table, in the order it is written.
std::span<const ToolText> ToolTexts();

// The text of `key` in language 1..3; empty when the table lacks the key or the language.
std::string_view ToolTextOf(int language, std::string_view key);

// `text` with "%1", "%2", ... replaced by the arguments in order; a number without an argument
// stays as it is.
std::string WithArguments(std::string_view text, std::initializer_list<std::string_view> args);
std::string WithArguments(std::string_view text, std::span<const std::string> args);

}  // namespace corvid::shell
