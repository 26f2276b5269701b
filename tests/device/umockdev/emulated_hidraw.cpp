// SPDX-License-Identifier: MIT
#include "device/umockdev/emulated_hidraw.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>

namespace corvid::testing_support {
namespace {

// Writes two uppercase hex digits per byte, the form the H: report_descriptor record carries; an
// empty descriptor gives an empty string.
std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    hex += text;
  }
  return hex;
}

// Masks to the low 16 bits so the result is always four hex digits: 0x1234 gives "1234" and
// 0x12345 gives "2345", keeping ids and HID instance numbers fixed width.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFFU);
  return text;
}

// The sysfs records of the mouse's USB device and of one interface per node, in umockdev's
// record format.
std::string SysfsRecords(unsigned vendor, unsigned product,
                         const std::vector<EmulatedNode>& nodes) {
  // Every interface hangs under this one USB device path, so enumeration sees all nodes as one
  // device with the mouse's vendor and product ids.
  const std::string usbDevice = "/devices/usb1/1-1";
  std::string records = "P: " + usbDevice +
                        "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + Hex4(vendor) +
                        "\nA: idProduct=" + Hex4(product) +
                        "\nA: manufacturer=Stand-in\nA: product=Stand-in mouse\n\n";
  // Each node i adds three records in order: its USB interface, its HID device and the hidraw node
  // under that, whose DEVNAME is NodePath(i). A blank line ends each record. For i=1, vendor
  // 0x1234 and product 0x5678, the HID path ends in "1-1:1.1/0003:1234:5678.0002".
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string number = std::to_string(i);
    const std::string interface = usbDevice + "/1-1:1." + number;
    const std::string hid =
        interface + "/0003:" + Hex4(vendor) + ":" + Hex4(product) + "." + Hex4(i + 1);
    records += "P: " + interface +
               "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=0" + number +
               "\n\n";
    // HID_ID pads vendor and product to eight digits by putting four zeros before the four from
    // Hex4.
    records += "P: " + hid + "\nE: SUBSYSTEM=hid\nE: HID_ID=0003:0000" + Hex4(vendor) + ":0000" +
               Hex4(product) +
               "\nE: HID_NAME=Stand-in mouse\nE: HID_UNIQ=\nE: HID_PHYS=usb-1/input" + number +
               "\nH: report_descriptor=" + HexOf(nodes[i].reportDescriptor) + "\n\n";
    records += "P: " + hid + "/hidraw/hidraw" + number + "\nN: hidraw" + number +
               "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=" + EmulatedHidraw::NodePath(i) +
               "\nA: dev=240:" + number + "\nL: device=../..\n\n";
  }
  return records;
}

// Drops the resolve error and fails the ioctl with EFAULT; returning TRUE marks the call as
// handled here.
gboolean Fail(UMockdevIoctlClient* client, GError* error) {
  g_clear_error(&error);
  umockdev_ioctl_client_complete(client, -1, EFAULT);
  return TRUE;
}

}  // namespace

std::string EmulatedHidraw::NodePath(std::size_t index) {
  return "/dev/hidraw" + std::to_string(index);
}

// If the records cannot be added, construction stops with no nodes, so the destructor only unrefs
// the testbed. If an attach fails, only the first error is kept, but the node is still stored so
// its handler is freed later; attached tells the destructor which nodes to detach.
EmulatedHidraw::EmulatedHidraw(sim::StandInMouse& mouse, const std::vector<EmulatedNode>& nodes)
    : mouse_(mouse), testbed_(umockdev_testbed_new()) {
  const std::string records =
      SysfsRecords(mouse.Config().vendorId, mouse.Config().productId, nodes);
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, records.c_str(), &error)) {
    setupError_ = std::string("cannot add the device: ") + (error ? error->message : "?");
    g_clear_error(&error);
    return;
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Each node lives on the heap because its address is the signal's user data and must stay put
    // while nodes_ grows.
    auto node = std::make_unique<Node>();
    node->owner = this;
    node->path = NodePath(i);
    node->reportDescriptor = nodes[i].reportDescriptor;
    node->reachesMouse = nodes[i].reachesMouse;
    node->handler = umockdev_ioctl_base_new();
    g_signal_connect(node->handler, "handle-ioctl", G_CALLBACK(&EmulatedHidraw::OnIoctl),
                     node.get());
    node->attached =
        umockdev_testbed_attach_ioctl(testbed_, node->path.c_str(), node->handler, &error);
    if (!node->attached && setupError_.empty()) {
      setupError_ = "cannot attach the ioctl handler of " + node->path + ": " +
                    (error ? error->message : "?");
    }
    g_clear_error(&error);
    nodes_.push_back(std::move(node));
  }
}

EmulatedHidraw::~EmulatedHidraw() {
  // A call still blocked in the "kernel" returns before its node goes.
  ReleaseHeldReport();
  // Handlers are detached before they are unreffed, and the testbed is released last.
  for (const std::unique_ptr<Node>& node : nodes_) {
    if (node->attached) umockdev_testbed_detach_ioctl(testbed_, node->path.c_str(), nullptr);
    g_object_unref(node->handler);
  }
  g_object_unref(testbed_);
}

