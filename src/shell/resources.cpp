// SPDX-License-Identifier: MIT
#include "shell/resources.h"

#include "shell/ascii_case.h"
#include "shell/embedded_resources.h"

namespace corvid::shell {

std::optional<std::span<const std::uint8_t>> ResourceBytes(std::string_view name) {
  // This is a linear scan in build order: the first name equal ignoring case wins, and its span is
  // returned as it is.
  for (const EmbeddedResource& resource : EmbeddedResources()) {
    if (EqualsIgnoringAsciiCase(resource.name, name)) {
      return resource.bytes;
    }
  }
  return std::nullopt;
}

}  // namespace corvid::shell
