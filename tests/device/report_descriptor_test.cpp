// SPDX-License-Identifier: MIT
#include "device/report_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hid_descriptors.h"

namespace corvid::device {
namespace {

using namespace testing_support;  // the descriptors

// A boot-protocol keyboard with its LED output report.
const Bytes kKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0,
};

// A gaming mouse interface: a mouse collection (report 1) and a vendor collection carrying the
// feature reports 0x40 and 0x41 of seven data bytes each.
const Bytes kMouseWithVendorCollection = {
    // Mouse, report 1: five buttons, 16-bit X/Y, wheel.
    0x05,
    0x01,
    0x09,
    0x02,
    0xA1,
    0x01,
    0x85,
    0x01,
    0x09,
    0x01,
    0xA1,
    0x00,
    0x05,
    0x09,
    0x19,
    0x01,
    0x29,
    0x05,
    0x15,
    0x00,
    0x25,
    0x01,
    0x95,
    0x05,
    0x75,
    0x01,
    0x81,
    0x02,
    0x95,
    0x01,
    0x75,
    0x03,
    0x81,
    0x01,
    0x05,
    0x01,
    0x09,
    0x30,
    0x09,
    0x31,
    0x16,
    0x01,
    0x80,
    0x26,
    0xFF,
    0x7F,
    0x75,
    0x10,
    0x95,
    0x02,
    0x81,
    0x06,
    0x09,
    0x38,
    0x15,
    0x81,
    0x25,
    0x7F,
    0x75,
    0x08,
    0x95,
    0x01,
    0x81,
    0x06,
    0xC0,
    0xC0,
    // Vendor page 0xFF00, usage 1: feature reports 0x40 and 0x41.
    0x06,
    0x00,
    0xFF,
    0x09,
    0x01,
    0xA1,
    0x01,
    0x85,
    0x40,
    0x09,
    0x01,
    0x15,
    0x00,
    0x26,
    0xFF,
    0x00,
    0x75,
    0x08,
    0x95,
    0x07,
    0xB1,
    0x02,
    0x85,
    0x41,
    0x09,
    0x02,
    0x95,
    0x07,
    0xB1,
    0x02,
    0xC0,
};

struct SummaryCase {
  std::string name;
  Bytes descriptor;
  std::vector<TopLevelCollection> collections;
  int largest;
};

TEST(ReportDescriptorTest, ComputesFeatureReportLengthPerCollection) {
  const SummaryCase cases[] = {
      {"boot mouse", kBootMouse, {{0x01, 0x02, 0}}, 0},
      {"keyboard with LED output", kKeyboard, {{0x01, 0x06, 0}}, 0},
      {"mouse with vendor collection",
       kMouseWithVendorCollection,
       {{0x01, 0x02, 0}, {0xFF00, 0x01, 8}},
       8},
      // Without report IDs the OS still puts a report ID byte (0) in front of the data.
      {"no report IDs, eight data bytes",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95,
        0x08, 0xB1, 0x02, 0xC0},
       {{0xFF00, 0x01, 9}},
       9},
      // Report 0x41 is split over a byte field and a 3-bit field: 59 bits round up to 8 bytes;
      // report 0x40 has 7. The longest report counts.
      {"fields add up per report ID, bits round up",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x40, 0x75, 0x08, 0x95, 0x07, 0xB1,
        0x02, 0x85, 0x41, 0x95, 0x07, 0xB1, 0x02, 0x75, 0x01, 0x95, 0x03, 0xB1, 0x03, 0xC0},
       {{0xFF00, 0x01, 9}},
       9},
      // Push keeps report 0x40 and its 7-byte shape across an input field of report 0x41.
      {"pop restores report ID, size and count",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x40, 0x75, 0x08, 0x95, 0x07,
        0xA4, 0x85, 0x41, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0xB4, 0xB1, 0x02, 0xC0},
       {{0xFF00, 0x01, 8}},
       8},
      // A long item (0xFE, size 2, tag 0x10) between the items is skipped whole; an extended
      // usage names the collection with its own page.
      {"long item skipped, extended usage",
       {0x0B, 0x01, 0x00, 0x00, 0xFF, 0xA1, 0x01, 0xFE, 0x02, 0x10, 0xB1,
        0xC0, 0x85, 0x40, 0x75, 0x08, 0x95, 0x07, 0xB1, 0x02, 0xC0},
       {{0xFF00, 0x01, 8}},
       8},
      // Nested collections belong to their top-level collection.
      {"feature report inside a nested collection",
       {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x02,
        0x85, 0x05, 0x75, 0x08, 0x95, 0x02, 0xB1, 0x02, 0xC0, 0xC0},
       {{0x0C, 0x01, 3}},
       3},
      {"empty descriptor", {}, {}, 0},
      // Shaped like real devices.
      {"keyboard with consumer collections of 0 and 4 bytes",
       Join({kKeyboardReport1, kConsumerReport2, kConsumerFeatureReport3}),
       {{0x01, 0x06, 0}, {0x0C, 0x01, 0}, {0x0C, 0x01, 4}},
       4},
      {"touch screen with vendor collections of 5, 0 and 0 bytes",
       Join({kTouchScreen, kTouchVendor}),
       {{0x0D, 0x04, 2}, {0xFF00, 0x01, 5}, {0xFF00, 0x01, 0}, {0xFF00, 0x01, 0}},
       5},
      {"gaming mouse: pointer, consumer, system, commands and 64-byte lighting",
       Join({kPointerReport1, kConsumerReport2, kSystemReport3, kCommands, kLighting}),
       {{0x01, 0x02, 0}, {0x0C, 0x01, 0}, {0x01, 0x80, 0}, {0xFF00, 0x01, 8}, {0xFF00, 0x01, 65}},
       65},
      {"no report IDs, a 256-byte feature report",
       kUnnumberedLongFeature,
       {{0xFFA0, 0x01, 257}},
       257},
      // The page is in force at the collection, whichever item came first.
      {"keyboard, then commands with the usage before the page",
       Join({kKeyboardReport1, kCommandsUsageFirst}),
       {{0x01, 0x06, 0}, {0xFF00, 0x01, 8}},
       8},
      {"keyboard, then commands with a four-byte usage",
       Join({kKeyboardReport1, kCommandsFourByteUsage}),
       {{0x01, 0x06, 0}, {0xFF00, 0x01, 8}},
       8},
  };
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportDescriptorResult result = ParseReportDescriptor(c.descriptor);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.summary.collections.size(), c.collections.size());
    for (std::size_t i = 0; i < c.collections.size(); ++i) {
      SCOPED_TRACE("collection " + std::to_string(i));
      EXPECT_EQ(result.summary.collections[i].usagePage, c.collections[i].usagePage);
      EXPECT_EQ(result.summary.collections[i].usage, c.collections[i].usage);
      EXPECT_EQ(result.summary.collections[i].featureReportLength,
                c.collections[i].featureReportLength);
    }
    EXPECT_EQ(result.summary.largestFeatureReportLength, c.largest);
  }
}

