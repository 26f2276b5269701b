// SPDX-License-Identifier: MIT
#pragma once

// Emulated hidraw nodes: umockdev gives the process a sysfs tree with the mouse's USB device, one
// USB interface per node with its HID device and hidraw node, and answers each node's ioctls from
// the stand-in mouse. Enumeration (libudev), the report descriptors in sysfs, open and the feature
// report ioctls all run through the code a user's machine runs. Needs the preload library
// (umockdev-wrapper).

#include <umockdev.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/stand_in_mouse.h"

namespace corvid::testing_support {

struct EmulatedNode {
  std::vector<std::uint8_t> reportDescriptor;
  // Feature reports sent through this node reach the mouse's firmware. The other nodes stall
  // them, as a USB interface does with reports it does not declare.
  bool reachesMouse = true;
};

// umockdev answers the ioctls on a worker thread of its own; the testbed needs no thread or main
// loop here, and every member the handlers share with the test is guarded.
class EmulatedHidraw {
 public:
  // Node i becomes "/dev/hidraw<i>", on USB interface i of the mouse.
  EmulatedHidraw(sim::StandInMouse& mouse, const std::vector<EmulatedNode>& nodes);
  ~EmulatedHidraw();

  EmulatedHidraw(const EmulatedHidraw&) = delete;
  EmulatedHidraw& operator=(const EmulatedHidraw&) = delete;

  static std::string NodePath(std::size_t index);

  // Empty when every node is in place; otherwise what went wrong.
  const std::string& SetupError() const { return setupError_; }

  // From now on the nodes do not answer feature report reads: the call blocks in the "kernel"
  // until ReleaseHeldReport.
  void HoldReadBacks();
  // Answers the read that is being held (one at a time), and every later one.
  void ReleaseHeldReport();
  // How many reads have been held so far, once at least one has been or `limit` has passed. The
  // bus may give up on a read before it reaches the node, on a busy machine.
  int WaitForHeldReport(std::chrono::milliseconds limit);

 private:
  struct Node {
    EmulatedHidraw* owner = nullptr;
    std::string path;
    std::vector<std::uint8_t> reportDescriptor;
    bool reachesMouse = false;
    UMockdevIoctlBase* handler = nullptr;
    bool attached = false;
  };

  static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node);
  gboolean Handle(const Node& node, UMockdevIoctlClient* client);
  // Fetches the mouse's answer into `data` and completes the call.
  void Answer(UMockdevIoctlClient* client, UMockdevIoctlData* data, unsigned size);

  sim::StandInMouse& mouse_;
  std::mutex mouseMutex_;  // the mouse is reached from umockdev's thread and the test's
  UMockdevTestbed* testbed_ = nullptr;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::string setupError_;

  std::mutex heldMutex_;
  std::condition_variable heldChanged_;
  bool holdReadBacks_ = false;
  int heldCount_ = 0;
  UMockdevIoctlClient* heldClient_ = nullptr;
  UMockdevIoctlData* heldData_ = nullptr;  // resolved on umockdev's thread, where it was asked
};

}  // namespace corvid::testing_support
