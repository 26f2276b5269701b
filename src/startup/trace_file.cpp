// SPDX-License-Identifier: MIT
#include "startup/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_io.h"

namespace corvid::startup {

std::unique_ptr<TraceFile> TraceFile::Open(const std::filesystem::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int openError = errno;
    error = openError == ENXIO
                ? path.string() + ": a pipe that no program reads"
                : common::DescribeFileError({path, common::FileStep::kOpen, openError});
    return nullptr;
  }
  // A pipe that is read is written to as a file is: every line whole, in order.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<TraceFile>(new TraceFile(fd));
}

TraceFile::~TraceFile() { ::close(fd_); }

TraceFile::int_type TraceFile::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

// Unbuffered: each piece goes to the file at once, and errno says why one did not.
std::streamsize TraceFile::xsputn(const char* text, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    const ssize_t written = ::write(fd_, text + done, static_cast<std::size_t>(count - done));
    if (written < 0) {
      if (errno == EINTR) continue;
      return done;
    }
    done += written;
  }
  return done;
}

}  // namespace corvid::startup
