// The practice record read back: one event per whole line of the record (JSON Lines), each a
// flat object of strings, numbers and truth values. A line cut off (a crash or a power cut in
// the middle of a write) or otherwise unreadable is skipped and counted, never the lines after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace practice {

// One member's value: text, a number, or true/false (null reads as the empty text).
struct Value {
  enum Kind { kText, kNumber, kBool } kind = kText;
  std::string text;
  double number = 0;
  bool truth = false;
};

struct Event {
  std::string t;  // local wall time, "2026-12-21T10:00:05.250+09:00"
  std::string e;  // the event's name
  std::vector<std::pair<std::string, Value>> fields;  // the other members, in order

  // A member's value; `fallback` when it is missing or of another kind.
  double Number(std::string_view name, double fallback = 0) const;
  bool Bool(std::string_view name) const;
  std::string Text(std::string_view name) const;
  // The local day of `t`, "2026-12-21".
  std::string_view Day() const { return std::string_view(t).substr(0, 10); }
};

struct Record {
  std::vector<Event> events;
  int skipped = 0;  // lines that could not be read
};

// Parses one line; false when it is not one whole flat object with "t" and "e" texts.
bool ParseEvent(std::string_view line, Event& event);

// Every event of a record's text, in order, with the count of lines skipped. Empty lines are
// neither events nor skipped.
Record ReadEvents(std::string_view text);

}  // namespace practice
