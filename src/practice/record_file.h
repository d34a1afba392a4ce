// The practice record on disk (native front ends): one JSON object a line, each line appended
// with one write and synced to the disk before the next event, so that a crash or a power cut
// loses at most the event being written.
//
// Only a regular file is a record: every open of it is refused through a symbolic link and for
// anything else (a folder, a FIFO, a device), with the file and the reason in one line. Folders
// made for it are private (0700), as the XDG base directory rules ask.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "practice/record_events.h"

namespace practice {

// $XDG_DATA_HOME/tile9/record.jsonl, or ~/.local/share/tile9/record.jsonl when XDG_DATA_HOME
// is unset, empty or not an absolute path; empty when neither it nor HOME is usable.
std::string DefaultRecordPath();

// The folder of the report pages that `tile9 --report` writes to open in a browser:
// $XDG_CACHE_HOME/tile9/reports, or ~/.cache/tile9/reports; empty when neither is usable.
// Forgetting the record removes them.
std::string ReportsFolder();

// Makes `folder` and every missing parent private (0700); an existing folder is left as it is.
// False with `error` ("cannot make the folder F: reason") when it cannot be made.
bool MakePrivateFolders(const std::string& folder, std::string& error);

// What follows the window's title while the record cannot be written (translated in the
// context tile9::kWindowContext, as the title is).
inline constexpr char kRecordStoppedTitle[] = "（きろくを　かけません）";

// Appends to one record file, making its folder on the first event. A failure never stops the
// program: the first one is reported on stderr once, led by `program`, and recording stops.
// When the path no longer names the open file (the record was forgotten or moved away while
// the program ran), the next event starts a new record there. A line is written under a shared
// lock on the record, which a forget takes exclusively, so that no line goes into a record
// being replaced or removed.
//
// Each line is written with one write() before Append returns, so a crash or a kill loses at
// most the line being written (cut off, it is skipped when read). `sync` (fdatasync; the
// benchmarks slow it) then puts it on the disk: in line, so that a power cut too loses at most
// that line; or, with `syncAside`, on a thread of the record's own, so that a slow disk never
// holds up the caller (the window's pictures). A line is on the disk once a sync that began
// after its write has ended, and lines written during a sync get the next one: a power cut
// then loses the lines written since the last ended sync began, at most two syncs' time (with
// a sync of 400 ms, the last 0.8 s). The thread runs only while a sync is pending. A failed
// sync aside fails the next Append (or, after the last, the record's close).
class RecordFile {
 public:
  explicit RecordFile(std::string path, const char* program = "tile9",
                      int (*sync)(int) = fdatasync, bool syncAside = false);
  ~RecordFile();  // waits for the sync aside of the last line, and says if it failed
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file now rather than at the first event; false when it cannot be.
  bool Open();
  // Appends `line` and a newline in one write and syncs it; false once writing has failed.
  bool Append(const std::string& line);
  bool Failed() const { return failed_; }
  // The failure's line, without the program's name ("cannot open the practice record ...").
  const std::string& Failure() const { return failure_; }
  // The words of the stderr line after the program's name, "{1}" standing for the failure; the
  // window gives them in its terminal's language, the harness keeps the English.
  void SetStopLine(std::string line) { stopLine_ = std::move(line); }

 private:
  void Fail(const std::string& what);
  void Close();

  struct Syncer;

  std::string path_;
  const char* program_;
  int (*sync_)(int);
  std::unique_ptr<Syncer> syncer_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool failed_ = false;
  std::string failure_;
  std::string stopLine_ = "{1}; recording stops";
};

// Opens `path` to read it as a record: the descriptor, or -1 with `error` set. A missing file
// gives -1 with `missing` true and no error.
int OpenRecordToRead(const std::string& path, bool& missing, std::string& error);

// Reads the record at `path` in pieces into `reader` (which the caller then finishes), in
// bounded memory. A missing file is an empty record; false with `error` on any other failure
// (not a regular file, a link, a read error).
bool ReadRecordFile(const std::string& path, RecordReader& reader, std::string& error);

// Calls `line` with every line of the file open on `fd` as it stands, without its line end,
// in bounded memory: `whole` when the call has the whole line (a line longer than
// kMaxLineBytes comes in pieces), `ended` when a line end follows it in the file. False with
// `error` on a read error.
bool ForEachLine(int fd, const std::string& path,
                 const std::function<void(std::string_view line, bool whole, bool ended)>& line,
                 std::string& error);

// A file written beside its target and renamed over it once whole: the target is either as it
// was or the new file, never a cut one, whatever fails (a full disk, a kill).
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // removes the temporary file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Starts the temporary file in the target's folder. `record`, when not empty, names the
  // record the output is made from: an output that is that file (or a link to it) is refused
  // before anything is written. False with `error` set.
  bool Start(const std::string& target, const std::string& record, std::string& error);
  // False with `error` once a write has failed.
  bool Write(std::string_view bytes, std::string& error);
  // Syncs the temporary file and renames it over the target; false with `error` (and the
  // temporary file removed) when it cannot be.
  bool Commit(std::string& error);

 private:
  bool Flush(std::string& error);
  void Discard();

  std::string target_, temp_;
  int fd_ = -1;
  std::string buffer_;
};

// Whether `target` may not be an output made from `record` (may be empty): it is the record,
// a link to it or any link, or not a regular file. True with `error` saying why.
bool IsOutputRefused(const std::string& target, const std::string& record, std::string& error);

// Writes `text` to `target` by a ReplacingFile.
bool ReplaceFile(const std::string& target, const std::string& record, std::string_view text,
                 std::string& error);

// What forgetting did.
struct Forgotten {
  bool recordFound = false;  // there was a record to remove (or to take the child's lines from)
  int64_t linesRemoved = 0;  // with a child: that child's lines taken out
  int reportsRemoved = 0;    // report pages removed from ReportsFolder()
};

// Removes the record at `path` (a missing one is nothing to remove) and every report page in
// `reportsFolder` (may be empty). With `child`, only that child's lines go: the record is
// written anew beside itself without them and renamed, every other line kept as it was. Waits
// for a line being written (RecordFile). Refuses anything but a regular file. False with
// `error` otherwise.
bool ForgetRecord(const std::string& path, const std::string& child,
                  const std::string& reportsFolder, Forgotten& done, std::string& error);

// The name of a record's file without its folder and its extension ("class/mia.jsonl": "mia"),
// the child of its events that name none in a class's report.
std::string RecordName(const std::string& path);

// The whole record in memory (the tests, small records): every event and the count of lines
// set aside. A missing file is an empty record; false with `error` otherwise.
bool LoadRecord(const std::string& path, Record& record, std::string& error);
// Removes the record alone, as ForgetRecord without a child or reports.
bool RemoveRecord(const std::string& path, std::string& error);

}  // namespace practice
