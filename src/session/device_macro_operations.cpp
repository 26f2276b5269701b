// SPDX-License-Identifier: MIT
#include "session/device_macro_operations.h"

#include "common/file_io.h"
#include "model/data_buf.h"
#include "model/image_transfer.h"
#include "session/file_messages.h"
#include "session/long_transfer.h"
#include "session/macro_result_text.h"
#include "shell/language_file.h"

namespace corvid::session {

using macros::MacroBinding;
using macros::WithBinExtension;

MacroMemoryWrite SaveDeviceMacros(Session& session, DeviceMacros& macros,
                                  const ButtonPageView& page) {
  // The transfer scope holds the mouse, stops the poll and shows the busy window until this
  // function returns, on the early kNotSent path as well.
  const LongTransfer transfer(session);
  RefreshMacroAddr(page, macros, session.DataBuf());
  model::CommitProfileSection(session.DataBuf(), session.DeviceImage());
  if (macros.IsFlash()) macros.UIToMacroName();
  // The re-pointed buttons, the sealed profile section and the Flash name table are already in the
  // mirror by now, so kNotSent still leaves the change in the device image for a later write.
  if (!session.CanWrite() || !macros.Layout().has_value()) return MacroMemoryWrite::kNotSent;
  if (model::WriteMacros(session.Protocol(), *macros.Layout(), session.DeviceImage())) {
    return MacroMemoryWrite::kWritten;
  }
  // The detail is the protocol's last failure, which the transfer scope cleared at its start, so
  // it belongs to this write alone.
  session.ShowWithDetail("MacroMemoryWriteFailed", session.Protocol().LastFailure());
  return MacroMemoryWrite::kWriteFailed;
}

DeviceMacroResult AddMacroToMouse(session::Session& session, DeviceMacros& macros,
                                  const PCMacroSlot& macro, const ButtonPageView& page) {
  DeviceMacroResult result;
  // Nothing changes while another program talks to the mouse (it has been told).
  const device::MouseHold hold(session.Protocol().Access());
  // A refused hold reports kWriteFailed before the device macros or the mirror are touched.
  if (!hold) {
    result.written = MacroMemoryWrite::kWriteFailed;
    return result;
  }
  result.change = macros.AddMacro(macro.name, macro.body);
  // A seam overflow is shown as its own message key's text, a blank line, then the seam
  // explanation; any other message key is shown as it is.
  if (result.change.status == macros::DeviceMacroStatus::kSeamOverflow) {
    // "Macro bin length out of range" alone would not tell why a macro that fits is refused.
    const std::string& key = result.change.messageKey;
    session.Observer().ShowMessage(
        {key, session.Text(key) + "\n\n" + session.Text(macro_text::kSeamOverflow), false});
  } else if (!result.change.messageKey.empty()) {
    session.Show(result.change.messageKey);
  }
  // A refused add returns before anything is written, so `written` stays kNotSent.
  if (!result.ok()) return result;
  result.written = SaveDeviceMacros(session, macros, page);
  return result;
}

DeviceMacroResult DeleteDeviceMacro(session::Session& session, DeviceMacros& macros, int index,
                                    const ButtonPageView& page) {
  DeviceMacroResult result;
  const device::MouseHold hold(session.Protocol().Access());
  if (!hold) {
    result.written = MacroMemoryWrite::kWriteFailed;
    return result;
  }
  // The bindings are read before the delete so that RefreshKeysParameters can compare the buttons
  // against the macro indices as they were.
  const std::vector<MacroBinding> bindings = InitKeysParameters(session.DataBuf(), macros);
  result.change = macros.DeleteMacro(index);
  if (!result.change.messageKey.empty()) session.Show(result.change.messageKey);
  if (result.change.status == macros::DeviceMacroStatus::kWouldNotReadBack) {
    // This remark is shown in addition to any message key the delete carried.
    session.Show("MacroNotDeletableAlone");
  }
  if (!result.ok()) return result;

  result.rebound = RefreshKeysParameters(bindings, index, macros, session.DataBuf());
  // When writes are allowed, each rebound slot goes to the mouse at once as a four-byte profile
  // write, its offset taken from layer and slot and narrowed to one byte; the full save follows
  // either way.
  if (session.CanWrite()) {
    for (const ReboundKey& key : result.rebound) {
      const auto offset = static_cast<std::uint8_t>(model::KeySlotOffset(key.layer, key.slot));
      session.Protocol().WriteProfileBytes(offset, key.code[0], key.code[1], key.code[2],
                                           key.code[3]);
    }
  }
  result.written = SaveDeviceMacros(session, macros, page);
  return result;
}

DeviceMacroExport ExportDeviceMacros(const DeviceMacros& macros,
                                     const std::filesystem::path& chosen, int language) {
  DeviceMacroExport result;
  // The extension is applied first, so `file` names the target even when nothing is written.
  result.file = WithBinExtension(chosen);
  const std::vector<std::uint8_t> bytes = macros.ExportBytes();
  // No bytes means the macro memory is unknown: no file is written and `ok` stays false.
  if (bytes.empty()) {
    result.message = shell::LanguageText(language, macro_text::kMemoryUnknown);
    return result;
  }
  // Only a failed atomic write fills `message`, in the given language.
  const common::FileResult written = common::WriteFileAtomically(result.file, bytes);
  result.ok = written.ok;
  if (!written.ok) result.message = FileErrorText(language, written.failure);
  return result;
}

}  // namespace corvid::session
