// The practice record read back: one event per whole line of the record (JSON Lines), each a
// flat object of strings, numbers and truth values, checked against the record's format
// (kit/record_format.h). A line cut off (a crash or a power cut in the middle of a write),
// otherwise unreadable, or holding a field outside its range is set aside and counted, never
// the lines after it. Reading takes bounded memory whatever the record's size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/record_format.h"

namespace practice {

namespace format = tile9::record_format;

// One member's value: text, a number, or true/false (null reads as the empty text).
struct Value {
  enum Kind { kText, kNumber, kBool } kind = kText;
  std::string text;  // a text, or a number as it is written ("1e300", "-1")
  double number = 0;
  bool truth = false;
};

struct Event {
  std::string t;        // local wall time, "2026-12-21T10:00:05.250+09:00"
  std::string e;        // the event's name
  std::string session;  // the program run it belongs to; empty in records before sessions
  std::string child;    // the child practising; empty when none was named
  int64_t unixMs = 0;   // t in milliseconds since 1970 UTC
  // The event's kind in the format; nullptr for an event this program does not know (a later
  // version's), which is read but counts in no figure.
  const format::EventKind* kind = nullptr;
  std::vector<std::pair<std::string, Value>> fields;  // the other members, in order

  // The checked accessors: the value of a field of this event's kind, which the reader has
  // found present and in its range (an added field absent from a line written before it reads
  // as false). Asking for a field the event does not have is a programmer's error (asserted).
  int64_t Whole(const format::Field& field) const;
  bool Truth(const format::Field& field) const;
  const std::string& Name(const format::Field& field) const;  // kName and kKey fields

  // A member by its name, of whatever kind; nullptr when absent (the CSV, the tests).
  const Value* Find(std::string_view name) const;
  // The local day of `t`, "2026-12-21".
  std::string_view Day() const { return std::string_view(t).substr(0, 10); }
  bool Is(std::string_view name) const { return e == name; }
};

// Whether `name` may name a child (format::kMaxChildBytes): the window's --child, the page's
// choice and the reader check it alike.
bool ValidChildName(std::string_view name);

// What one line of a record is.
enum class LineKind {
  kEvent,       // an event, read and checked
  kBlank,       // only blanks: neither an event nor set aside
  // Not one whole flat object of UTF-8 text with "t" and "e" as texts and no member twice (a
  // cut line among them).
  kUnreadable,
  // A wall time that is none, a session, child or event's name that is not a text of theirs,
  // or a known event with a field missing (but for one added since), of the wrong kind or outside its range (a whole
  // number written as anything but its digits: "-0", "1.0", "1e2").
  kOutOfRange,
};

// Reads one line (without its line end) into `event`.
LineKind ReadLine(std::string_view line, Event& event);

// A record's lines longer than this are unreadable without being kept in memory.
inline constexpr size_t kMaxLineBytes = 64 * 1024;

struct ReadCounts {
  int64_t events = 0, unreadable = 0, outOfRange = 0;
  int64_t SetAside() const { return unreadable + outOfRange; }
};

// Reads a record from its bytes as they come, in pieces of any size: each event goes to the
// sink with its line as it stands in the record (without its line end, LF or CR LF). A line
// longer than kMaxLineBytes is counted unreadable.
class RecordReader {
 public:
  using Sink = std::function<void(const Event& event, std::string_view line)>;
  explicit RecordReader(Sink sink) : sink_(std::move(sink)) {}
  void Feed(std::string_view bytes);
  // The end of the record: a last line without its line end is read too. The reader then
  // takes the bytes of another record from its start, its counts going on.
  void Finish();
  const ReadCounts& Counts() const { return counts_; }

 private:
  void Line(std::string_view line);

  Sink sink_;
  std::string pending_;  // the start of a line not yet ended
  bool overlong_ = false;
  Event event_;
  ReadCounts counts_;
};

// A whole record held in memory (the tests, small records).
struct Record {
  std::vector<Event> events;
  int64_t skipped = 0;  // lines set aside
};
Record ReadEvents(std::string_view text);

// A wall time of the record ("2026-12-21T10:00:05.250+09:00") in milliseconds since 1970 UTC;
// false when it is not of that form or names no real date and time.
bool ParseWallTime(std::string_view text, int64_t& unixMs);

// Days since 1970-01-01 of a "2026-12-21" day (0 when it is not one), and back.
int64_t DayNumber(std::string_view day);
std::string DayText(int64_t dayNumber);

}  // namespace practice
