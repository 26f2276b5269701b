// SPDX-License-Identifier: MIT
#pragma once

// Where the trace goes: a file appended to, a terminal, or a pipe that some program reads. Each
// line reaches it as it is written, and a write that fails says why (a full disk).

#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace corvid::startup {

class TraceFile final : public std::streambuf {
 public:
  // Opens without blocking: a pipe that no program reads is refused rather than waited on.
  static std::unique_ptr<TraceFile> Open(const std::filesystem::path& path, std::string& error);
  ~TraceFile() override;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  std::ostream& Stream() { return stream_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  explicit TraceFile(int fd) : fd_(fd), stream_(this) {}

  int fd_;
  std::ostream stream_;
};

}  // namespace corvid::startup
