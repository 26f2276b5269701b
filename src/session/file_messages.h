// SPDX-License-Identifier: MIT
#pragma once

// What went wrong with a file, said in the user's language: "FILE: cannot open: permission
// denied" in the language the session speaks.

#include <string>

#include "common/file_io.h"

namespace corvid::session {

std::string FileErrorText(int language, const common::FileError& failure);

}  // namespace corvid::session
