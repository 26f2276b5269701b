// SPDX-License-Identifier: MIT
// The Linux HID backend against an emulated hidraw node that the stand-in mouse answers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/clock.h"
#include "device/discovery.h"
#include "device/hid_linux.h"
#include "device/umockdev/emulated_hidraw.h"
#include "session/session.h"
#include "shell/resources.h"
#include "sim/stand_in_mouse.h"
#include "support/hid_descriptors.h"
#include "support/recording_busy_window.h"
#include "support/recording_observer.h"

namespace corvid::device {
namespace {

using namespace std::chrono_literals;
using testing_support::EmulatedHidraw;

const std::string kNode = EmulatedHidraw::NodePath(0);

class LinuxHidBusUnderUmockdev : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload == nullptr || std::strstr(preload, "umockdev") == nullptr) {
      GTEST_SKIP() << "needs the umockdev preload library: run under umockdev-wrapper";
    }
    const auto image = *shell::ResourceBytes("Corvid88Data");
    mouse.SetBank(0, image.subspan(0, 104));
    mouse.SetBank(1, image.subspan(104, 145));
    emulated = std::make_unique<EmulatedHidraw>(
        mouse, std::vector{testing_support::EmulatedNode{testing_support::kMouseAndVendor, true}});
    ASSERT_EQ(emulated->SetupError(), "");
  }

  FakeClock clock;
  sim::StandInMouse mouse{{}, clock};
  std::unique_ptr<EmulatedHidraw> emulated;
};

// hidapi lists the node once per collection; the bus lists it once, with both collections.
TEST_F(LinuxHidBusUnderUmockdev, ListsTheNodeOnceWithTheFeatureLengthOfEachCollection) {
  LinuxHidBus bus;
  const std::vector<HidInterfaceInfo> interfaces = bus.ListInterfaces();
  ASSERT_EQ(interfaces.size(), 1U);
  EXPECT_EQ(interfaces[0].path, kNode);
  EXPECT_EQ(interfaces[0].vendorId, mouse.Config().vendorId);
  EXPECT_EQ(interfaces[0].productId, mouse.Config().productId);
  EXPECT_EQ(interfaces[0].featureReportLengths, (std::vector<int>{0, 8}));
}

// The poll finds the mouse, probes it, identifies it and reads it in full; a page's write reaches
// the mouse's memory.
TEST_F(LinuxHidBusUnderUmockdev, ASessionFindsReadsAndWritesTheMouse) {
  mouse.Bank(0)[38] = 0x21;
  LinuxHidBus bus;
  std::ostringstream log;
  testing_support::RecordingBusyWindow busy{log};
  testing_support::RecordingObserver observer;
  session::Session session{bus, clock, busy, observer, session::BuiltInSetup()};
  session.InitNoDevice();
  session.DevTimerTimer();
  ASSERT_EQ(session.State(), session::ConnectionState::kConnected) << observer.lastMessage.text;
  EXPECT_EQ(session.Link().CommandHandle, session.Link().DataHandle);
  EXPECT_EQ(session.DataBuf().Parameter().DpiLevelByte(), 0x21);
  EXPECT_TRUE(std::ranges::equal(session.DeviceImage().sections.profile.Data(), mouse.Bank(1)));

  ASSERT_TRUE(session.Protocol().WriteParameterBytes(52, 0x12, 0x34, 0, 2));
  EXPECT_EQ(mouse.Bank(0)[52], 0x12);
  EXPECT_EQ(mouse.Bank(0)[53], 0x34);
}

// A node that does not answer a read-back must not hold the tool: the call fails after the
// time-out and says why, the handle refuses reports while the call is still blocked, and takes them
// again once the node has answered.
TEST_F(LinuxHidBusUnderUmockdev, AReportTheNodeDoesNotAnswerTimesOut) {
  LinuxHidBus bus("/sys", 200ms);
  const OpenResult opened = bus.Open(kNode);
  ASSERT_EQ(opened.status, OpenStatus::kOpened);
  const HidHandle handle = opened.handle;

  emulated->HoldReadBacks();
  FeatureReport report{0x41};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(bus.GetFeatureReport(handle, report));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(bus.LastError(handle), "the device did not answer within 200 ms");
  EXPECT_EQ(emulated->WaitForHeldReport(10s), 1);  // still blocked in the "kernel"

  const FeatureReport command{0x40, 0x0D};
  EXPECT_FALSE(bus.SendFeatureReport(handle, command));
  EXPECT_EQ(bus.LastError(handle), "the device has not answered an earlier report yet");

  emulated->ReleaseHeldReport();
  bool answered = false;
  for (int attempt = 0; attempt < 500 && !answered; ++attempt) {
    answered = bus.SendFeatureReport(handle, command);
    if (!answered) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(answered);
  FeatureReport readBack{0x41};
  EXPECT_TRUE(bus.GetFeatureReport(handle, readBack));
  EXPECT_EQ(readBack[0], 0x41);
}

// How many files the process has open on the node (umockdev backs it with a pseudo-terminal).
int OpenFilesOfNode() {
  struct stat node {};
  if (::stat(kNode.c_str(), &node) != 0) return -1;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat file {};
    if (::stat(entry.path().c_str(), &file) == 0 && file.st_dev == node.st_dev &&
        file.st_ino == node.st_ino) {
      ++count;
    }
  }
  return count;
}

TEST_F(LinuxHidBusUnderUmockdev, AHandleClosedWhileItsReportIsBlockedIsClosedLater) {
  auto bus = std::make_unique<LinuxHidBus>("/sys", 100ms);
  const OpenResult opened = bus->Open(kNode);
  ASSERT_EQ(opened.status, OpenStatus::kOpened);
  ASSERT_EQ(OpenFilesOfNode(), 1);
  emulated->HoldReadBacks();
  FeatureReport report{0x41};
  EXPECT_FALSE(bus->GetFeatureReport(opened.handle, report));
  bus->Close(opened.handle);
  EXPECT_EQ(bus->LastError(opened.handle), "the device is not open");
  bus.reset();
  // The blocked call returns into a bus that is gone; its thread closes the node.
  emulated->ReleaseHeldReport();
  for (int wait = 0; wait < 500 && OpenFilesOfNode() != 0; ++wait) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(OpenFilesOfNode(), 0);
}

}  // namespace
}  // namespace corvid::device
