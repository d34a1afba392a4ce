#include "kit/record.h"

#include <cassert>
#include <utility>

#include "kit/record_format.h"
#include "platform/pc98.h"
#include "platform/state.h"

namespace tile9 {

namespace format = record_format;

namespace {

RecordSink& Sink() {
  static RecordSink sink;
  return sink;
}

bool Recording() { return static_cast<bool>(Sink()); }

const format::EventKind& Kind(std::string_view name) {
  const format::EventKind* kind = format::FindEvent(name);
  assert(kind != nullptr && "an event the record's format does not have");
  return *kind;
}

// One event's JSON object as the record's format gives it: "e", then each of the event's
// fields in the format's order. A field out of that order, one of another kind, or a name not
// among a field's names is a programmer's error: the reader would set the line aside.
class EventWriter {
 public:
  explicit EventWriter(std::string_view event) : kind_(Kind(event)) {
    out_.Str(format::kEvent, kind_.name);
  }
  void Whole(const format::Field& field, long long value) {
    Next(field, format::FieldKind::kWhole);
    // A duration over the longest the record reads (a window left open for weeks) is written
    // as the longest, so that its line still reads.
    if (&field == &format::kMs && value > format::kMaxMs) value = format::kMaxMs;
    out_.Int(field.name, value);
  }
  void Truth(const format::Field& field, bool value) {
    Next(field, format::FieldKind::kTruth);
    out_.Bool(field.name, value);
  }
  void Name(const format::Field& field, std::string_view value) {
    Next(field, format::FieldKind::kName);
    bool known = false;
    for (std::string_view name : field.names) known = known || name == value;
    assert(known && "a name the format does not have");
    (void)known;
    out_.Str(field.name, value);
  }
  void Key(const format::Field& field, std::string_view key) {
    Next(field, format::FieldKind::kKey);
    out_.Str(field.name, key);
  }
  std::string Json() const {
    assert(next_ == kind_.fields.size() && "an event written without all its fields");
    return out_.Json();
  }

 private:
  void Next(const format::Field& field, format::FieldKind kind) {
    assert(next_ < kind_.fields.size() && kind_.fields[next_] == &field && field.kind == kind &&
           "a field out of the format's order");
    (void)field;
    (void)kind;
    ++next_;
  }
  const format::EventKind& kind_;
  size_t next_ = 0;
  pc98::StateWriter out_;
};

// Hands the event to the sink; `fill` writes its fields after "e".
template <typename Fill>
void Emit(std::string_view event, Fill fill) {
  if (!Recording()) return;
  EventWriter out(event);
  fill(out);
  Sink()(pc98::VirtualNanos(), out.Json());
}

}  // namespace

RecordSinkScope::RecordSinkScope(RecordSink sink) { Sink() = std::move(sink); }
RecordSinkScope::~RecordSinkScope() { Sink() = nullptr; }

Stopwatch::Stopwatch() : start_(pc98::VirtualNanos()) {}
int64_t Stopwatch::Ms() const { return (pc98::VirtualNanos() - start_) / 1000000; }
bool Stopwatch::KeyTypedAhead() const {
  const int64_t arrival = pc98::KeyArrivalNanos();
  return arrival >= 0 && arrival < start_;
}

RecordedSession::RecordedSession() {
  Emit(format::kSessionStart, [](EventWriter&) {});
}

RecordedSession::~RecordedSession() {
  Emit(format::kSessionEnd, [this](EventWriter& out) { out.Whole(format::kMs, time_.Ms()); });
}

RecordedExercise::RecordedExercise(std::string_view name) : name_(name) {
  Emit(format::kEnter, [this](EventWriter& out) { out.Name(format::kExercise, name_); });
}

RecordedExercise::~RecordedExercise() {
  Emit(format::kLeave, [this](EventWriter& out) {
    out.Name(format::kExercise, name_);
    out.Whole(format::kMs, time_.Ms());
  });
}

std::string RecordedKey(int key) {
  if (key > ' ' && key < 0x7f) return std::string(1, static_cast<char>(key));
  return std::string(format::kOtherKey);
}

void RecordComplementAnswer(int shown, int key, bool right, int64_t ms, bool hint, bool ahead) {
  Emit(format::kComplementAnswer, [&](EventWriter& out) {
    out.Whole(format::kShown, shown);
    out.Key(format::kKey, RecordedKey(key));
    out.Truth(format::kRight, right);
    out.Whole(format::kMs, ms);
    out.Truth(format::kHint, hint);
    out.Truth(format::kAhead, ahead);
  });
}

void RecordComplementShown(int shown, int64_t ms, bool ahead) {
  Emit(format::kComplementShown, [&](EventWriter& out) {
    out.Whole(format::kShown, shown);
    out.Whole(format::kMs, ms);
    out.Truth(format::kAhead, ahead);
  });
}

void RecordDrillQuestion(std::string_view kind, int minuend, int subtrahend, int64_t ms,
                         bool ahead) {
  Emit(format::kDrillQuestion, [&](EventWriter& out) {
    out.Name(format::kDrill, kind);
    out.Whole(format::kMinuend, minuend);
    out.Whole(format::kSubtrahend, subtrahend);
    out.Whole(format::kMs, ms);
    out.Truth(format::kAhead, ahead);
  });
}

void RecordRaceAnswer(int minuend, int subtrahend, int key, bool right, int64_t ms, bool ahead) {
  Emit(format::kRaceAnswer, [&](EventWriter& out) {
    out.Whole(format::kMinuend, minuend);
    out.Whole(format::kSubtrahend, subtrahend);
    out.Key(format::kKey, RecordedKey(key));
    out.Truth(format::kRight, right);
    out.Whole(format::kMs, ms);
    out.Truth(format::kAhead, ahead);
  });
}

void RecordRaceEnd(std::string_view result, int64_t ms) {
  Emit(format::kRaceEnd, [&](EventWriter& out) {
    out.Name(format::kResult, result);
    out.Whole(format::kMs, ms);
  });
}

void RecordBar(int length, int column, bool hit, int speed) {
  Emit(format::kBar, [&](EventWriter& out) {
    out.Whole(format::kLength, length);
    out.Whole(format::kColumn, column);
    out.Truth(format::kHit, hit);
    out.Whole(format::kSpeed, speed);
  });
}

}  // namespace tile9
