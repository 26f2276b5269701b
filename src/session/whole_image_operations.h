// SPDX-License-Identifier: MIT
#pragma once

// The operations that move whole images between files, the defaults and the mouse: save and load
// a profile, reset to defaults, program the firmware patch. Each tells the user what the window
// would tell (through the session's observer) and returns the outcome for the caller.

#include <filesystem>
#include <optional>
#include <string>

#include "device/patch.h"
#include "session/session.h"

namespace corvid::session {

enum class OperationOutcome {
  kDone,
  kNoMouse,        // no mouse connected: "Not find the specified device" was shown
  kNotIdentified,  // the mouse's memory layout is unknown: nothing was changed or sent
  kRefused,        // the file was refused or could not be used: `message` says why
  kDamaged,        // the profile's checksums fail: nothing was said or sent; the front end asks
                   // (or is told) whether to write it all the same
  kWriteFailed,    // the mouse did not take every report: `message` says why; the pages show
                   // what was meant to be written, and the mouse may hold part of it
};

struct OperationResult {
  OperationOutcome outcome = OperationOutcome::kDone;
  // What the user was shown: the language key where the text has one, and the text.
  std::string messageKey;
  std::string message;

  explicit operator bool() const { return outcome == OperationOutcome::kDone; }
};

// What keeps a whole image from going into the mouse or being saved from it, told to the user:
// no mouse ("Not find the specified device"), or a mouse whose macro storage this build does not
// serve ("Corvid88Data.bin file type error"): the defaults and profiles the tool knows are of the
// other layout, and its pages show no settings of that mouse. Nothing when the operation may go
// ahead. The profile buttons ask it before they open a file chooser, Reset before its question.
std::optional<OperationResult> RefuseWholeImage(Session& session);

// Saves what the pages show into a profile file: the observer first takes the pages' state into
// DataBuf. Nothing is sent to the mouse.
OperationResult SaveProfile(Session& session, const std::filesystem::path& chosen);

// Loads a profile file into the device mirror, shows it and writes all of it into the mouse. A
// file whose section checksums fail is written only `evenIfDamaged`.
OperationResult LoadProfile(Session& session, const std::filesystem::path& path,
                            bool evenIfDamaged = false);

// Writes the build's defaults into the mouse and shows them.
OperationResult ResetToDefaults(Session& session);

// Programs the loaded patch into a Flash/Flash mouse, then restarts it and finds it again.
OperationResult ProgramFirmwarePatch(Session& session, device::FirmwarePatch& patch);

}  // namespace corvid::session
