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

// A record line: the event's JSON object (from the program's recording) with "t" put first,
// the wall time of virtual time `nanos` for a run whose virtual time 0 was at `originMs`.
std::string StampedLine(int64_t originMs, int64_t nanos, const std::string& json);

}  // namespace practice
