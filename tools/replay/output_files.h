// The harness's output folder: shots, states and the event log, written only into the folder,
// never through a link, and either whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// A write that failed: the file and why ("No space left on device").
struct OutputError {
  std::string path;
  std::string reason;
  // "cannot write PATH: REASON"
  std::string Message() const { return "cannot write " + path + ": " + reason; }
};

class OutputFolder {
 public:
  explicit OutputFolder(std::string dir) : dir_(std::move(dir)) {}

  // Makes the folder with any missing parents. Throws OutputError.
  void Create() const;
  std::string PathOf(std::string_view name) const;

  struct File {
    std::string name;
    std::string_view bytes;
  };
  // Writes every file whole, all or none: each is written under a temporary name made afresh
  // (never an existing file, never through a link), then all are renamed into place. A name
  // taken by a symbolic link is refused. Throws OutputError; then none of `files` is left.
  void WriteAll(const std::vector<File>& files) const;

  // Creates an empty file under a temporary name and renames it to `name` as WriteAll does,
  // then keeps it open for appending. Returns the descriptor. Throws OutputError.
  int CreateOpen(std::string_view name) const;

 private:
  std::string dir_;
};

// log.txt, written as the run goes: one line per platform event, led by its virtual time. A run
// of the same key dropped again and again, with no other event between, is one line (the
// first drop's time) with its count: "key dropped, buffer full: x (×2,400)".
class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Creates DIR/log.txt anew. Throws OutputError.
  void Open(const OutputFolder& folder);
  // Adds one event. Never throws: after a failed write nothing more is written and Failed()
  // says so.
  void Add(int64_t nanos, const std::string& event);
  bool Failed() const { return !error_.empty(); }
  bool Finished() const { return finished_; }
  // Writes out what is held back and closes the file. On a failed write (now or before) the
  // file is removed and OutputError thrown. Once only.
  void Finish();

 private:
  void Append(int64_t nanos, const std::string& event, uint64_t count);
  void Flush();

  int fd_ = -1;
  std::string path_;
  std::string buffer_;
  std::string error_;  // the failed write's reason
  bool finished_ = false;
  // The run of drops held back until another event comes.
  std::string dropEvent_;
  int64_t dropNanos_ = 0;
  uint64_t dropCount_ = 0;
};

// "2,400": a count with its thousands marked.
std::string GroupedCount(uint64_t count);

}  // namespace replay