struct MalformedCase {
  std::string name;
  Bytes descriptor;
  std::string errorPart;  // the error names the offending item's offset and the fault
};

TEST(ReportDescriptorTest, RejectsMalformedDescriptorsAndSaysWhy) {
  const Bytes cutInsideItem(kMouseWithVendorCollection.begin(),
                            kMouseWithVendorCollection.begin() + 68);
  const Bytes cutAtItemBoundary(kMouseWithVendorCollection.begin(),
                                kMouseWithVendorCollection.end() - 1);
  const MalformedCase cases[] = {
      // 66 is the vendor usage page item 0x06 0x00 0xFF, of which one data byte is left.
      {"cut inside an item", cutInsideItem, "byte 66: item data is cut off"},
      {"four-byte item cut", {0x07, 0x01, 0x02}, "byte 0: item data is cut off"},
      {"collection never closed", cutAtItemBoundary,
       "byte " + std::to_string(cutAtItemBoundary.size()) + ": a collection is not closed"},
      {"long item header cut", {0x09, 0x01, 0xFE, 0x05}, "byte 2: long item header"},
      {"long item data cut", {0xFE, 0x05, 0x10, 0x01, 0x02}, "byte 0: long item data"},
      {"end collection without collection", {0x09, 0x01, 0xC0}, "byte 2: end of a collection"},
      {"pop without push", {0xA4, 0xB4, 0xB4}, "byte 2: pop without"},
      {"report ID 0", {0x09, 0x01, 0xA1, 0x01, 0x85, 0x00, 0xC0}, "byte 4: report ID 0"},
      {"report ID above 255", {0x86, 0x00, 0x01}, "byte 0: report ID 256"},
      // 0xFFFFFFFF fields of 0xFFFFFFFF bits each: no bit count may wrap round to a small length.
      {"report too long",
       {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0x02, 0xC0},
       "byte 12: feature report is longer"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportDescriptorResult result = ParseReportDescriptor(c.descriptor);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    EXPECT_TRUE(result.summary.collections.empty());
    EXPECT_EQ(result.summary.largestFeatureReportLength, 0);
  }
}

}  // namespace
}  // namespace corvid::device
