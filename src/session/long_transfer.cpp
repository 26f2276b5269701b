// SPDX-License-Identifier: MIT
#include "session/long_transfer.h"

namespace corvid::session {

LongTransfer::LongTransfer(Session& session)
    : session_(session), hold_(session.Protocol().Access()) {
  session_.Protocol().ClearLastFailure();
  session_.Observer().SetDevTimerEnabled(false);
  session_.Observer().ShowBusyOverlay();
  session_.Busy().Show();
  session_.Busy().ProcessPendingEvents();
}

// Undoes the constructor in reverse order; the hold member is released only after this body, once
// the busy window is gone.
LongTransfer::~LongTransfer() {
  session_.Busy().Hide();
  session_.Busy().ProcessPendingEvents();
  session_.Observer().HideBusyOverlay();
  if (restartPoll_) session_.Observer().SetDevTimerEnabled(true);
}

}  // namespace corvid::session
