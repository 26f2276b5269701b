// SPDX-License-Identifier: MIT
// Finding the mouse among emulated hidraw nodes shaped the ways real mice put their command
// collection: alone on an interface of its own, or on one node with the pointer and other
// collections, written in the ways descriptors write it. Each case finds the mouse on the right
// node and opens and probes every node at most once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/discovery.h"
#include "device/hid_linux.h"
#include "device/umockdev/emulated_hidraw.h"
#include "sim/stand_in_mouse.h"
#include "support/hid_descriptors.h"

namespace corvid::device {
namespace {

using namespace testing_support;  // the descriptors

// Counts, per path, the opens and the feature reports that pass to the real bus.
class CountingBus final : public HidBus {
 public:
  explicit CountingBus(HidBus& inner) : inner_(inner) {}

  std::map<std::string, int> opens;
  std::map<std::string, int> reports;
  std::map<HidHandle, std::string> pathOf;

  std::vector<HidInterfaceInfo> ListInterfaces() override { return inner_.ListInterfaces(); }
  OpenResult Open(const std::string& path) override {
    ++opens[path];
    const OpenResult opened = inner_.Open(path);
    if (opened.status == OpenStatus::kOpened) pathOf[opened.handle] = path;
    return opened;
  }
  bool SendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override {
    ++reports[pathOf[handle]];
    return inner_.SendFeatureReport(handle, report);
  }
  bool GetFeatureReport(HidHandle handle, std::span<std::uint8_t> report) override {
    ++reports[pathOf[handle]];
    return inner_.GetFeatureReport(handle, report);
  }
  void Close(HidHandle handle) override { inner_.Close(handle); }
  std::string LastError(HidHandle handle) override { return inner_.LastError(handle); }

 private:
  HidBus& inner_;
};

struct DiscoveryCase {
  const char* name;
  std::vector<EmulatedNode> nodes;
  std::size_t mouseNode;  // the node the command collection is on
};

class DiscoveryUnderUmockdev : public ::testing::TestWithParam<DiscoveryCase> {
 protected:
  void SetUp() override {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload == nullptr || std::strstr(preload, "umockdev") == nullptr) {
      GTEST_SKIP() << "needs the umockdev preload library: run under umockdev-wrapper";
    }
    emulated = std::make_unique<EmulatedHidraw>(mouse, GetParam().nodes);
    ASSERT_EQ(emulated->SetupError(), "");
  }

  FakeClock clock;
  sim::StandInMouse mouse{{}, clock};
  std::unique_ptr<EmulatedHidraw> emulated;
};

TEST_P(DiscoveryUnderUmockdev, FindsTheMouseOpeningAndProbingEachNodeOnce) {
  const DiscoveryCase& c = GetParam();
  LinuxHidBus linuxBus;
  CountingBus bus(linuxBus);
  // Counting opens every node once: the poll sees one interface per node.
  EXPECT_EQ(CountHidInterfaces(bus), static_cast<int>(c.nodes.size()));
  for (const auto& [path, opens] : bus.opens) EXPECT_EQ(opens, 1) << path;
  bus.opens.clear();

  DeviceLink link;
  const OpenMouseResult result =
      OpenMouse(bus, link, mouse.Config().vendorId, mouse.Config().productId);

  EXPECT_TRUE(result.matched);
  EXPECT_TRUE(result.inaccessiblePaths.empty());
  ASSERT_TRUE(link.IsConnected());
  EXPECT_EQ(link.CommandHandle, link.DataHandle);
  EXPECT_EQ(bus.pathOf[link.CommandHandle], EmulatedHidraw::NodePath(c.mouseNode));
  EXPECT_EQ(link.FeatureReportLength, kMouseFeatureReportLength);
  for (std::size_t i = 0; i < c.nodes.size(); ++i) {
    const std::string path = EmulatedHidraw::NodePath(i);
    SCOPED_TRACE(path);
    // The mouse's node is opened once and gets the command probe and the read-back probe; no
    // other node is opened more than once or probed.
    if (i == c.mouseNode) {
      EXPECT_EQ(bus.opens[path], 1);
      EXPECT_EQ(bus.reports[path], 2);
    } else {
      EXPECT_LE(bus.opens[path], 1);
      EXPECT_EQ(bus.reports[path], 0);
    }
  }
  EmptyDeviceLink(bus, link);
}

INSTANTIATE_TEST_SUITE_P(
    CommandCollectionShapes, DiscoveryUnderUmockdev,
    ::testing::Values(
        DiscoveryCase{"OnAnInterfaceOfItsOwn", {{kBootMouse, false}, {kCommands, true}}, 1},
        DiscoveryCase{
            "BesidePointerConsumerAndSystem",
            {{Join({kPointerReport1, kConsumerReport2, kSystemReport3, kCommands}), true}},
            0},
        DiscoveryCase{"BesideA64ByteCollectionOfTheSameUsage",
                      {{Join({kPointerReport1, kCommands, kLighting}), true}},
                      0},
        DiscoveryCase{"WithItsUsageBeforeItsPage",
                      {{kBootMouse, false}, {Join({kKeyboardReport1, kCommandsUsageFirst}), true}},
                      1},
        DiscoveryCase{
            "WithAFourByteUsage",
            {{kBootMouse, false}, {Join({kKeyboardReport1, kCommandsFourByteUsage}), true}},
            1}),
    [](const ::testing::TestParamInfo<DiscoveryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace corvid::device
