// SPDX-License-Identifier: MIT
#include "session/whole_image_operations.h"

#include "model/image_transfer.h"
#include "model/profile_file.h"
#include "model/reset.h"
#include "session/file_messages.h"
#include "session/long_transfer.h"
#include "shell/tool_texts.h"

namespace corvid::session {
namespace {

constexpr const char* kNoMouseKey = "Str022";

// Shows the message and returns the same key and text, so the result matches what the user saw.
OperationResult NoMouse(Session& session) {
  session.Show(kNoMouseKey);
  return {OperationOutcome::kNoMouse, kNoMouseKey, session.Text(kNoMouseKey)};
}

// Shows the text directly through the observer, because it may be composed already and the key may
// be empty.
OperationResult Refused(Session& session, std::string key, std::string text) {
  session.Observer().ShowMessage({key, text});
  return {OperationOutcome::kRefused, std::move(key), std::move(text)};
}

// The busy message has been shown by the mouse's lock.
OperationResult MouseBusy(Session& session) {
  // Nothing is shown here. The key and its text are returned only for the caller's result.
  const std::string key(device::kMouseBusyKey);
  return {OperationOutcome::kRefused, key, session.Text(key)};
}

OperationResult WriteFailed(Session& session) {
  constexpr const char* kKey = "WriteFailed";
  // The protocol's own failure words go in the detail, apart from the translated text.
  session.ShowWithDetail(kKey, session.Protocol().LastFailure());
  return {OperationOutcome::kWriteFailed, kKey, session.Text(kKey)};
}

}  // namespace

// No mouse is checked before wrong storage. Other states, such as an unidentified mouse, pass
// here; LoadProfile checks the layout itself.
std::optional<OperationResult> RefuseWholeImage(Session& session) {
  if (!session.IsConnected()) return NoMouse(session);
  if (session.State() == ConnectionState::kWrongStorage) {
    constexpr const char* kKey = "Str102";
    session.Show(kKey);
    return OperationResult{OperationOutcome::kRefused, kKey, session.Text(kKey)};
  }
  return std::nullopt;
}

OperationResult SaveProfile(Session& session, const std::filesystem::path& chosen) {
  if (const auto refusal = RefuseWholeImage(session)) return *refusal;
  // The file holds what the pages show, including what they could not write to the mouse.
  session.Observer().UIToDataBuf(session.DataBuf());
  const model::ProfileSaveResult saved =
      model::SaveProfileFile(chosen, session.DataBuf(), session.Layout(), session.DeviceImage());
  // A missing file name is reported before the general file error, with the path filled into the
  // message's argument.
  if (!saved && saved.noFileName) {
    return Refused(session, "NoFileName",
                   shell::WithArguments(session.Text("NoFileName"), {saved.path.string()}));
  }
  if (!saved) {
    return Refused(session, {}, FileErrorText(session.CurrentLanguage(), saved.failure));
  }
  // A default result means kDone with an empty message.
  return {};
}

OperationResult LoadProfile(Session& session, const std::filesystem::path& path,
                            bool evenIfDamaged) {
  if (const auto refusal = RefuseWholeImage(session)) return *refusal;
  // Without a known layout there is no telling where the macros and identity bytes would go.
  if (!session.Layout()) return {OperationOutcome::kNotIdentified, {}, {}};
  // The hold is taken before anything is loaded, so a busy mouse leaves the device mirror
  // untouched.
  const device::MouseHold hold(session.Protocol().Access());
  if (!hold) return MouseBusy(session);
  const model::ProfileLoadResult loaded =
      model::LoadProfileFile(path, session.Layout(), session.DeviceImage(), evenIfDamaged);
  if (loaded.outcome == model::ProfileLoadOutcome::kUnreadable) {
    return Refused(session, {}, FileErrorText(session.CurrentLanguage(), loaded.failure));
  }
  if (loaded.outcome == model::ProfileLoadOutcome::kDamaged) {
    // Nothing is shown here; the front end decides whether to call again with evenIfDamaged.
    return {OperationOutcome::kDamaged, {}, {}};
  }
  if (!loaded) return Refused(session, "ProfileLoadError", session.Text("ProfileLoadError"));

  // The transfer lasts until return, covering the refresh, the write and WholeImageWritten. The
  // pages show the loaded image before the write, so a failed write leaves them showing what was
  // meant.
  const LongTransfer transfer(session);
  session.RefreshDeviceMacros();
  session.DataBufToUI();
  if (!model::WriteEverything(session.Protocol(), *session.Layout(), session.DeviceImage())) {
    return WriteFailed(session);
  }
  session.WholeImageWritten();
  return {};
}

OperationResult ResetToDefaults(Session& session) {
  if (const auto refusal = RefuseWholeImage(session)) return *refusal;
  const device::MouseHold hold(session.Protocol().Access());
  if (!hold) return MouseBusy(session);
  const LongTransfer transfer(session);
  const model::ResetOutcome outcome = model::DefaultParameter(
      session.Protocol(), session.Link(), session.Layout(), session.DefaultImageBytes(),
      session.DeviceImage(), session.DataBuf(), session.Busy());
  // kDone and kWriteFailed share the refresh, so the pages show the defaults either way. Only
  // kDone marks the image as written.
  switch (outcome) {
    case model::ResetOutcome::kDone:
    case model::ResetOutcome::kWriteFailed:
      session.RefreshDeviceMacros();
      session.DataBufToUI();
      if (outcome == model::ResetOutcome::kWriteFailed) return WriteFailed(session);
      session.WholeImageWritten();
      return {};
    case model::ResetOutcome::kNoMouse:
      return NoMouse(session);
    case model::ResetOutcome::kNotIdentified:
      return {OperationOutcome::kNotIdentified, {}, {}};
    case model::ResetOutcome::kNoDefaultImage:
      break;
  }
  // Only kNoDefaultImage reaches here. The text is fixed English, and nothing is shown to the
  // user.
  return {OperationOutcome::kRefused, {}, "the built-in default image is incomplete"};
}

OperationResult ProgramFirmwarePatch(Session& session, device::FirmwarePatch& patch) {
  // The Update button does nothing, and says nothing, without a mouse or an update file.
  if (!session.IsConnected()) return {OperationOutcome::kNoMouse, {}, {}};
  if (!patch.BinLoaded) return {OperationOutcome::kRefused, {}, "no update file is loaded"};
  const device::MouseHold hold(session.Protocol().Access());
  if (!hold) return MouseBusy(session);
  {
    LongTransfer transfer(session);
    const device::PatchProgramResult programmed = device::ProgramPatch(
        session.Protocol(), session.Link(), session.Layout(), patch, session.Busy());
    // A failed program returns without KeepPollStopped, and no restart follows.
    if (!programmed) return {OperationOutcome::kNotIdentified, {}, {}};  // only Flash/Flash mice
    transfer.KeepPollStopped();
  }
  // The result is kDone whether or not the restart finds the mouse again.
  session.RestartAndReconnect();
  return {};
}

}  // namespace corvid::session
