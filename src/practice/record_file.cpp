/*
 * Keeps the practice record in a file: finds its default place, appends lines, loads it and
 * removes it. RecordFile opens on the first Append unless Open was called earlier, then holds the
 * descriptor until it is destroyed. The first failure sets failed_, and later calls to Open and
 * Append return false at once. LoadRecord reads the whole file and leaves the parsing to
 * ReadEvents.
 */
#include "practice/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace practice {

std::string DefaultRecordPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return "";
  }
  return base + "/tile9/record.jsonl";
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) close(fd_);
}

// Reads errno, so call it straight after the failing call, before anything else can change it.
void RecordFile::Fail(const char* what) {
  std::fprintf(stderr, "%s: cannot %s the practice record %s (%s); recording stops\n", program_,
               what, path_.c_str(), std::strerror(errno));
  failed_ = true;
}

bool RecordFile::Open() {
  if (failed_) return false;
  if (fd_ >= 0) return true;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code ec;
  // The error code is not looked at: if the folder is missing, open fails next and reports it.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // Reading is needed for the pread below, and 0600 keeps the file to its owner.
  fd_ = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    Fail("open");
    return false;
  }
  // A line cut off by a crash gets its end, so the next event starts a line of its own.
  const off_t size = lseek(fd_, 0, SEEK_END);
  char last = '\n';
  // If the last byte cannot be read, the file is taken as ending properly. An empty file needs no
  // newline either.
  if (size > 0 && pread(fd_, &last, 1, size - 1) != 1) last = '\n';
  if (last != '\n' && write(fd_, "\n", 1) != 1) {
    Fail("write to");
    return false;
  }
  return true;
}

bool RecordFile::Append(const std::string& line) {
  if (failed_) return false;
  if (fd_ < 0 && !Open()) return false;
  const std::string whole = line + "\n";
  size_t done = 0;
  // write may take only part of the data, so the loop goes on from done; an interrupted call is
  // tried again.
  while (done < whole.size()) {
    const ssize_t n = write(fd_, whole.data() + done, whole.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("write to");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // EINVAL means this kind of file cannot be synced, which does not count as a failure.
  if (fdatasync(fd_) != 0 && errno != EINVAL) {
    Fail("sync");
    return false;
  }
  return true;
}

bool LoadRecord(const std::string& path, Record& record, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    record = Record();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Only in is tested, because copying an empty file sets the fail bit on text.
  if (!in || in.bad()) {
    error = "cannot read the practice record " + path;
    return false;
  }
  record = ReadEvents(text.str());
  return true;
}

bool RemoveRecord(const std::string& path, std::string& error) {
  std::error_code ec;
  // A missing file leaves ec clear, so it passes as removed.
  std::filesystem::remove(path, ec);
  if (ec) {
    error = "cannot remove the practice record " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace practice
