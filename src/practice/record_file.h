// The practice record on disk (native front ends): one JSON object a line, each line appended
// with one write and synced to the disk before the next event, so that a crash or a power cut
// loses at most the event being written.
#pragma once

#include <string>

#include "practice/record_events.h"

namespace practice {

// $XDG_DATA_HOME/tile9/record.jsonl, or ~/.local/share/tile9/record.jsonl when XDG_DATA_HOME
// is unset, empty or not an absolute path; empty when neither it nor HOME is usable.
std::string DefaultRecordPath();

// Appends to one record file, making its folder on the first event. A failure never stops the
// program: the first one is reported on stderr once, led by `program`, and recording stops.
class RecordFile {
 public:
  explicit RecordFile(std::string path, const char* program = "tile9")
      : path_(std::move(path)), program_(program) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file now rather than at the first event; false when it cannot be.
  bool Open();
  // Appends `line` and a newline in one write and syncs it; false once writing has failed.
  bool Append(const std::string& line);
  bool Failed() const { return failed_; }

 private:
  void Fail(const char* what);

  std::string path_;
  const char* program_;
  int fd_ = -1;
  bool failed_ = false;
};

// Reads the record at `path`: every whole line and the count of lines skipped. A missing file
// is an empty record; any other failure to read fills `error` and returns false.
bool LoadRecord(const std::string& path, Record& record, std::string& error);

// Removes the record at `path` (a missing one counts as removed); false with `error` otherwise.
bool RemoveRecord(const std::string& path, std::string& error);

}  // namespace practice
