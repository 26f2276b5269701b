// SPDX-License-Identifier: MIT
#include "shell/language_file.h"

#include <array>
#include <string>

#include "shell/resources.h"
#include "shell/tool_texts.h"

namespace corvid::shell {
namespace {

// The highest k that FindKeyOfText tries as the key "Str<k>". Each call makes 601 lookups in each
// file, so 1803 for the three built-in files.
constexpr int kHighestFindableNumber = 600;

// Writes one code point as 1 to 4 UTF-8 bytes, picked by its size. For example, U+00E9 gives 0xC0
// | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. The only caller passes single non-surrogate units or decoded
// pairs, so the four-byte branch gets at most 0x10FFFF.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// UTF-16 little-endian to UTF-8. The texts stay in Unicode: a narrow code page would lose the
// Russian file.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::vector<std::string>& problems) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  // Cyrillic units take two bytes both as UTF-16 and as UTF-8, so the input size is a fair
  // starting capacity.
  out.reserve(bytes.size());
  // An odd last byte has no partner, so it is left out of the count and reported after the loop.
  const std::size_t unitCount = bytes.size() / 2;
  auto unitAt = [&](std::size_t i) -> char16_t {
    // The low byte comes first: the bytes 0x41 0x00 give the unit 0x0041.
    return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  bool badSurrogate = false;
  for (std::size_t i = 0; i < unitCount; ++i) {
    const char16_t unit = unitAt(i);
    // A high surrogate counts as a pair only when a low one directly follows. For example, D801
    // DC37 gives 0x10000 + (1 << 10) + 0x37 = 0x10437, and ++i then skips the low unit.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unitCount && unitAt(i + 1) >= 0xDC00 &&
        unitAt(i + 1) <= 0xDFFF) {
      const char16_t low = unitAt(++i);
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
      badSurrogate = true;
    } else {
      AppendUtf8(out, unit);
    }
  }
  if (badSurrogate) {
    problems.emplace_back("unpaired UTF-16 surrogate replaced by U+FFFD");
  }
  if (bytes.size() % 2 != 0) {
    problems.emplace_back("odd byte at the end of the file ignored");
  }
  return out;
}

// Blanks, tabs, line breaks and the other control characters separate entries.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Uses IsBlank, so every control character is trimmed. Unquoted entries never hold blanks, so this
// matters for quoted entries and for the parts around '=' and inside brackets.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Entries are separated by blanks and line breaks; a quoted entry runs to its closing quote and
// loses the quotes. An unquoted entry with a blank in it therefore falls apart at the blank.
std::vector<std::string_view> SplitEntries(std::string_view text,
                                           std::vector<std::string>& problems) {
  std::vector<std::string_view> entries;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsBlank(text[pos])) {
      ++pos;
      continue;
    }
    // A quote counts only at the start of an entry. In Key="a b" the quote sits inside an unquoted
    // entry, so the text splits at the blank into Key="a and b".
    if (text[pos] == '"') {
      const std::size_t close = text.find('"', pos + 1);
      if (close == std::string_view::npos) {
        problems.emplace_back("quote without its closing quote; the rest of the file is one entry");
        // The view runs to the end of the text, so everything after the lone quote, line breaks
        // included, becomes one entry.
        entries.push_back(text.substr(pos + 1));
        break;
      }
      // The entries are views into text, so the caller must keep text alive while using them. An
      // empty pair "" gives an empty entry, which the parser skips.
      entries.push_back(text.substr(pos + 1, close - pos - 1));
      // Scanning resumes right after the closing quote, so "a"b yields the two entries a and b.
      pos = close + 1;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && !IsBlank(text[end])) {
      ++end;
    }
    entries.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return entries;
}

}  // namespace

// The view points into the stored value and stays valid while this LanguageFile lives unchanged. A
// key with an empty value and a missing key both give an empty view; Contains tells them apart.
std::string_view LanguageFile::Text(std::string_view key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? std::string_view{} : std::string_view{found->second};
}

// The transparent comparator lets the lookup take the view directly, without building a
// std::string, and compares letters without regard to case.
bool LanguageFile::Contains(std::string_view key) const { return texts_.contains(key); }

