#include "kit/record.h"

#include <utility>

#include "platform/pc98.h"
#include "platform/state.h"

namespace tile9 {

namespace {

RecordSink& Sink() {
  static RecordSink sink;
  return sink;
}

bool Recording() { return static_cast<bool>(Sink()); }

// Hands the event to the sink; `fill` writes its fields after "e".
template <typename Fill>
void Emit(const char* event, Fill fill) {
  if (!Recording()) return;
  pc98::StateWriter out;
  out.Str("e", event);
  fill(out);
  Sink()(pc98::VirtualNanos(), out.Json());
}

}  // namespace

RecordSinkScope::RecordSinkScope(RecordSink sink) { Sink() = std::move(sink); }
RecordSinkScope::~RecordSinkScope() { Sink() = nullptr; }

Stopwatch::Stopwatch() : start_(pc98::VirtualNanos()) {}
int64_t Stopwatch::Ms() const { return (pc98::VirtualNanos() - start_) / 1000000; }

RecordedSession::RecordedSession() {
  Emit("session_start", [](pc98::StateWriter&) {});
}

RecordedSession::~RecordedSession() {
  Emit("session_end", [this](pc98::StateWriter& out) { out.Int("ms", time_.Ms()); });
}

RecordedExercise::RecordedExercise(std::string_view name) : name_(name) {
  Emit("enter", [this](pc98::StateWriter& out) { out.Str("x", name_); });
}

RecordedExercise::~RecordedExercise() {
  Emit("leave", [this](pc98::StateWriter& out) {
    out.Str("x", name_);
    out.Int("ms", time_.Ms());
  });
}

std::string RecordedKey(int key) {
  if (key > ' ' && key < 0x7f) return std::string(1, static_cast<char>(key));
  return "other";
}

void RecordComplementAnswer(int shown, int key, bool right, int64_t ms, bool hint) {
  Emit("complement_answer", [&](pc98::StateWriter& out) {
    out.Int("shown", shown);
    out.Str("key", RecordedKey(key));
    out.Bool("right", right);
    out.Int("ms", ms);
    out.Bool("hint", hint);
  });
}

void RecordComplementShown(int shown, int64_t ms) {
  Emit("complement_shown", [&](pc98::StateWriter& out) {
    out.Int("shown", shown);
    out.Int("ms", ms);
  });
}

void RecordDrillQuestion(const char* kind, int minuend, int subtrahend, int64_t ms) {
  Emit("drill_question", [&](pc98::StateWriter& out) {
    out.Str("drill", kind);
    out.Int("a", minuend);
    out.Int("b", subtrahend);
    out.Int("ms", ms);
  });
}

void RecordRaceAnswer(int minuend, int subtrahend, int key, bool right, int64_t ms) {
  Emit("race_answer", [&](pc98::StateWriter& out) {
    out.Int("a", minuend);
    out.Int("b", subtrahend);
    out.Str("key", RecordedKey(key));
    out.Bool("right", right);
    out.Int("ms", ms);
  });
}

void RecordRaceEnd(const char* result, int64_t ms) {
  Emit("race_end", [&](pc98::StateWriter& out) {
    out.Str("result", result);
    out.Int("ms", ms);
  });
}

void RecordBar(int length, int column, bool hit, int speed) {
  Emit("bar", [&](pc98::StateWriter& out) {
    out.Int("len", length);
    out.Int("col", column);
    out.Bool("hit", hit);
    out.Int("speed", speed);
  });
}

}  // namespace tile9
