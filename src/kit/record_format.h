// The practice record's format, written once: the members every line has, each event's name
// and fields with the range of each, the exercises and the race's results. The exercises'
// recording (kit/record.cpp) writes by it; the reader, the report and the CSV (src/practice)
// read by it, so a field a writer does not know cannot be read and one outside its range is
// never taken as a figure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tile9::record_format {

// Members of every line, before the event's own fields: the wall time, the event's name, the
// program run it belongs to and the child practising (absent when no child was named).
inline constexpr std::string_view kTime = "t";
inline constexpr std::string_view kEvent = "e";
inline constexpr std::string_view kSession = "session";
inline constexpr std::string_view kChild = "child";

// The exercises as the record names them ("enter" and "leave"'s "x").
inline constexpr std::string_view kComplementWithNumbers = "ComplementWithNumbers";
inline constexpr std::string_view kComplementWithTiles = "ComplementWithTiles";
inline constexpr std::string_view kSubtractionDrill = "RunSubtractionDrill";
inline constexpr std::string_view kRaceGame = "RunRaceGame";
inline constexpr std::string_view kFallingTileGame = "FallingTileGame";
inline constexpr std::string_view kExplanationPages = "ShowExplanationPages";
inline constexpr std::array<std::string_view, 6> kExercises = {
    kComplementWithNumbers, kComplementWithTiles, kSubtractionDrill,
    kRaceGame,              kFallingTileGame,     kExplanationPages};

// The drills ("drill_question"'s "drill"), in the menu's order.
inline constexpr std::array<std::string_view, 5> kDrills = {
    "UpTo9", "NineMinusTwo", "NineMinusSeven", "SevenMinusThree", "AllTypes"};

// A race's end ("race_end"'s "result").
inline constexpr std::string_view kWon = "won";
inline constexpr std::string_view kLost = "lost";
inline constexpr std::string_view kLeft = "left";
inline constexpr std::array<std::string_view, 3> kResults = {kWon, kLost, kLeft};

// A key that does not answer with a character of its own.
inline constexpr std::string_view kOtherKey = "other";

// The events.
inline constexpr std::string_view kSessionStart = "session_start";
inline constexpr std::string_view kSessionEnd = "session_end";
inline constexpr std::string_view kEnter = "enter";
inline constexpr std::string_view kLeave = "leave";
inline constexpr std::string_view kComplementAnswer = "complement_answer";
inline constexpr std::string_view kComplementShown = "complement_shown";
inline constexpr std::string_view kDrillQuestion = "drill_question";
inline constexpr std::string_view kRaceAnswer = "race_answer";
inline constexpr std::string_view kRaceEnd = "race_end";
inline constexpr std::string_view kBar = "bar";

// What a field holds: a whole number in [min, max], true or false, one of `names`, or a key
// (one printable ASCII character other than the blank, or kOtherKey).
enum class FieldKind { kWhole, kTruth, kName, kKey };

struct Field {
  std::string_view name;
  FieldKind kind;
  int64_t min = 0, max = 0;                 // kWhole
  std::span<const std::string_view> names;  // kName
  // Added to its events after their first version: absent from the lines written before it
  // (a truth absent reads as false), present in every line since.
  bool added = false;
};

// Durations: at most 31 days (a window left open over a holiday still reads).
inline constexpr int64_t kMaxMs = int64_t{31} * 24 * 3600 * 1000;

