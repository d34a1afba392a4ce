#include "practice/csv_export.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace practice {

namespace {

// The columns after the record's own members and fields.
constexpr const char* kDateColumn = "date";
constexpr const char* kClockColumn = "time";
constexpr const char* kMinutesColumn = "minutes";
constexpr const char* kExerciseColumn = "exercise";

// Whether a spreadsheet would run `text` as a formula: =, +, - or @ first, or a tab, a carriage
// return or a line feed before one, blanks before any of them (a sheet may trim them), or the
// full-width forms ＝ ＋ － ＠, which a spreadsheet in Japanese takes as the ASCII ones.
bool Runs(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  if (std::string_view("=+-@\t\r\n").find(text.front()) != std::string_view::npos) return true;
  for (std::string_view wide : {"＝", "＋", "－", "＠"}) {
    if (text.substr(0, wide.size()) == wide) return true;
  }
  return false;
}

// A text's cell. One that a spreadsheet would run is led by an apostrophe; one holding a comma,
// a quote or a line end is quoted.
std::string Cell(std::string_view text) {
  std::string cell;
  if (Runs(text)) cell = "'";
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Whether the line has the field: one of its event's, and not an added one that a line from
// before it lacks.
bool Has(const Event& event, const format::Field& field) {
  if (event.kind == nullptr || (field.added && event.Find(field.name) == nullptr)) return false;
  for (const format::Field* f : event.kind->fields) {
    if (f == &field) return true;
  }
  return false;
}

// The cell of one of the event's fields. A whole number is left as it is, "-1" too: it comes
// from the checked reader (Event::Whole), so it is only digits after a minus, a number to a
// spreadsheet and never a formula.
std::string FieldCell(const Event& event, const format::Field& field) {
  switch (field.kind) {
    case format::FieldKind::kWhole: return std::to_string(event.Whole(field));
    case format::FieldKind::kTruth: return event.Truth(field) ? "true" : "false";
    case format::FieldKind::kName:
    case format::FieldKind::kKey: return Cell(event.Name(field));
  }
  return "";
}

// The exercise an event belongs to, as the record names it; empty for a session's events and
// events this program does not know.
std::string_view ExerciseOf(const Event& event) {
  if (event.Is(format::kEnter) || event.Is(format::kLeave)) return event.Name(format::kExercise);
  if (event.Is(format::kDrillQuestion)) return event.Name(format::kDrill);
  if (event.Is(format::kComplementAnswer)) return format::kComplementWithNumbers;
  if (event.Is(format::kComplementShown)) return format::kComplementWithTiles;
  if (event.Is(format::kRaceAnswer) || event.Is(format::kRaceEnd)) return format::kRaceGame;
  if (event.Is(format::kBar)) return format::kFallingTileGame;
  return "";
}

// The name of an exercise (or drill) in `language`: the report's text for it, or the record's
// name where the report has none.
std::string ExerciseName(std::string_view exercise, Language language) {
  if (exercise.empty()) return "";
  const std::string id = "drill." + std::string(exercise);
  for (const ReportText& text : ReportTexts()) {
    if (id == text.id) return std::string(Text(id, language));
  }
  return std::string(exercise);
}

// Minutes to the hundredth (0.6 s), rounded half up, on the rows that end a stretch of
// practice: a leave's time in its exercise. A session's end has its length in "ms" only, so
// that a spreadsheet's sum of the column is the time in the exercises, counted once.
std::string Minutes(const Event& event) {
  if (!event.Is(format::kLeave)) return "";
  const int64_t hundredths = (event.Whole(format::kMs) + 300) / 600;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

}  // namespace

CsvWriter::CsvWriter(Language language, std::string child)
    : language_(language), child_(std::move(child)) {}

std::string CsvWriter::Header() {
  std::string row;
  const auto column = [&row](std::string_view name) {
    if (!row.empty()) row += ',';
    row += name;
  };
  column(format::kTime);
  column(format::kEvent);
  for (const format::Field* field : format::kCsvFields) column(field->name);
  column(format::kChild);
  column(format::kSession);
  for (const char* name : {kDateColumn, kClockColumn, kMinutesColumn, kExerciseColumn}) column(name);
  for (const format::Field* field : format::kCsvAddedFields) column(field->name);
  return row + "\r\n";
}

std::string CsvWriter::Row(const Event& event) const {
  if (!child_.empty() && event.child != child_) return "";
  std::string row = Cell(event.t) + "," + Cell(event.e);
  for (const format::Field* field : format::kCsvFields) {
    row += ',';
    if (Has(event, *field)) row += FieldCell(event, *field);
  }
  // The local date and time of "2026-12-21T10:00:05.250+09:00", checked by the reader.
  const std::string_view t = event.t;
  const std::string_view clock = t.substr(std::min<size_t>(11, t.size()), 8);
  row += "," + Cell(event.child) + "," + Cell(event.session) + "," + Cell(t.substr(0, 10)) + "," +
         Cell(clock) + "," + Minutes(event) + "," +
         Cell(ExerciseName(ExerciseOf(event), language_));
  for (const format::Field* field : format::kCsvAddedFields) {
    row += ',';
    if (Has(event, *field)) row += FieldCell(event, *field);
  }
  return row + "\r\n";
}

std::string RecordCsv(std::string_view recordText, Language language, std::string_view child) {
  const CsvWriter writer(language, std::string(child));
  std::string csv = CsvWriter::Header();
  RecordReader reader([&](const Event& event, std::string_view) { csv += writer.Row(event); });
  reader.Feed(recordText);
  reader.Finish();
  return csv;
}

}  // namespace practice
