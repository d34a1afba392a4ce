#include "practice/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace practice {

namespace {

constexpr size_t kPiece = 64 * 1024;

// A base folder from an XDG variable, or HOME's `fallback`; empty when neither is usable.
std::string BaseFolder(const char* variable, const char* fallback) {
  const char* base = std::getenv(variable);
  if (base != nullptr && base[0] == '/') return base;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + fallback;
  return "";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a file that opened is not a record, or empty when it is a regular file.
std::string NotRegular(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a regular file";
  return "it is not a regular file";
}

// Why opening failed, in words for the errors a record's place can give.
std::string OpenFailure(int error) {
  if (error == ELOOP) return "it is a symbolic link; only a regular file is a record";
  if (error == ENXIO) return "it is a FIFO or a device, not a regular file";
  if (error == EISDIR) return "it is a folder, not a file";
  return std::strerror(error);
}

// Opens the record at `path` with `flags`, never through a link at its place, never waiting
// on a FIFO, and only when it is a regular file: the descriptor with its stat, or -1 and
// `error` (errno stays that of the failed open).
int OpenRegular(const std::string& path, int flags, struct stat& st, std::string& error) {
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int saved = errno;
    error = "cannot open the practice record " + path + ": " + OpenFailure(saved);
    errno = saved;
    return -1;
  }
  std::string why;
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else {
    why = NotRegular(st);
  }
  if (!why.empty()) {
    close(fd);
    error = "cannot open the practice record " + path + ": " + why;
    errno = 0;
    return -1;
  }
  return fd;
}

// Writers hold a shared lock on the record while they write a line, a forget that rewrites or
// removes it the exclusive one: no line goes into a file that a forget is replacing. Where the
// file system has no locks, it goes on without.
void Lock(int fd, int how) {
  while (flock(fd, how) != 0 && errno == EINTR) {
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string DefaultRecordPath() {
  const std::string base = BaseFolder("XDG_DATA_HOME", "/.local/share");
  return base.empty() ? "" : base + "/tile9/record.jsonl";
}

std::string ReportsFolder() {
  const std::string base = BaseFolder("XDG_CACHE_HOME", "/.cache");
  return base.empty() ? "" : base + "/tile9/reports";
}

bool MakePrivateFolders(const std::string& folder, std::string& error) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// The record's own thread for syncing: it syncs the latest descriptor it was given (a copy of
// the record's, closed once synced), so that writes that came while it synced share one sync.
// It runs only while a sync is pending and ends with the last one, so that a program at rest
// has no thread of the record's.
struct RecordFile::Syncer {
  explicit Syncer(int (*syncFile)(int)) : sync(syncFile) {}
  ~Syncer() { Stop(); }
  // Waits for the pending syncs: why the first failed sync failed, or empty.
  std::string Stop() {
    std::thread last;
    {
      const std::lock_guard<std::mutex> hold(lock);
      last = std::move(thread);
    }
    if (last.joinable()) last.join();
    return Failure();
  }
  // Asks for `fd`, a descriptor of the syncer's own, to be synced and closed; false (and `fd`
  // left to the caller) when no thread could be started for it.
  bool Ask(int fd) {
    const std::lock_guard<std::mutex> hold(lock);
    if (!running) {
      // The thread of the last syncs let go of the lock for good: it has ended, or is ending.
      if (thread.joinable()) thread.join();
      try {
        thread = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        return false;
      }
      running = true;
    }
    if (pending >= 0) close(pending);
    pending = fd;
    return true;
  }
  // Why the first failed sync failed; empty while none has.
  std::string Failure() {
    const std::lock_guard<std::mutex> hold(lock);
    return failure;
  }

  void Run() {
    std::unique_lock<std::mutex> hold(lock);
    while (pending >= 0) {
      const int fd = pending;
      pending = -1;
      hold.unlock();
      const bool synced = sync(fd) == 0 || errno == EINVAL;
      const std::string why = synced ? "" : std::strerror(errno);
      close(fd);
      hold.lock();
      if (!synced && failure.empty()) failure = why;
    }
    running = false;
  }

  int (*sync)(int);
  std::mutex lock;
  int pending = -1;
  bool running = false;
  std::string failure;
  std::thread thread;
};

RecordFile::RecordFile(std::string path, const char* program, int (*sync)(int), bool syncAside)
    : path_(std::move(path)), program_(program), sync_(sync) {
  if (syncAside) syncer_ = std::make_unique<Syncer>(sync);
}

RecordFile::~RecordFile() {
  // The last line synced; a failed sync that no later Append found is said now.
  if (syncer_ != nullptr) {
    if (const std::string why = syncer_->Stop(); !why.empty() && !failed_) {
      Fail("cannot sync the practice record " + path_ + ": " + why);
    }
  }
  Close();
}

void RecordFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void RecordFile::Fail(const std::string& what) {
  failure_ = what;
  std::string line = stopLine_;
  if (const size_t mark = line.find("{1}"); mark != std::string::npos) line.replace(mark, 3, what);
  std::fprintf(stderr, "%s: %s\n", program_, line.c_str());
  failed_ = true;
  Close();
}

bool RecordFile::Open() {
  if (failed_) return false;
  if (fd_ >= 0) return true;
  std::string error;
  if (!MakePrivateFolders(FolderOf(path_), error)) {
    Fail("cannot open the practice record " + path_ + ": " + error);
    return false;
  }
  struct stat st {};
  fd_ = OpenRegular(path_, O_RDWR | O_APPEND | O_CREAT, st, error);
  if (fd_ < 0) {
    Fail(error);
    return false;
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  // A line cut off by a crash gets its end, so the next event starts a line of its own.
  char last = '\n';
  if (st.st_size > 0 && pread(fd_, &last, 1, st.st_size - 1) != 1) last = '\n';
  if (last != '\n' && !WriteAll(fd_, "\n")) {
    Fail("cannot write to the practice record " + path_ + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool RecordFile::Append(const std::string& line) {
  if (failed_) return false;
  if (syncer_ != nullptr) {
    if (const std::string why = syncer_->Failure(); !why.empty()) {
      Fail("cannot sync the practice record " + path_ + ": " + why);
      return false;
    }
  }
  // The record forgotten or moved away since it was opened: a new one starts at its place.
  for (;;) {
    if (fd_ < 0 && !Open()) return false;
    Lock(fd_, LOCK_SH);
    struct stat st {};
    if (lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) break;
    Close();
  }
  const bool written = WriteAll(fd_, line + "\n");
  const int saved = errno;
  Lock(fd_, LOCK_UN);
  if (!written) {
    Fail("cannot write to the practice record " + path_ + ": " + std::strerror(saved));
    return false;
  }
  if (syncer_ != nullptr) {
    // Without a copy or a thread for it, this line is synced in line.
    const int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0 && syncer_->Ask(copy)) return true;
    if (copy >= 0) close(copy);
  }
  if (sync_(fd_) != 0 && errno != EINVAL) {
    Fail("cannot sync the practice record " + path_ + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

int OpenRecordToRead(const std::string& path, bool& missing, std::string& error) {
  struct stat st {};
  const int fd = OpenRegular(path, O_RDONLY, st, error);
  missing = fd < 0 && errno == ENOENT;
  if (missing) error.clear();
  return fd;
}

bool ReadRecordFile(const std::string& path, RecordReader& reader, std::string& error) {
  bool missing = false;
  const int fd = OpenRecordToRead(path, missing, error);
  if (fd < 0) return missing;
  std::string piece(kPiece, '\0');
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the practice record " + path + ": " + std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    reader.Feed(std::string_view(piece.data(), static_cast<size_t>(n)));
  }
  close(fd);
  return ok;
}

bool ForEachLine(int fd, const std::string& path,
                 const std::function<void(std::string_view line, bool whole, bool ended)>& line,
                 std::string& error) {
  std::string piece(kPiece, '\0');
  std::string pending;
  bool started = true;  // `pending` starts a line
  for (;;) {
    const ssize_t n = read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    std::string_view bytes(piece.data(), static_cast<size_t>(n));
    while (!bytes.empty()) {
      const size_t end = bytes.find('\n');
      if (end == std::string_view::npos) {
        pending.append(bytes);
        if (pending.size() > kMaxLineBytes) {
          line(pending, false, false);
          pending.clear();
          started = false;
        }
        break;
      }
      pending.append(bytes.substr(0, end));
      line(pending, started, true);
      pending.clear();
      started = true;
      bytes.remove_prefix(end + 1);
    }
  }
  if (!pending.empty()) line(pending, started, false);
  return true;
}

bool IsOutputRefused(const std::string& target, const std::string& record, std::string& error) {
  struct stat at {};
  if (lstat(target.c_str(), &at) == 0) {
    if (S_ISLNK(at.st_mode)) {
      // The record through a link is the record; any other link is not replaced either.
      struct stat to {}, rec {};
      const bool isRecord = !record.empty() && stat(target.c_str(), &to) == 0 &&
                            stat(record.c_str(), &rec) == 0 && to.st_dev == rec.st_dev &&
                            to.st_ino == rec.st_ino;
      error = "will not write " + target + ": " +
              (isRecord ? "it is a link to the practice record itself"
                        : "it is a symbolic link; name the file itself");
      return true;
    }
    struct stat rec {};
    if (!record.empty() && stat(record.c_str(), &rec) == 0 && at.st_dev == rec.st_dev &&
        at.st_ino == rec.st_ino) {
      error = "will not write " + target + ": it is the practice record itself";
      return true;
    }
    if (!S_ISREG(at.st_mode)) {
      error = "will not write " + target + ": " + NotRegular(at);
      return true;
    }
  } else if (struct stat rec {}; !record.empty() && lstat(record.c_str(), &rec) != 0) {
    // No record yet: an output with its name in its folder would become the record.
    struct stat in {}, recordIn {};
    const std::string name = target.substr(target.rfind('/') + 1);
    if (name == record.substr(record.rfind('/') + 1) && stat(FolderOf(target).c_str(), &in) == 0 &&
        stat(FolderOf(record).c_str(), &recordIn) == 0 && in.st_dev == recordIn.st_dev &&
        in.st_ino == recordIn.st_ino) {
      error = "will not write " + target + ": it is the practice record's place";
      return true;
    }
  }
  return false;
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacingFile::Start(const std::string& target, const std::string& record,
                          std::string& error) {
  target_ = target;
  if (IsOutputRefused(target, record, error)) return false;
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + target + ": " + std::strerror(errno);
    return false;
  }
  fd_ = fd;
  temp_ = temp;
  return true;
}

bool ReplacingFile::Flush(std::string& error) {
  if (!WriteAll(fd_, buffer_)) {
    error = "cannot write " + target_ + ": " + std::strerror(errno);
    buffer_.clear();
    Discard();
    return false;
  }
  buffer_.clear();
  return true;
}

bool ReplacingFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + target_;
    return false;
  }
  buffer_.append(bytes);
  return buffer_.size() < kPiece || Flush(error);
}

bool ReplacingFile::Commit(std::string& error) {
  if (!Flush(error)) return false;
  const bool synced = fsync(fd_) == 0;
  const int why = errno;
  const bool closed = close(fd_) == 0;  // closed even when the sync failed
  fd_ = -1;
  if (!synced || !closed) {
    error = "cannot write " + target_ + ": " + std::strerror(synced ? errno : why);
    Discard();
    return false;
  }
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    error = "cannot write " + target_ + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  temp_.clear();
  // The rename itself on the disk: best effort, the file is whole either way.
  const int dir = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool ReplaceFile(const std::string& target, const std::string& record, std::string_view text,
                 std::string& error) {
  ReplacingFile file;
  return file.Start(target, record, error) && file.Write(text, error) && file.Commit(error);
}

namespace {

// Removes every report page tile9 --report left in `folder`; false with `error` when one
// cannot be removed.
bool RemoveReports(const std::string& folder, int& removed, std::string& error) {
  if (folder.empty()) return true;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    if (errno == ENOENT) return true;
    error = "cannot read the folder of report pages " + folder + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  // readdir tells its end from a failure by errno only.
  while (const dirent* entry = (errno = 0, readdir(dir))) {
    // A page, or a page's temporary file that a kill left (".tile9-report-*.html.XXXXXX").
    const std::string_view name = entry->d_name;
    const bool page = name.rfind("tile9-report-", 0) == 0 && name.size() > 5 &&
                      name.substr(name.size() - 5) == ".html";
    if (!page && name.rfind(".tile9-report-", 0) != 0) continue;
    const std::string path = folder + "/" + std::string(name);
    if (unlink(path.c_str()) == 0) {
      ++removed;
    } else if (errno != ENOENT) {
      error = "cannot remove the report page " + path + ": " + std::strerror(errno);
      ok = false;
    }
  }
  if (errno != 0) {
    error = "cannot read the folder of report pages " + folder + ": " + std::strerror(errno);
    ok = false;
  }
  closedir(dir);
  return ok;
}

// Writes the record anew beside itself without `child`'s lines, every other line as it was.
bool RemoveChild(const std::string& path, int fd, const std::string& child, Forgotten& done,
                 std::string& error) {
  ReplacingFile out;
  if (!out.Start(path, "", error)) return false;
  bool ok = true;
  Event event;
  const bool read = ForEachLine(
      fd, path,
      [&](std::string_view line, bool whole, bool ended) {
        if (!ok) return;
        // Her lines set aside when read (a number out of range, a wrong clock) go too.
        const LineKind kind = whole ? ReadLine(line, event) : LineKind::kUnreadable;
        if ((kind == LineKind::kEvent || kind == LineKind::kOutOfRange) && event.child == child) {
          ++done.linesRemoved;
          return;
        }
        ok = out.Write(line, error) && (!ended || out.Write("\n", error));
      },
      error);
  return read && ok && out.Commit(error);
}

}  // namespace

bool ForgetRecord(const std::string& path, const std::string& child,
                  const std::string& reportsFolder, Forgotten& done, std::string& error) {
  done = Forgotten();
  bool missing = false;
  const int fd = OpenRecordToRead(path, missing, error);
  if (fd < 0 && !missing) return false;
  if (fd >= 0) {
    done.recordFound = true;
    Lock(fd, LOCK_EX);  // released by the close
    struct stat opened {}, now {};
    fstat(fd, &opened);
    bool ok = true;
    if (lstat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev ||
        now.st_ino != opened.st_ino) {
      error = "cannot remove the practice record " + path + ": it changed while being removed";
      ok = false;
    } else if (!child.empty()) {
      ok = RemoveChild(path, fd, child, done, error);
    } else if (unlink(path.c_str()) != 0) {
      error = "cannot remove the practice record " + path + ": " + std::strerror(errno);
      ok = false;
    }
    close(fd);
    if (!ok) return false;
  }
  return RemoveReports(reportsFolder, done.reportsRemoved, error);
}

std::string RecordName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool LoadRecord(const std::string& path, Record& record, std::string& error) {
  record = Record();
  RecordReader reader([&record](const Event& event, std::string_view) {
    record.events.push_back(event);
  });
  if (!ReadRecordFile(path, reader, error)) return false;
  reader.Finish();
  record.skipped = reader.Counts().SetAside();
  return true;
}

bool RemoveRecord(const std::string& path, std::string& error) {
  Forgotten done;
  return ForgetRecord(path, "", "", done, error);
}

}  // namespace practice
