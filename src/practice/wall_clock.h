// Event times on the wall clock: the virtual time of an event added to the wall time at which
// virtual time began, written as local time with its offset from UTC.
#pragma once

#include <cstdint>
#include <string>

namespace practice {

// Milliseconds since 1970-01-01 UTC now.
int64_t WallNowMs();

// `unixMs` as local time, "2026-12-21T10:00:05.250+09:00".
std::string LocalTimeText(int64_t unixMs);

// Today's local midnight plus `secondsOfDay`, in milliseconds since 1970 (the wall time the
// harness gives its virtual clock's start).
int64_t TodayAtMs(int secondsOfDay);

// The wall clock of a front end whose virtual time keeps in step with real time (the window,
// the page): an event's time is the start's plus its virtual time, as long as the two agree
// within kDriftMs. When they part (virtual time gave up a long lag, after the computer slept),
// the start is moved so that the event falls at the real time again.
class PacedWallClock {
 public:
  static constexpr int64_t kDriftMs = 2000;
  // `nowMs` gives the real time in milliseconds since 1970 (WallNowMs outside the tests).
  explicit PacedWallClock(int64_t (*nowMs)() = WallNowMs) : nowMs_(nowMs), originMs_(nowMs()) {}
  // The wall time of virtual time `nanos`, in milliseconds since 1970.
  int64_t At(int64_t nanos);

 private:
  int64_t (*nowMs_)();
  int64_t originMs_;
};

// What a front end adds to each of its events: the session (one program run, so that the
// events of two windows open at once are told apart) and the child practising, if named.
struct RecordStamp {
  std::string session;  // NewSessionId() at the run's start
  std::string child;    // empty: no child named; else a name ValidChildName accepts
};

// A fresh session id: 16 hexadecimal digits from the system's random source, the first a letter.
std::string NewSessionId();

// A record line: "t", the wall time `wallMs` (milliseconds since 1970), then the event's name
// and the stamp's members, then the rest of the event's JSON object (from the program's
// recording, "e" first).
std::string StampedLine(int64_t wallMs, const RecordStamp& stamp, const std::string& json);

// The local day (days since 1970-01-01) of `unixMs`: today's is LocalDay(WallNowMs()).
int64_t LocalDay(int64_t unixMs);

}  // namespace practice
