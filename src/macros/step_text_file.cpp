// SPDX-License-Identifier: MIT
#include "macros/step_text_file.h"

#include <algorithm>

#include "common/file_io.h"

namespace corvid::macros {

// Accepts "00" and "10" as they are; any other line must be "01" and 1 to 5 decimal digits. The
// length bound of 3..7 characters keeps the digits short enough that stoul below cannot overflow,
// and it refuses "01" on its own (2 characters).
bool IsDelayModeLine(std::string_view line) {
  if (line == "00" || line == "10") return true;
  if (!line.starts_with("01") || line.size() < 3 || line.size() > 7) return false;
  const std::string_view delay = line.substr(2);
  if (!std::all_of(delay.begin(), delay.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // For example, "0150" gives 50 and is accepted, while "0165536" is one past the 16-bit range and
  // is refused.
  return std::stoul(std::string(delay)) <= 65535;
}

StepTextFile ReadStepTextFile(const std::filesystem::path& path) {
  StepTextFile text;
  const common::FileRead read = common::ReadFileUpTo(path, kStepTextFileLimit);
  if (!read.ok()) {
    text.failure = read.failure;
    return text;
  }
  // Every refusal after a successful read names the file; the argument is cleared again only when
  // the text is accepted.
  text.errorArguments = {path.string()};
  if (read.longer) {
    text.errorKey = "StepTextTooLarge";
    text.errorArguments.push_back(std::to_string(kStepTextFileLimit / 1024));
    return text;
  }
  // A 0x00 byte is taken as the sign of a binary file.
  if (std::find(read.bytes.begin(), read.bytes.end(), 0) != read.bytes.end()) {
    text.errorKey = "StepTextNotText";
    return text;
  }
  // Drops a trailing CR so that CRLF and LF files give the same lines, then clears the moved-from
  // string so it can be reused.
  const auto endLine = [&text](std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text.lines.push_back(std::move(line));
    line.clear();
  };
  std::string line;
  for (const std::uint8_t byte : read.bytes) {
    if (byte == '\n') {
      endLine(line);
    } else {
      line += static_cast<char>(byte);
    }
  }
  // A last line without a newline is still kept, and a final newline adds no empty line.
  if (!line.empty()) endLine(line);
  // The lines are cleared on refusal, so a caller that ignores ok() still gets no lines to take.
  if (text.lines.empty() || !IsDelayModeLine(text.lines.front())) {
    text.lines.clear();
    text.errorKey = "StepTextNoDelayMode";
  } else {
    text.errorArguments.clear();
  }
  return text;
}

}  // namespace corvid::macros
