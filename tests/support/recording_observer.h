// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/session_observer.h"

namespace corvid::testing_support {

// Remembers what the session asked to show.
class RecordingObserver final : public session::SessionObserver {
 public:
  // Keeps the keys in order and also the whole last message, whose text SessionBench::Connect
  // prints when a connection fails.
  void ShowMessage(const session::Message& message) override {
    messages.push_back(message.key);
    lastMessage = message;
  }
  void RefreshPages() override { ++pageRefreshes; }
  void UIToDataBuf(model::DataBuf&) override { ++pageStateTakings; }
  void ResetPagesForNoDevice() override { ++noDeviceResets; }
  void ShowErrorPage() override { ++errorPages; }
  void RestorePagesAfterRead(bool available) override { updatePageAvailable = available; }
  // Stored twice: macroBindingOffered holds the current value, while the optional tells whether
  // any call came since construction or Clear.
  void SetMacroBindingOffered(bool offered) override {
    macroBindingOffered = offered;
    macroBindingOfferedChanged = offered;
  }
  void ShowBusyOverlay() override { overlayShown = true; }
  void HideBusyOverlay() override { overlayShown = false; }
  void SetDevTimerEnabled(bool enabled) override { devTimerEnabled = enabled; }
  void ConnectionChanged(session::ConnectionState state) override { states.push_back(state); }
  void LanguageChanged() override { ++languageChanges; }
  void ProductChanged() override { ++productChanges; }

  // Assigning a fresh object resets every counter, list and flag to its initial value, which
  // SessionBench::StartRecord relies on before each record.
  void Clear() { *this = RecordingObserver(); }

  std::vector<std::string> messages;  // language keys, in order
  session::Message lastMessage;
  int pageRefreshes = 0;
  int productChanges = 0;
  int pageStateTakings = 0;
  int noDeviceResets = 0;
  int errorPages = 0;
  bool updatePageAvailable = false;
  // Starts true, like devTimerEnabled, so only a call passing false changes what a test reads.
  bool macroBindingOffered = true;
  std::optional<bool> macroBindingOfferedChanged;  // what the last connection said, if anything
  bool overlayShown = false;
  bool devTimerEnabled = true;
  std::vector<session::ConnectionState> states;  // every change, in order
  int languageChanges = 0;
};

}  // namespace corvid::testing_support
