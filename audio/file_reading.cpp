// file_reading.cpp: non-blocking opens, reads at offsets and whole-file reads of ordinary files.
#include "file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// O_NONBLOCK lets the open of a named pipe with no writer return at once instead of waiting. The
// errno is taken in the initializer, before any other call can change it.
ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)), openError_(fd_ < 0 ? errno : 0) {}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

// A closed descriptor, a failed fstat or anything but a regular file gives nothing, so a pipe or
// device never reports a size.
std::optional<std::uint64_t> ReadOnlyFile::Size() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return {};
  return static_cast<std::uint64_t>(info.st_size);
}

// pread leaves the descriptor's position alone. Only a signal's interruption is retried; any other
// error returns -1 with pread's errno.
long ReadOnlyFile::ReadSomeAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
  for (;;) {
    const ssize_t got = ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

// pread may return fewer bytes than asked, hence the loop. A zero read means the file ended short
// of the span. Example: 10 bytes at offset 95 of a 100-byte file read 5, then 0, so false.
bool ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
  if (fd_ < 0) return false;
  while (!into.empty()) {
    const long got = ReadSomeAt(offset, into);
    if (got <= 0) return false;
    offset += static_cast<std::uint64_t>(got);
    into = into.subspan(static_cast<std::size_t>(got));
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                                       FileFault* fault) {
  const auto fail = [fault](FileFault::Kind kind, int error = 0) -> std::optional<std::vector<std::uint8_t>> {
    if (fault != nullptr) *fault = {kind, error};
    return std::nullopt;
  };
  const ReadOnlyFile file(path);
  if (file.OpenError() != 0) return fail(FileFault::kCannotOpen, file.OpenError());
  const std::optional<std::uint64_t> size = file.Size();
  if (!size) return fail(FileFault::kNotOrdinary);
  if (*size > maxBytes) return fail(FileFault::kTooLarge);
  // One byte more than the size, so that growth shows; doubled while the
  // file grows, never past maxBytes + 1.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size) + 1);
  std::size_t filled = 0;
  // Example, maxBytes 6 and a 4-byte file: the buffer is 5 bytes. If the file grew to 8 bytes,
  // filled reaches 5 and the buffer becomes min(10, 7) = 7. At filled 7, size 7 > 6 gives
  // kTooLarge.
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) return fail(FileFault::kTooLarge);
      bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    const long got = file.ReadSomeAt(filled, std::span(bytes).subspan(filled));
    if (got < 0) return fail(FileFault::kCannotRead, errno);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) return fail(FileFault::kTooLarge);
  // Drops the spare byte: an unchanged 100-byte file fills 100 of 101, the next read returns 0,
  // and 100 bytes come back.
  bytes.resize(filled);
  return bytes;
}