inline constexpr Field kMs{"ms", FieldKind::kWhole, 0, kMaxMs, {}};
inline constexpr Field kExercise{"x", FieldKind::kName, 0, 0, kExercises};
inline constexpr Field kShown{"shown", FieldKind::kWhole, 1, 4, {}};
inline constexpr Field kKey{"key", FieldKind::kKey, 0, 0, {}};
inline constexpr Field kRight{"right", FieldKind::kTruth, 0, 0, {}};
inline constexpr Field kHint{"hint", FieldKind::kTruth, 0, 0, {}};
// The answering key came before the question it answers appeared (typed ahead, from the
// keyboard buffer): its `ms` is no answer time.
inline constexpr Field kAhead{"ahead", FieldKind::kTruth, 0, 0, {}, true};
inline constexpr Field kDrill{"drill", FieldKind::kName, 0, 0, kDrills};
inline constexpr Field kMinuend{"a", FieldKind::kWhole, 0, 9, {}};
inline constexpr Field kSubtrahend{"b", FieldKind::kWhole, 0, 9, {}};
inline constexpr Field kResult{"result", FieldKind::kName, 0, 0, kResults};
inline constexpr Field kLength{"len", FieldKind::kWhole, 1, 4, {}};
inline constexpr Field kColumn{"col", FieldKind::kWhole, -1, 13, {}};
inline constexpr Field kHit{"hit", FieldKind::kTruth, 0, 0, {}};
// The falling speed as the board shows it: (FallDelay + 5000) / 1000 with FallDelay a 32-bit
// multiple of 1000.
inline constexpr Field kSpeed{"speed", FieldKind::kWhole, -2147478, 2147488, {}};

struct EventKind {
  std::string_view name;
  // Each present in every line of the event, in order (an `added` one from its version on).
  std::span<const Field* const> fields;
};

namespace detail {
inline constexpr const Field* kSessionEndFields[] = {&kMs};
inline constexpr const Field* kEnterFields[] = {&kExercise};
inline constexpr const Field* kLeaveFields[] = {&kExercise, &kMs};
inline constexpr const Field* kComplementAnswerFields[] = {&kShown, &kKey, &kRight, &kMs,
                                                           &kHint,  &kAhead};
inline constexpr const Field* kComplementShownFields[] = {&kShown, &kMs, &kAhead};
inline constexpr const Field* kDrillQuestionFields[] = {&kDrill, &kMinuend, &kSubtrahend, &kMs,
                                                        &kAhead};
inline constexpr const Field* kRaceAnswerFields[] = {&kMinuend, &kSubtrahend, &kKey, &kRight,
                                                     &kMs,      &kAhead};
inline constexpr const Field* kRaceEndFields[] = {&kResult, &kMs};
inline constexpr const Field* kBarFields[] = {&kLength, &kColumn, &kHit, &kSpeed};
}  // namespace detail

inline constexpr EventKind kEvents[] = {
    {kSessionStart, {}},
    {kSessionEnd, detail::kSessionEndFields},
    {kEnter, detail::kEnterFields},
    {kLeave, detail::kLeaveFields},
    {kComplementAnswer, detail::kComplementAnswerFields},
    {kComplementShown, detail::kComplementShownFields},
    {kDrillQuestion, detail::kDrillQuestionFields},
    {kRaceAnswer, detail::kRaceAnswerFields},
    {kRaceEnd, detail::kRaceEndFields},
    {kBar, detail::kBarFields},
};

// The event named `name`, or nullptr for a name this program does not know.
constexpr const EventKind* FindEvent(std::string_view name) {
  for (const EventKind& kind : kEvents) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

// The columns of the CSV export after "t" and "e": every field of every event, once, in the
// order of the export's first version (spreadsheets rely on it).
inline constexpr std::array<const Field*, 14> kCsvFields = {
    &kExercise, &kDrill, &kShown, &kMinuend, &kSubtrahend, &kKey,   &kRight,
    &kHint,     &kMs,    &kLength, &kColumn, &kHit,        &kSpeed, &kResult};
// The fields added since, as the last columns of the export, after its own (empty on a line
// written before its field).
inline constexpr std::array<const Field*, 1> kCsvAddedFields = {&kAhead};

// A child's name as an adult gives it: 1 to 40 bytes of UTF-8, no control character, not
// starting or ending with a blank.
inline constexpr size_t kMaxChildBytes = 40;
// An event's name, also a later version's that this program does not know: 1 to this many
// bytes of UTF-8 without a control character.
inline constexpr size_t kMaxEventBytes = 64;
// A session's id: a text of at most this many bytes (the program writes 16 hexadecimal digits).
inline constexpr size_t kMaxSessionBytes = 64;

}  // namespace tile9::record_format
