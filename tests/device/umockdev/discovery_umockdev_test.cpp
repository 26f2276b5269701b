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

namespace corvid::device {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::EmulatedHidraw;
using testing_support::EmulatedNode;

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// A boot mouse without report IDs, alone on its interface: three buttons, X and Y.
const Bytes kBootPointer = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
                            0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,
                            0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05,
                            0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81,
                            0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0};
// The pointer as report 1 of a node it shares: five buttons, 16-bit X and Y, wheel.
const Bytes kPointer = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1,
                        0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01,
                        0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81,
                        0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01, 0x80, 0x26,
                        0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02, 0x81, 0x06, 0x09, 0x38, 0x15,
                        0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0xC0, 0xC0};
// A keyboard as report 1 (for the mouse's keys that send key strokes): modifiers and six keys.
const Bytes kKeyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x05, 0x07,
                         0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01,
                         0x95, 0x08, 0x81, 0x02, 0x95, 0x06, 0x75, 0x08, 0x26, 0xFF,
                         0x00, 0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00, 0xC0};
// Consumer control (report 2) and system control (report 3), input only.
const Bytes kConsumer = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x15,
                         0x00, 0x26, 0x3C, 0x02, 0x19, 0x00, 0x2A, 0x3C, 0x02,
                         0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
const Bytes kSystem = {0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x03, 0x19,
                       0x81, 0x29, 0x83, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01,
                       0x95, 0x03, 0x81, 0x02, 0x95, 0x05, 0x81, 0x01, 0xC0};
// The mouse's command collection, 0xFF00/1: feature reports 0x40 and 0x41 of seven bytes.
const Bytes kCommands = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x40, 0x15,
                         0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x07, 0x09, 0x01,
                         0xB1, 0x02, 0x85, 0x41, 0x09, 0x02, 0xB1, 0x02, 0xC0};
// The same collection with its usage written before its page, and with a four-byte usage.
const Bytes kCommandsUsageFirst = {0x09, 0x01, 0x06, 0x00, 0xFF, 0xA1, 0x01, 0x85, 0x40, 0x75,
                                   0x08, 0x95, 0x07, 0xB1, 0x02, 0x85, 0x41, 0xB1, 0x02, 0xC0};
const Bytes kCommandsFourByteUsage = {0x0B, 0x01, 0x00, 0x00, 0xFF, 0xA1, 0x01, 0x85, 0x40, 0x75,
                                      0x08, 0x95, 0x07, 0xB1, 0x02, 0x85, 0x41, 0xB1, 0x02, 0xC0};
// A second 0xFF00/1 collection: lighting and firmware data in one 64-byte feature report.
const Bytes kLighting = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x50, 0x15, 0x00, 0x26,
                         0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x03, 0xB1, 0x02, 0xC0};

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
        DiscoveryCase{"OnAnInterfaceOfItsOwn", {{kBootPointer, false}, {kCommands, true}}, 1},
        DiscoveryCase{"BesidePointerConsumerAndSystem",
                      {{Join({kPointer, kConsumer, kSystem, kCommands}), true}},
                      0},
        DiscoveryCase{"BesideA64ByteCollectionOfTheSameUsage",
                      {{Join({kPointer, kCommands, kLighting}), true}},
                      0},
        DiscoveryCase{"WithItsUsageBeforeItsPage",
                      {{kBootPointer, false}, {Join({kKeyboard, kCommandsUsageFirst}), true}},
                      1},
        DiscoveryCase{"WithAFourByteUsage",
                      {{kBootPointer, false}, {Join({kKeyboard, kCommandsFourByteUsage}), true}},
                      1}),
    [](const ::testing::TestParamInfo<DiscoveryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace corvid::device
