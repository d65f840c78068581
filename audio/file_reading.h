// file_reading.h: the audio's one way of reading files from the disk: at offsets, whole, and the regular-file test.
//
// Tunes and SoundFonts come from folders a player can put anything in: a
// named pipe, a folder or a device under a tune's name must neither hang
// the game nor be read as a file. Everything here opens without blocking
// and reads ordinary files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whether `path` names a regular file, hidden or not (a symbolic link is
// followed): the one test the SoundFont places need.
bool IsRegularFile(const std::string& path);

// Why ReadWholeFile gave nothing.
struct FileFault {
  enum Kind { kCannotOpen, kNotOrdinary, kTooLarge, kCannotRead };
  Kind kind = kCannotOpen;
  int error = 0;  // the errno of kCannotOpen and kCannotRead
};

// The whole content of an ordinary file of at most `maxBytes`, or nothing
// (and why, into `fault` when given): missing, a folder or other non-file,
// unreadable, too large. It reads to the end rather than trusting the size,
// as the file may change meanwhile, and never holds more than maxBytes + 1.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                                       FileFault* fault = nullptr);

// A file opened for reading at offsets; closed when it goes. Opening never
// blocks, so a named pipe is opened at once, and then has no Size().
class ReadOnlyFile {
public:
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The errno of a failed open, 0 when the file is open.
  int OpenError() const { return openError_; }
  // The size of an ordinary file; nothing for anything else, or when the
  // file could not be opened.
  std::optional<std::uint64_t> Size() const;
  // Exactly into.size() bytes from `offset`, or false: past the end, a read
  // error, or no file.
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const;

private:
  friend std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                                                FileFault* fault);
  // Up to into.size() bytes from `offset`: how many (0 at the end), or -1
  // with errno set.
  long ReadSomeAt(std::uint64_t offset, std::span<std::uint8_t> into) const;
  int fd_ = -1;
  int openError_ = 0;
};
