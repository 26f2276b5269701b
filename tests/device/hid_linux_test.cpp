// SPDX-License-Identifier: MIT
#include "device/hid_linux.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/hid_descriptors.h"

namespace corvid::device {
namespace {

namespace fs = std::filesystem;

using testing_support::kMouseAndVendor;

// A sysfs tree in a temporary folder with the hidraw nodes a test gives it.
class FakeSysfs {
 public:
  // Each instance gets its own folder under the system temporary folder, named from the process id
  // and a count of instances made so far, e.g. corvid-sysfs-4711-0 and then corvid-sysfs-4711-1,
  // so several instances in one test, or test processes running side by side, never share a tree.
  FakeSysfs()
      : root_(fs::temp_directory_path() /
              ("corvid-sysfs-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(root_);
  }
  // The error_code overload is used so that a removal that fails is ignored instead of throwing
  // out of the destructor.
  ~FakeSysfs() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Writes the descriptor bytes unchanged, in binary mode, to
  // class/hidraw/<node>/device/report_descriptor under the root, creating the folders on the way.
  void AddNode(const std::string& node, const std::vector<std::uint8_t>& descriptor) {
    const fs::path folder = root_ / "class" / "hidraw" / node / "device";
    fs::create_directories(folder);
    std::ofstream(folder / "report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptor.data()),
               static_cast<std::streamsize>(descriptor.size()));
  }

  const fs::path& Root() const { return root_; }

 private:
  // Shared by every instance in the process; only the constructor reads it, and it only ever
  // grows.
  static inline int counter_ = 0;
  fs::path root_;
};

TEST(HidrawDescriptorTest, ReadsTheDescriptorOfTheNodeNamedByTheDevicePath) {
  FakeSysfs sysfs;
  sysfs.AddNode("hidraw3", kMouseAndVendor);
  sysfs.AddNode("hidraw4", {0x05, 0x01});

  // Each node returns its own descriptor, so the node is picked by the name in the device path and
  // not by being the first one found.
  EXPECT_EQ(ReadHidrawReportDescriptor(sysfs.Root(), "/dev/hidraw3"), kMouseAndVendor);
  EXPECT_EQ(ReadHidrawReportDescriptor(sysfs.Root(), "/dev/hidraw4"),
            (std::vector<std::uint8_t>{0x05, 0x01}));
  // A node that is gone, and paths that are not hidraw nodes or would leave the sysfs tree.
  for (const std::string path : {"/dev/hidraw9", "/dev/hidraw", "/dev/hidraw3/..", "/dev/hidraw3x",
                                 "/dev/../hidraw3/../../etc", ""}) {
    SCOPED_TRACE(path);
    // The expected value is nullopt, so returning an empty descriptor for any of these paths fails
    // the check too.
    EXPECT_EQ(ReadHidrawReportDescriptor(sysfs.Root(), path), std::nullopt);
  }
}

TEST(LinuxHidBusTest, OpenTellsMissingNodesFromForbiddenOnesAndRejectsUnknownHandles) {
  // The sysfs root does not exist; the checks below need only device paths and handles.
  LinuxHidBus bus("/nonexistent-sysfs");
  const fs::path missing = fs::temp_directory_path() / "corvid-no-such-hidraw";
  // A file that is not there must come back as kFailed, not kPermissionDenied, and with no handle.
  EXPECT_EQ(bus.Open(missing.string()).status, OpenStatus::kFailed);
  EXPECT_EQ(bus.Open(missing.string()).handle, kNoHandle);

  std::uint8_t report[8] = {0x41};
  // Neither kNoHandle nor 7 was ever returned by this bus's Open, so both report calls must fail.
  EXPECT_FALSE(bus.SendFeatureReport(kNoHandle, report));
  EXPECT_FALSE(bus.GetFeatureReport(7, report));
  bus.Close(7);  // harmless

  // Root may open any file: the permission case runs as a user without root, in a child.
  FakeSysfs folder;
  const fs::path forbidden = folder.Root() / "hidraw0";
  // A one-byte file that only its owner may read or write; opening it as any other user must be
  // refused.
  std::ofstream(forbidden).put('\0');
  fs::permissions(forbidden, fs::perms::owner_read | fs::perms::owner_write);
  // The folder is opened to everyone so that the user dropped to below is stopped by the file's
  // mode, not by the folder's.
  fs::permissions(folder.Root(), fs::perms::all);
  const passwd* nobody = ::getpwnam("nobody");
  // As root, the refusal can only be seen by becoming 'nobody'; without that account there is no
  // user to become.
  if (::geteuid() == 0 && nobody == nullptr) GTEST_SKIP() << "runs as root and has no 'nobody'";
  // The identity change happens in a child so the test process keeps its own user and groups.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Supplementary groups and the group are dropped before the user, since once setuid has left
    // root the process may no longer change them; exit code 10 marks a failed drop.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                             ::setuid(nobody->pw_uid) != 0)) {
      ::_exit(10);
    }
    LinuxHidBus userBus("/nonexistent-sysfs");
    const OpenResult result = userBus.Open(forbidden.string());
    ::_exit(result.status == OpenStatus::kPermissionDenied && result.handle == kNoHandle ? 0 : 11);
  }
  int status = 0;
  // The child must have exited by itself; its exit code then tells which of the two checks failed.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root; 11: not taken as forbidden";
}

}  // namespace
}  // namespace corvid::device
