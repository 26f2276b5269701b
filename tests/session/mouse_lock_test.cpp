// SPDX-License-Identifier: MIT
// The turn with the mouse between programs, as every operation takes it: once for the whole
// operation, and when another program keeps the mouse, nothing is sent, nothing changes and the
// user is told once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/mouse_access.h"
#include "macros/device_macro_bindings.h"
#include "performance/dpi.h"
#include "session/device_macro_operations.h"
#include "session/whole_image_operations.h"
#include "support/scratch_folder.h"
#include "support/session_bench.h"

namespace corvid::session {
namespace {

// Another program's lock, busy or free at the test's word.
class OtherProgram final : public device::MouseLock {
 public:
  common::LockStatus TryLock() override {
    ++tries;
    return busy ? common::LockStatus::kBusy : common::LockStatus::kHeld;
  }
  void Unlock() override { ++unlocks; }

  bool busy = false;
  int tries = 0;
  int unlocks = 0;
};

class MouseLockTest : public ::testing::Test, public testing_support::SessionBench {
 protected:
  MouseLockTest() {
    session->Protocol().Access().SetLock(&other);
    session->Protocol().Access().SetPatience(std::chrono::milliseconds(0));
  }

  OtherProgram other;
  testing_support::ScratchFolder scratch;
};

TEST_F(MouseLockTest, AnOperationTakesTheMouseOnceOrSendsNothingAndSaysSoOnce) {
  Connect();
  ASSERT_TRUE(SaveProfile(*session, scratch.Path() / "mine"));
  performance::DpiPageState dpi;
  performance::FillDpiPage(session->DataBuf(), dpi);
  const auto slot = macros::PCMacroSlot{macros::NameToMacroNameField("Fire").value(), {0xA1, 0x21}};
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"a DPI step (three writes)", [&] { performance::SetDpiLevelStep(*session, dpi, 3, 7); }},
      {"a profile load", [&] { LoadProfile(*session, scratch.Path() / "mine.bin"); }},
      {"a reset", [&] { ResetToDefaults(*session); }},
      {"a macro added to the mouse",
       [&] {
         AddMacroToMouse(*session, session->Macros(), slot,
                         macros::ButtonPageFromImage(session->DataBuf(), {}));
       }},
      {"a search for the mouse", [&] { session->ReFindDev(); }},
  };
  for (const auto& [what, operation] : operations) {
    SCOPED_TRACE(what);
    other.busy = true;
    const model::DeviceImage before = session->DeviceImage();
    const int macros = session->Macros().MacroCount();
    StartRecord();
    operation();
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(observer.messages, std::vector<std::string>{std::string(device::kMouseBusyKey)});
    EXPECT_EQ(session->DeviceImage().sections.ToBytes(), before.sections.ToBytes());
    EXPECT_EQ(session->Macros().MacroCount(), macros);
    EXPECT_EQ(session->State(), ConnectionState::kConnected);

    other = {};
    StartRecord();
    operation();
    EXPECT_FALSE(Reports().empty());
    EXPECT_EQ(other.tries, 1);
    EXPECT_EQ(other.unlocks, 1);
  }
}

// The poll does not interrupt another program, nor tell the user: it looks again at its next tick.
TEST_F(MouseLockTest, ThePollWaitsForItsTurnSilently) {
  Plug();
  other.busy = true;
  session->DevTimerTimer();
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(observer.messages.empty());
  EXPECT_EQ(session->State(), ConnectionState::kNoMouse);

  other.busy = false;
  session->DevTimerTimer();
  EXPECT_EQ(session->State(), ConnectionState::kConnected);
  EXPECT_EQ(other.unlocks, 1);
}

// A message that waits for the user lets the mouse go; the operation goes on only when it has the
// mouse again.
TEST_F(MouseLockTest, AMessageOnShowLetsTheMouseGo) {
  device::MouseAccess& access = session->Protocol().Access();
  {
    const device::MouseHold hold(access);
    {
      const device::MousePause pause(access);
      EXPECT_EQ(other.unlocks, 1);
      other.busy = true;  // another program takes it meanwhile
    }
    EXPECT_EQ(other.tries, 2);
    EXPECT_FALSE(access.Enter());  // the rest of the operation sends nothing
    access.Leave();
  }
  EXPECT_EQ(other.unlocks, 1);
  EXPECT_TRUE(observer.messages.empty());
}

}  // namespace
}  // namespace corvid::session
