/*
 * Puts files in place by writing them under a temporary name in the same folder and renaming them,
 * so a reader never sees a half-written shot or state. The helpers report failure through errno,
 * and the folder's methods turn it into an OutputError naming the final path. The log instead
 * takes its final name while still empty and grows through the open descriptor. Its events pass
 * from Add through Append into a buffer, and Finish must end the sequence, since it writes out
 * what is held and reports a failed write.
 */
#include "replay/output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace replay {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, so the loop goes on with the rest. A result of 0
    // sets no errno, so EIO is put there for the caller's message.
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Throws OutputError when `path` is a symbolic link.
void RefuseLink(const std::string& path) {
  struct stat info;
  // lstat looks at the link itself, where stat would follow it. A path that does not exist yet
  // passes.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    throw OutputError{path, "it is a symbolic link, and nothing is written through a link"};
  }
}

// A new file under a temporary name beside `final` (a name starting with '.', which no shot or
// state can have), made exclusively: never an existing file or a link.
int CreateTemporary(const std::string& final, std::string& temporary) {
  static unsigned counter = 0;
  const std::filesystem::path path(final);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(1, '.');
    name.append(path.filename().string()).append(".").append(std::to_string(::getpid()));
    name.append("-").append(std::to_string(counter++)).append(".part");
    temporary = (path.parent_path() / name).string();
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // O_EXCL gives EEXIST for any taken name, a link included, and the next counter value is
    // tried. Another error would not go away with a new name, so it ends the search.
    if (errno != EEXIST) throw OutputError{final, Reason(errno)};
  }
  throw OutputError{final, "no free temporary name beside it"};
}

}  // namespace

void OutputFolder::Create() const {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) throw OutputError{dir_, ec.message()};
}

std::string OutputFolder::PathOf(std::string_view name) const {
  return (std::filesystem::path(dir_) / name).string();
}

void OutputFolder::WriteAll(const std::vector<File>& files) const {
  std::vector<std::string> finals, temporaries;
  for (const File& file : files) {
    finals.push_back(PathOf(file.name));
    RefuseLink(finals.back());
  }
  auto removeAll = [](const std::vector<std::string>& paths) {
    for (const std::string& path : paths) ::unlink(path.c_str());
  };
  try {
    for (size_t i = 0; i < files.size(); ++i) {
      std::string temporary;
      const int fd = CreateTemporary(finals[i], temporary);
      temporaries.push_back(temporary);
      const bool written = WriteFully(fd, files[i].bytes);
      // Saved before close, which may overwrite errno. The descriptor is closed either way, and a
      // close error counts only when the write itself succeeded.
      const int error = errno;
      if (::close(fd) != 0 && written) throw OutputError{finals[i], Reason(errno)};
      if (!written) throw OutputError{finals[i], Reason(error)};
    }
  } catch (const OutputError&) {
    removeAll(temporaries);
    throw;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // Renaming starts only once every temporary is complete. If the third of three fails (i = 2),
    // its temporary is unlinked and so are the two finals already in place.
    if (::rename(temporaries[i].c_str(), finals[i].c_str()) != 0) {
      const OutputError error{finals[i], Reason(errno)};
      removeAll(std::vector<std::string>(temporaries.begin() + i, temporaries.end()));
      removeAll(std::vector<std::string>(finals.begin(), finals.begin() + i));
      throw error;
    }
  }
}

int OutputFolder::CreateOpen(std::string_view name) const {
  const std::string final = PathOf(name);
  RefuseLink(final);
  std::string temporary;
  const int fd = CreateTemporary(final, temporary);
  // The descriptor stays bound to the file, not to its name, so it is still good after the rename.
  if (::rename(temporary.c_str(), final.c_str()) != 0) {
    const OutputError error{final, Reason(errno)};
    ::close(fd);
    ::unlink(temporary.c_str());
    throw error;
  }
  return fd;
}

std::string GroupedCount(uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left are a multiple of three: for 2400, at i =
    // 1, 4 - 1 = 3 gives 2,400. The test i > 0 keeps 100 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

EventLog::~EventLog() {
  if (fd_ >= 0) ::close(fd_);
}

void EventLog::Open(const OutputFolder& folder) {
  path_ = folder.PathOf("log.txt");
  fd_ = folder.CreateOpen("log.txt");
}

void EventLog::Add(int64_t nanos, const std::string& event) {
  if (event.starts_with("key dropped, buffer full: ")) {
    // The whole text is compared, so a drop of another key ends the run and starts its own.
    if (dropCount_ > 0 && event == dropEvent_) {
      ++dropCount_;
      return;
    }
    if (dropCount_ > 0) Append(dropNanos_, dropEvent_, dropCount_);
    dropEvent_ = event;
    dropNanos_ = nanos;
    dropCount_ = 1;
    return;
  }
  // The held run goes out first, so it stands ahead of the event that ended it.
  if (dropCount_ > 0) Append(dropNanos_, dropEvent_, dropCount_);
  dropCount_ = 0;
  Append(nanos, event, 1);
}

void EventLog::Append(int64_t nanos, const std::string& event, uint64_t count) {
  if (Failed() || fd_ < 0) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", static_cast<double>(nanos) / 1e9);
  buffer_ += stamp;
  buffer_ += event;
  if (count > 1) buffer_ += " (\u00d7" + GroupedCount(count) + ")";
  buffer_ += '\n';
  if (buffer_.size() >= 64 * 1024) Flush();
}

void EventLog::Flush() {
  if (Failed() || fd_ < 0) return;
  // Once error_ is set, Append and Flush do nothing more.
  if (!WriteFully(fd_, buffer_)) error_ = Reason(errno);
  buffer_.clear();
}

void EventLog::Finish() {
  if (finished_) return;
  // Set before anything can throw, so a second call returns at once.
  finished_ = true;
  if (dropCount_ > 0) Append(dropNanos_, dropEvent_, dropCount_);
  dropCount_ = 0;
  Flush();
  // close comes before the Failed() test so that the descriptor is released after a failed write
  // too, while the first error is kept.
  if (fd_ >= 0 && ::close(fd_) != 0 && !Failed()) error_ = Reason(errno);
  fd_ = -1;
  if (Failed()) {
    ::unlink(path_.c_str());
    throw OutputError{path_, error_};
  }
}

}  // namespace replay
