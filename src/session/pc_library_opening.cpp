// SPDX-License-Identifier: MIT
#include "session/pc_library_opening.h"

#include <memory>

#include "session/library_messages.h"

namespace corvid::session {

// The session takes the library only after it is located, constructed and checked. Any earlier
// failure leaves PcLibrary null, so a later call tries again from the start.
PcLibraryOpening OpenPcMacroLibrary(Session& session, const std::filesystem::path& explicitFile) {
  PcLibraryOpening opening;
  // An open library wins, and `explicitFile` is then ignored.
  if (session.PcLibrary() != nullptr) {
    opening.ok = true;
    return opening;
  }
  const macros::PCMacroLibraryLocation location =
      macros::LocatePCMacroLibrary(session.ProductSettings().path, explicitFile);
  if (!location.ok()) {
    opening.message = location.error;
    return opening;
  }
  auto library = std::make_unique<macros::PcMacroLibrary>(location.file);
  // A failed check fills both the key, for the window's own message, and the text from
  // LibraryResultText, for front ends without one.
  if (const macros::PCMacroResult checked = library->CheckPCMacro(); !checked.ok()) {
    opening.messageKey = checked.messageKey;
    opening.message = LibraryResultText(session, checked);
    return opening;
  }
  if (const auto& damaged = library->OpenedDamaged()) {
    opening.warning = "The macro library " + library->File().string();
    // For example, a 1000-byte file expected at 1024 reads "is 1000 bytes, not 1024". Equal sizes
    // mean the damage is inside the file. Either way the library still opens with ok set.
    if (damaged->fileSize != damaged->expectedSize) {
      opening.warning += " is " + std::to_string(damaged->fileSize) + " bytes, not " +
                         std::to_string(damaged->expectedSize);
    } else {
      opening.warning += " has gaps or stray bytes between its macros";
    }
    opening.warning +=
        ". It was read as far as it goes, and a copy of it is kept beside it before the next "
        "change rewrites it.";
  }
  session.SetPcLibrary(std::move(library));
  opening.ok = true;
  return opening;
}

}  // namespace corvid::session