void EmulatedHidraw::HoldReadBacks() {
  std::lock_guard lock(heldMutex_);
  holdReadBacks_ = true;
}

// Takes the held call out under the lock and turns holding off, so later reads are answered at
// once. The answer is fetched outside heldMutex_, so Handle on umockdev's thread never waits
// behind it. With nothing held, this only turns holding off.
void EmulatedHidraw::ReleaseHeldReport() {
  UMockdevIoctlClient* client = nullptr;
  UMockdevIoctlData* data = nullptr;
  {
    std::lock_guard lock(heldMutex_);
    holdReadBacks_ = false;
    std::swap(client, heldClient_);
    std::swap(data, heldData_);
  }
  if (client == nullptr) return;
  // umockdev lets any thread complete a call.
  Answer(client, data, _IOC_SIZE(umockdev_ioctl_client_get_request(client)));
  g_object_unref(data);
  g_object_unref(client);
}

// heldCount_ only grows, so this can return 0 once limit passes with no read having arrived.
int EmulatedHidraw::WaitForHeldReport(std::chrono::milliseconds limit) {
  std::unique_lock lock(heldMutex_);
  heldChanged_.wait_for(lock, limit, [this] { return heldCount_ > 0; });
  return heldCount_;
}

// The user data is the Node given at connect time; its owner leads back to the instance.
gboolean EmulatedHidraw::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node) {
  const Node& self = *static_cast<Node*>(node);
  return self.owner->Handle(self, client);
}

gboolean EmulatedHidraw::Handle(const Node& node, UMockdevIoctlClient* client) {
  const gulong request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
  const unsigned size = _IOC_SIZE(request);
  GError* error = nullptr;
  if (request == HIDIOCGRDESCSIZE) {
    int length = static_cast<int>(node.reportDescriptor.size());
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(argument, 0, sizeof length, &error);
    if (data == nullptr) return Fail(client, error);
    umockdev_ioctl_data_update(data, 0, reinterpret_cast<guint8*>(&length), sizeof length);
    umockdev_ioctl_client_complete(client, 0, 0);
    return TRUE;
  }
  // The size comes from the request itself, so the comparisons match a feature request of any
  // length: a 9-byte get encodes size 9 and equals HIDIOCGFEATURE(9). Any other request fails with
  // ENOTTY.
  const bool isSet = request == HIDIOCSFEATURE(size);
  const bool isGet = request == HIDIOCGFEATURE(size);
  if (!isSet && !isGet) {
    umockdev_ioctl_client_complete(client, -1, ENOTTY);
    return TRUE;
  }
  if (!node.reachesMouse) {
    umockdev_ioctl_client_complete(client, -1, EPIPE);
    return TRUE;
  }
  UMockdevIoctlData* data = umockdev_ioctl_data_resolve(argument, 0, size, &error);
  if (data == nullptr) return Fail(client, error);
  if (isSet) {
    // The whole buffer goes to the mouse. If the mouse takes it, the ioctl returns the byte count;
    // otherwise it fails with EPIPE.
    const std::vector<std::uint8_t> report(data->data, data->data + size);
    bool taken = false;
    {
      std::lock_guard lock(mouseMutex_);
      taken = mouse_.SetFeature(0, report);
    }
    umockdev_ioctl_client_complete(client, taken ? static_cast<glong>(size) : -1,
                                   taken ? 0 : EPIPE);
    return TRUE;
  }
  {
    std::unique_lock lock(heldMutex_);
    // Only one read is held at a time; while one waits, later reads are answered. The extra refs
    // keep client and data alive after this handler returns. Returning TRUE without completing
    // leaves the caller blocked.
    if (holdReadBacks_ && heldClient_ == nullptr) {
      heldClient_ = static_cast<UMockdevIoctlClient*>(g_object_ref(client));
      heldData_ = static_cast<UMockdevIoctlData*>(g_object_ref(data));
      ++heldCount_;
      lock.unlock();
      heldChanged_.notify_all();
      return TRUE;
    }
  }
  Answer(client, data, size);
  return TRUE;
}

// The buffer is copied in first so the mouse sees what the caller sent. The answer is written back
// at the answer's own length, and that length is the ioctl's result.
void EmulatedHidraw::Answer(UMockdevIoctlClient* client, UMockdevIoctlData* data, unsigned size) {
  std::vector<std::uint8_t> report(data->data, data->data + size);
  bool answered = false;
  {
    std::lock_guard lock(mouseMutex_);
    answered = mouse_.GetFeature(0, report);
  }
  if (!answered) {
    umockdev_ioctl_client_complete(client, -1, EPIPE);
    return;
  }
  umockdev_ioctl_data_update(data, 0, report.data(), static_cast<gint>(report.size()));
  umockdev_ioctl_client_complete(client, static_cast<glong>(report.size()), 0);
}

}  // namespace corvid::testing_support
