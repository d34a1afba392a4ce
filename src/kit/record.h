// The practice record as the exercises see it: one call per thing the child does. Each call
// hands one event (a flat JSON object, "e" naming it) with the virtual time to the sink a
// front end installed; with no sink nothing is recorded. Recording costs no platform step, so
// screens, logs and timing stay exactly as they are with or without it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tile9 {

// Receives each event: the virtual time in nanoseconds and the event's JSON object.
using RecordSink = std::function<void(int64_t nanos, const std::string& json)>;

// Installs `sink` for the guard's lifetime (front ends only).
class RecordSinkScope {
 public:
  explicit RecordSinkScope(RecordSink sink);
  ~RecordSinkScope();
  RecordSinkScope(const RecordSinkScope&) = delete;
  RecordSinkScope& operator=(const RecordSinkScope&) = delete;
};

// Virtual time passed since construction, for an answer's or an exercise's duration.
class Stopwatch {
 public:
  Stopwatch();
  int64_t Ms() const;
  // Whether the key read last came into the keyboard buffer before the stopwatch started: an
  // answer typed ahead of its question.
  bool KeyTypedAhead() const;

 private:
  int64_t start_;
};

// A program run: "session_start" now, "session_end" with its length when the guard goes,
// unwinding included.
class RecordedSession {
 public:
  RecordedSession();
  ~RecordedSession();
  RecordedSession(const RecordedSession&) = delete;
  RecordedSession& operator=(const RecordedSession&) = delete;

 private:
  Stopwatch time_;
};

// An exercise run: "enter" now and "leave" with the time spent when the guard goes.
class RecordedExercise {
 public:
  explicit RecordedExercise(std::string_view name);
  ~RecordedExercise();
  RecordedExercise(const RecordedExercise&) = delete;
  RecordedExercise& operator=(const RecordedExercise&) = delete;

 private:
  std::string name_;
  Stopwatch time_;
};

// The key as recorded: its character for a printable ASCII key, "other" for any other.
std::string RecordedKey(int key);

// In each answer below, `ahead`: its key was typed ahead of the question (Stopwatch::
// KeyTypedAhead).
// The complement exercise with numbers: `shown` asked, `key` pressed, `ms` after the digit
// appeared; `hint` when the tile hint was shown before this key.
void RecordComplementAnswer(int shown, int key, bool right, int64_t ms, bool hint, bool ahead);
// The complement exercise with tiles: `shown` demonstrated, Return pressed after `ms`.
void RecordComplementShown(int shown, int64_t ms, bool ahead);
// A drill question minuend - subtrahend of drill `kind`, Return pressed after `ms`.
void RecordDrillQuestion(std::string_view kind, int minuend, int subtrahend, int64_t ms,
                         bool ahead);
// A key answering the race's problem minuend - subtrahend, `ms` after the problem appeared.
void RecordRaceAnswer(int minuend, int subtrahend, int key, bool right, int64_t ms, bool ahead);
// A race's end: record_format::kWon, kLost or kLeft, `ms` after its start key.
void RecordRaceEnd(std::string_view result, int64_t ms);
// A falling bar of `length` landed in `column`; `hit` when that is its friend's; `speed` as
// shown on the board.
void RecordBar(int length, int column, bool hit, int speed);

}  // namespace tile9