LanguageFileParse ParseLanguageFile(std::span<const std::uint8_t> fileBytes, int language) {
  LanguageFileParse result;
  // With fewer than 2 bytes or a wrong mark, the result holds an empty file and this one problem.
  if (fileBytes.size() < 2 || fileBytes[0] != 0xFF || fileBytes[1] != 0xFE) {
    result.problems.emplace_back(
        "not a UTF-16 little-endian text: it does not start with FF FE; no texts read");
    return result;
  }
  // Decodes everything after the byte-order mark. text must outlive the loop, because the entries
  // are views into it.
  const std::string text = Utf16LeToUtf8(fileBytes.subspan(2), result.problems);
  // For example, language 2 looks for [lang2]. The comparison ignores case, so [LANG2] is also
  // taken.
  const std::string wantedSection = "lang" + std::to_string(language);

  bool inWantedSection = false;
  bool sawWantedSection = false;
  for (std::string_view entry : SplitEntries(text, result.problems)) {
    entry = TrimBlanks(entry);
    if (entry.empty() || entry.front() == ';') {
      continue;
    }
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
      // Every header sets the flag anew, so a later [lang3] ends the wanted section. A repeated
      // [lang2] reopens it, and its keys join the same table.
      inWantedSection =
          EqualsIgnoringAsciiCase(TrimBlanks(entry.substr(1, entry.size() - 2)), wantedSection);
      // Once any header has matched, this stays true, even if that section turns out empty.
      sawWantedSection = sawWantedSection || inWantedSection;
      continue;
    }
    // Entries outside the wanted section are skipped silently and add no problems.
    if (!inWantedSection) {
      continue;
    }
    // Only the first '=' splits the entry, so a=b=c gives the key a and the value b=c.
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      result.problems.push_back("entry without '=' ignored: " + std::string(entry));
      continue;
    }
    const std::string_view key = TrimBlanks(entry.substr(0, equals));
    if (key.empty()) {
      result.problems.push_back("entry without a key ignored: " + std::string(entry));
      continue;
    }
    // As in any INI file, the first of two equal keys is the one read.
    if (!result.file.texts_.emplace(key, TrimBlanks(entry.substr(equals + 1))).second) {
      // Keys are compared ignoring case, so Str200 followed by STR200 counts as a repeat, and the
      // first value is kept.
      result.problems.push_back("repeated key ignored: " + std::string(key));
    }
  }
  if (!sawWantedSection) {
    result.problems.push_back("no section [" + wantedSection + "]; no texts read");
  }
  return result;
}

const LanguageFile& BuiltInLanguageFile(int language) {
  // The files are part of the program and never change, so each is read once.
  static const std::array<LanguageFile, kLanguageCount> kFiles = [] {
    std::array<LanguageFile, kLanguageCount> files;
    for (int number = 1; number <= kLanguageCount; ++number) {
      // The resource names are LANG1..LANG3, looked up ignoring case.
      const auto bytes = ResourceBytes("LANG" + std::to_string(number));
      if (bytes) {
        // Language n is stored at index n - 1.
        files[number - 1] = ParseLanguageFile(*bytes, number).file;
      }
    }
    return files;
  }();
  static const LanguageFile kNoTexts;
  // Numbers out of range (0, negative, 4 or more) get the shared empty file, so callers always
  // receive a valid reference.
  if (language < 1 || language > kLanguageCount) {
    return kNoTexts;
  }
  return kFiles[language - 1];
}

std::string_view LanguageText(int language, std::string_view key) {
  const LanguageFile& file = BuiltInLanguageFile(language);
  // The language file wins whenever it has the key, even with an empty value. Only a missing key
  // falls back, so "ReadFailed" comes from the tool texts unless the file defines it.
  return file.Contains(key) ? file.Text(key) : ToolTextOf(language, key);
}

std::string FindKeyOfText(std::span<const LanguageFile* const> files, std::string_view text) {
  std::string found;
  for (const LanguageFile* file : files) {
    for (int number = 0; number <= kHighestFindableNumber; ++number) {
      std::string key = "Str" + std::to_string(number);
      // Contains is needed because Text of a missing key is empty, and that would match an empty
      // caption.
      if (file->Contains(key) && file->Text(key) == text) {
        found = std::move(key);
      }
    }
  }
  return found;
}

std::string FindKeyOfText(std::string_view text) {
  // The files are listed in language order 1, 2, 3, which the span overload relies on for its
  // last-match-wins rule.
  const std::array<const LanguageFile*, kLanguageCount> files = {
      &BuiltInLanguageFile(1), &BuiltInLanguageFile(2), &BuiltInLanguageFile(3)};
  return FindKeyOfText(files, text);
}

std::string MenuItemText(const LanguageFile& file, std::string_view key) {
  // A missing Str200 or key leaves that part empty. If both are missing, the item is two blanks.
  std::string item = " ";
  item += file.Text("Str200");
  item += ' ';
  item += file.Text(key);
  return item;
}

}  // namespace corvid::shell
