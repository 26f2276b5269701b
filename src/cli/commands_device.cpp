// SPDX-License-Identifier: MIT
// devices, info, show, save-profile, load-profile, reset, patch.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/command_context.h"
#include "device/discovery.h"
#include "device/patch.h"
#include "session/file_messages.h"
#include "session/whole_image_operations.h"

namespace corvid::cli {

std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  // %0*X pads with zeros to `digits`: Hex(0x1A, 4) gives "001A". A wider value keeps all its
  // digits, and the 16 characters hold the eight digits of any 32-bit value.
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::optional<int> ParseNumber(std::string_view text, int low, int high) {
  int value = 0;
  // from_chars takes no leading space or plus sign and reports overflow as an error, so "", " 5",
  // "+5" and numbers beyond int all give nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number, and both bounds are inclusive: with 1 and 12, "12" gives 12
  // while "12x" and "13" give nothing.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

int UsageError(std::string_view message) {
  // Both kinds of error go to standard error under the tool's name, apart from context.out.
  std::cerr << "corvid88ctl: " << message << "\n";
  return kExitUsage;
}

int Failure(std::string_view message) {
  std::cerr << "corvid88ctl: " << message << "\n";
  return kExitFailed;
}

int RequireMouse(CommandContext& context, MouseNeed need) {
  session::Session& session = context.session;
  // The mouse is looked for again first, so the state checked below is the current one.
  session.ReFindDev();
  switch (session.State()) {
    case session::ConnectionState::kConnected:
      return kExitOk;
    case session::ConnectionState::kIdentityRefused:
    case session::ConnectionState::kReadFailed:
      // A refused identity and a broken-off read both pass for a command that can repair them.
      if (need == MouseNeed::kRepairable) return kExitOk;
      // A read the mouse broke off is a failure of its own, not a refused mouse.
      if (session.State() == session::ConnectionState::kReadFailed) return kExitFailed;
      return kExitNoMouse;
    case session::ConnectionState::kOpenedUnidentified:
      std::cerr << "The mouse does not say which controller it is built on, or it is built on one "
                   "this tool does not serve.\n";
      return kExitNoMouse;
    case session::ConnectionState::kNoMouse:
    case session::ConnectionState::kWrongStorage:
      break;  // the reason has been shown as the window shows it
  }
  // kNoMouse, kWrongStorage and any value outside the enumerators end here as kExitNoMouse.
  return kExitNoMouse;
}

namespace {

const char* LayoutName(device::MemoryLayout layout) {
  switch (layout) {
    case device::MemoryLayout::LayoutI2C:
      return "LayoutI2C";
    case device::MemoryLayout::LayoutFlashI2C:
      return "LayoutFlashI2C";
    case device::MemoryLayout::LayoutFlashFlash:
      return "LayoutFlashFlash";
  }
  return "";
}

std::string KindText(device::StorageKind kind) {
  const std::string_view text = device::StorageKindText(kind);
  // In the text output an empty kind is shown as "-"; RunInfo's JSON takes the kind text as it is.
  return text.empty() ? "-" : std::string(text);
}

}  // namespace

int RunDevices(CommandContext& context) {
  // An interface is marked as the mouse when it matches any USB ID pair in the session's table;
  // mouseFound records whether any interface did.
  const std::vector<device::VidPid>& mouseIds = context.session.IdTable().entries;
  nlohmann::json list = nlohmann::json::array();
  bool mouseFound = false;
  const std::vector<device::HidInterfaceInfo> interfaces = context.env.Bus().ListInterfaces();
  for (const device::HidInterfaceInfo& info : interfaces) {
    const bool isMouse = std::ranges::any_of(mouseIds, [&info](const device::VidPid& ids) {
      return device::IsMouseInterface(info, ids.vendorId, ids.productId);
    });
    mouseFound = mouseFound || isMouse;
    if (context.Json()) {
      // In JSON the IDs are four-digit hex strings and the report lengths stay a list.
      list.push_back({{"path", info.path},
                      {"vendorId", Hex(info.vendorId, 4)},
                      {"productId", Hex(info.productId, 4)},
                      {"featureReportLengths", info.featureReportLengths},
                      {"mouse", isMouse}});
    } else {
      // One length per collection the path reaches (several on a Linux node).
      std::string lengths;
      for (const int length : info.featureReportLengths) {
        lengths += (lengths.empty() ? "" : ", ") + std::to_string(length);
      }
      context.out << (isMouse ? "* " : "  ") << info.path << "  " << Hex(info.vendorId, 4) << ":"
                  << Hex(info.productId, 4) << "  feature reports "
                  << (lengths.empty() ? "unknown" : lengths + " bytes") << "\n";
    }
  }
  // The JSON list is written even when it is empty; the text explains either an empty bus or one
  // with no served mouse, and then lists the served IDs.
  if (context.Json()) {
    context.json["interfaces"] = list;
  } else if (interfaces.empty()) {
    context.out << "No HID interfaces found.\n";
  } else if (!mouseFound) {
    std::string ids;
    for (const device::VidPid& entry : mouseIds) {
      ids += (ids.empty() ? "" : ", ") + Hex(entry.vendorId, 4) + ":" + Hex(entry.productId, 4);
    }
    context.out << "None of them is a mouse this tool serves (USB IDs " << ids
                << "; 'corvid88ctl products' lists them).\n";
  }
  // Listing succeeds whether or not a mouse was found.
  return kExitOk;
}

int RunInfo(CommandContext& context) {
  session::Session& session = context.session;
  session.ReFindDev();
  // The layout is known only once the controller has been identified.
  const bool identified = session.Layout().has_value();
  const auto identity = session.DeviceImage().IdentityBytes;
  // accepted holds for a connected mouse and for one whose read broke off; identityRead also
  // covers a refused one. These are the states in which the two identity bytes were read.
  const bool accepted = session.State() == session::ConnectionState::kConnected ||
                        session.State() == session::ConnectionState::kReadFailed;
  const bool identityRead =
      accepted || session.State() == session::ConnectionState::kIdentityRefused;
  const model::Product* product = session.ConnectedProduct();
  if (context.Json()) {
    context.json["state"] = session::ConnectionStateText(session.State());
    context.json["product"] =
        product ? nlohmann::json{{"name", product->name}, {"displayName", product->displayName}}
                : nlohmann::json(nullptr);
    context.json["controllerKind"] = device::StorageKindText(session.ControllerKind());
    context.json["macroStorageKind"] = device::StorageKindText(session.MacroStorageKind());
    context.json["memoryLayout"] = identified ? LayoutName(*session.Layout()) : "";
    context.json["deviceType"] =
        session.DeviceType() ? nlohmann::json(int{*session.DeviceType()}) : nlohmann::json(nullptr);
    context.json["macroBindingOffered"] = session.MacroBindingOffered();
    context.json["identityBytes"] =
        identityRead ? nlohmann::json(Hex(identity[0], 2) + " " + Hex(identity[1], 2)) : nullptr;
    context.json["identityAccepted"] = accepted;
    context.json["inaccessiblePaths"] = session.InaccessiblePaths();
  } else {
    context.out << "state:              " << session::ConnectionStateText(session.State()) << "\n";
    if (product) {
      context.out << "product:            " << product->name << " (" << product->displayName
                  << ")\n";
    }
    // The text output shows the details only for a connected mouse, while the JSON always carries
    // every field.
    if (session.IsConnected()) {
      context.out << "controller kind:    " << KindText(session.ControllerKind()) << "\n"
                  << "macro storage kind: " << KindText(session.MacroStorageKind()) << "\n"
                  << "memory layout:      " << (identified ? LayoutName(*session.Layout()) : "-")
                  << "\n";
      if (session.DeviceType()) {
        context.out << "device type:        " << int{*session.DeviceType()} << "\n";
      }
      context.out << "macro binding:      "
                  << (session.MacroBindingOffered() ? "offered" : "not offered") << "\n";
      if (identityRead) {
        context.out << "identity bytes:     " << Hex(identity[0], 2) << " " << Hex(identity[1], 2)
                    << (accepted ? " (accepted)" : " (refused)") << "\n";
      }
    }
  }
  // A broken-off read fails and a connected mouse succeeds; every other state exits as no mouse.
  if (session.State() == session::ConnectionState::kReadFailed) return kExitFailed;
  return accepted ? kExitOk : kExitNoMouse;
}

namespace {

int OperationExit(const session::OperationResult& result) {
  // Refused, damaged and failed writes all map to kExitFailed, and a missing or unidentified mouse
  // to kExitNoMouse.
  switch (result.outcome) {
    case session::OperationOutcome::kDone:
      return kExitOk;
    case session::OperationOutcome::kNoMouse:
    case session::OperationOutcome::kNotIdentified:
      return kExitNoMouse;
    case session::OperationOutcome::kRefused:
    case session::OperationOutcome::kDamaged:
    case session::OperationOutcome::kWriteFailed:
      return kExitFailed;  // the message has been shown
  }
  // Reached only for a value outside the enumerators.
  return kExitFailed;
}

}  // namespace

// Reset and a profile load are how a wrong identity is put right, so they, and saving what the
// pages show, work on a mouse whose identity was refused.
int RunSaveProfile(CommandContext& context) {
  // The repairable need lets a profile be saved from a mouse whose identity was refused.
  if (const int status = RequireMouse(context, MouseNeed::kRepairable); status != kExitOk) {
    return status;
  }
  // A broken-off read leaves nothing trustworthy to save.
  if (context.session.State() == session::ConnectionState::kReadFailed) return kExitFailed;
  return OperationExit(session::SaveProfile(context.session, context.Argument(0)));
}

int RunLoadProfile(CommandContext& context) {
  if (const int status = RequireMouse(context, MouseNeed::kRepairable); status != kExitOk) {
    return status;
  }
  // --force writes a profile whose checksums fail all the same.
  const session::OperationResult loaded =
      session::LoadProfile(context.session, context.Argument(0), context.Flag("--force"));
  // A damaged outcome is reported with the refusal text in the session's language and fails.
  if (loaded.outcome == session::OperationOutcome::kDamaged) {
    return Failure(context.session.Text("ProfileDamagedRefused"));
  }
  return OperationExit(loaded);
}

int RunReset(CommandContext& context) {
  if (const int status = RequireMouse(context, MouseNeed::kRepairable); status != kExitOk) {
    return status;
  }
  return OperationExit(session::ResetToDefaults(context.session));
}

int RunPatch(CommandContext& context) {
  // Unlike save, load and reset, a patch needs the mouse read in full.
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  session::Session& session = context.session;
  device::FirmwarePatch patch;
  const device::PatchLoadResult loaded = device::LoadPatchBin(context.Argument(0), patch);
  // A failed load carries either a message key, which the session shows, or a file failure, which
  // is turned into text in the session's current language.
  if (!loaded) {
    if (!loaded.messageKey.empty()) {
      session.Show(loaded.messageKey);
      return kExitFailed;
    }
    return Failure(session::FileErrorText(session.CurrentLanguage(), loaded.failure));
  }
  const session::OperationResult programmed = session::ProgramFirmwarePatch(session, patch);
  // kNotIdentified stands here for a mouse that takes no update, so it fails with that reason
  // instead of exiting as no mouse.
  if (programmed.outcome == session::OperationOutcome::kNotIdentified) {
    return Failure("only a mouse with Flash controller and Flash macro memory takes an update");
  }
  return OperationExit(programmed);
}

}  // namespace corvid::cli
