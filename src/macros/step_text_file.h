// SPDX-License-Identifier: MIT
#pragma once

// A macro's text form kept in a file, one line each: the delay-mode line, then the step lines.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.h"
#include "macros/step_codec.h"

namespace corvid::macros {

// A macro has at most 256 bytes of steps; its text, however it is spaced, is far below this.
inline constexpr std::size_t kStepTextFileLimit = 64 * 1024;

// "00", "10", or "01" and a delay of 0..65535 ms.
bool IsDelayModeLine(std::string_view line);

struct StepTextFile {
  MacroLines lines;  // line 0 the delay-mode line
  // Why the file is not a macro's text: a tool text's key and what fills it, or the file that
  // could not be read. Both empty when it is one.
  std::string errorKey;
  std::vector<std::string> errorArguments;
  std::optional<common::FileError> failure;
  bool ok() const { return errorKey.empty() && !failure; }
};

// Reads a step text file. A file that is not text, is larger than any macro's text, or does not
// start with a delay-mode line (an empty file, a binary one) is refused: taking it would empty the
// macro.
StepTextFile ReadStepTextFile(const std::filesystem::path& path);

}  // namespace corvid::macros
