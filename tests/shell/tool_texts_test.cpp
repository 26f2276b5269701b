// SPDX-License-Identifier: MIT
#include "shell/tool_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/language_file.h"

namespace corvid::shell {
namespace {

// Whether `text` holds a letter of the Cyrillic alphabet (UTF-8 lead bytes D0 and D1).
bool HasCyrillic(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xD0 || byte == 0xD1) return true;
  }
  return false;
}

// The "%N" placeholders of a text, as a set: every language must fill in the same ones.
std::set<char> Placeholders(std::string_view text) {
  std::set<char> numbers;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') numbers.insert(text[i + 1]);
  }
  return numbers;
}

TEST(ToolTextsTest, EveryKeyReadsInAllThreeLanguagesAndRussianIsTranslated) {
  std::set<std::string> keys;
  for (const ToolText& text : ToolTexts()) {
    SCOPED_TRACE(text.key);
    EXPECT_TRUE(keys.insert(text.key).second) << "the key is in the table twice";
    // A tool text never hides a text of the language files, nor is hidden by one.
    for (int language = 1; language <= kLanguageCount; ++language) {
      EXPECT_FALSE(BuiltInLanguageFile(language).Contains(text.key));
      EXPECT_FALSE(LanguageText(language, text.key).empty()) << "language " << language;
    }
    EXPECT_EQ(LanguageText(1, text.key), text.english);
    EXPECT_EQ(LanguageText(3, text.key), text.english);
    EXPECT_EQ(LanguageText(2, text.key), text.russian);
    EXPECT_TRUE(HasCyrillic(text.russian)) << "not translated: " << text.russian;
    EXPECT_FALSE(HasCyrillic(text.english));
    EXPECT_EQ(Placeholders(text.english), Placeholders(text.russian));
  }
  EXPECT_TRUE(ToolTextOf(1, "NoSuchKey").empty());
  EXPECT_TRUE(ToolTextOf(4, ToolTexts().front().key).empty());
  // The language files come first.
  EXPECT_EQ(LanguageText(2, "Str022"), BuiltInLanguageFile(2).Text("Str022"));
}

TEST(ToolTextsTest, ArgumentsFillTheirPlacesInOrder) {
  EXPECT_EQ(WithArguments("%1: cannot open: %2", {"a.bin", "permission denied"}),
            "a.bin: cannot open: permission denied");
  EXPECT_EQ(WithArguments("%2 %1 %2", {"x", "y"}), "y x y");
  // A place without an argument, a lone '%' and an argument holding "%1" stay as they are.
  EXPECT_EQ(WithArguments("%1 of %3, 100%", {"%1"}), "%1 of %3, 100%");
}

}  // namespace
}  // namespace corvid::shell
