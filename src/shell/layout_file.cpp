// SPDX-License-Identifier: MIT
#include "shell/layout_file.h"

#include <charconv>
#include <string>

#include "shell/resources.h"

namespace corvid::shell {
namespace {

// Unlike the language file's rule, '\n' is not a blank here: lines are split at '\n' first, and
// trimming then removes the '\r' that a CRLF line keeps.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

// The parser's operator[] creates a section at its header, so a header with no keys under it still
// counts here.
bool LayoutFile::HasSection(std::string_view section) const { return sections_.contains(section); }

std::optional<std::string_view> LayoutFile::Value(std::string_view section,
                                                  std::string_view key) const {
  const auto foundSection = sections_.find(section);
  if (foundSection == sections_.end()) {
    return std::nullopt;
  }
  const auto foundKey = foundSection->second.find(key);
  if (foundKey == foundSection->second.end()) {
    return std::nullopt;
  }
  // The view points into the stored value and stays valid as long as this LayoutFile lives
  // unchanged.
  return std::string_view{foundKey->second};
}

std::optional<int> LayoutFile::IntegerValue(std::string_view section, std::string_view key) const {
  const auto value = Value(section, key);
  return value ? ParseDecimalInteger(*value) : std::nullopt;
}

std::optional<int> ParseDecimalInteger(std::string_view text) {
  // from_chars accepts '-' but not '+', so a leading '+' is removed here. "+-5" is refused
  // explicitly, because from_chars would otherwise read the rest as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') {
      return std::nullopt;
    }
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All of these give nothing: "12a" stops early and fails the end check; "2147483648" is out of
  // range; "" and "+" end up empty; " 5" fails because from_chars does not skip blanks.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

LayoutFileParse ParseLayoutFile(std::string_view text) {
  constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8ByteOrderMark)) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }

  LayoutFileParse result;
  LayoutFile::Section* section = nullptr;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t lineEnd = text.find('\n');
    std::string_view line = text.substr(0, lineEnd);
    // The last line may lack '\n'. In that case the whole rest is consumed, and the loop ends.
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    // Every line is counted, blank and comment lines included, so messages give the line number an
    // editor shows.
    ++lineNumber;

    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') {
      continue;
    }
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string_view name = TrimBlanks(line.substr(1, line.size() - 2));
      // std::map keeps element addresses stable across inserts, so this pointer stays valid. A
      // repeated header, in any letter case, reopens the same section, and first-key-wins applies
      // across both parts.
      section = &result.file.sections_[std::string(name)];
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      continue;  // banner lines and the like carry no key
    }
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // This check comes before the empty-key check, so "=x" before any section reports the
    // key-before-section problem.
    if (section == nullptr) {
      result.problems.push_back(where + "key before any section ignored: " + std::string(key));
      continue;
    }
    if (key.empty()) {
      result.problems.push_back(where + "line without a key ignored");
      continue;
    }
    // As in any INI file, the first of two equal keys is the one read.
    if (!section->emplace(key, TrimBlanks(line.substr(equals + 1))).second) {
      result.problems.push_back(where + "repeated key ignored: " + std::string(key));
    }
  }
  return result;
}

std::optional<LayoutFile> LoadLayoutResource(std::string_view resourceName) {
  const auto bytes = ResourceBytes(resourceName);
  if (!bytes) {
    return std::nullopt;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // The parse problems are dropped here; only the table is returned.
  return ParseLayoutFile(text).file;
}

}  // namespace corvid::shell
