// The practice record's reader, its CSV and its report over any bytes: read whole or in pieces
// of the fuzzer's sizes, the same events and counts; every event's checked fields within their
// ranges; one CSV row of the header's cells for each event, no cell a formula; and a report.
//
// The input: four piece sizes (each byte + 1, used in turn), a byte whose lowest bit picks the
// language, then the record's bytes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_target.h"
#include "kit/record_format.h"
#include "practice/csv_export.h"
#include "practice/record_events.h"
#include "practice/report.h"

namespace {

namespace format = tile9::record_format;
using tile9fuzz::Require;

struct Read {
  std::vector<std::string> lines;
  practice::ReadCounts counts;
};

template <typename Each>
Read ReadRecord(std::string_view bytes, const size_t (&pieces)[4], bool whole, Each each) {
  Read read;
  practice::RecordReader reader([&](const practice::Event& event, std::string_view line) {
    read.lines.emplace_back(line);
    each(event, line);
  });
  if (whole) {
    reader.Feed(bytes);
  } else {
    for (size_t at = 0, i = 0; at < bytes.size(); at += pieces[i++ % 4]) {
      reader.Feed(bytes.substr(at, pieces[i % 4]));
    }
  }
  reader.Finish();
  read.counts = reader.Counts();
  return read;
}

void RequireChecked(const practice::Event& event, std::string_view line) {
  Require(line.size() <= practice::kMaxLineBytes, "an event's line over the limit");
  // The line alone reads as the event again (a CR before a CR LF is a blank of the line's).
  practice::Event again;
  Require(line.find('\n') == std::string_view::npos &&
              practice::ReadLine(line, again) == practice::LineKind::kEvent && again.t == event.t &&
              again.e == event.e && again.session == event.session &&
              again.child == event.child && again.fields.size() == event.fields.size(),
          "an event's line that does not read as the event");
  int64_t unixMs = 0;
  Require(practice::ParseWallTime(event.t, unixMs) && unixMs == event.unixMs,
          "an event's time that is none");
  Require(event.child.empty() || practice::ValidChildName(event.child), "a child that is none");
  Require(event.session.size() <= format::kMaxSessionBytes, "a session over its limit");
  if (event.kind == nullptr) return;
  Require(format::FindEvent(event.e) == event.kind, "an event of another kind");
  for (const format::Field* field : event.kind->fields) {
    switch (field->kind) {
      case format::FieldKind::kWhole: {
        const int64_t whole = event.Whole(*field);
        Require(whole >= field->min && whole <= field->max, "a whole number out of its range");
        break;
      }
      case format::FieldKind::kTruth: event.Truth(*field); break;
      case format::FieldKind::kName: {
        bool known = false;
        for (std::string_view name : field->names) known = known || event.Name(*field) == name;
        Require(known, "a name the format does not have");
        break;
      }
      case format::FieldKind::kKey: {
        const std::string& key = event.Name(*field);
        Require(key == format::kOtherKey || (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f),
                "a key that is none");
        break;
      }
    }
  }
}

// The CSV's rows, each its cells (quotes, doubled quotes, CR LF row ends).
std::vector<std::vector<std::string>> Cells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted && c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
      row.back() += '"';
      ++i;
    } else if (c == '"') {
      Require(quoted || row.back().empty(), "a quote inside an unquoted cell");
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      row.emplace_back();
    } else if (!quoted && c == '\r') {
      Require(i + 1 < csv.size() && csv[i + 1] == '\n', "a CR of its own outside quotes");
      rows.push_back(row);
      row.assign(1, "");
      ++i;
    } else {
      Require(quoted || c != '\n', "an LF of its own outside quotes");
      row.back() += c;
    }
  }
  Require(!quoted && row == std::vector<std::string>(1), "a CSV that does not end its last row");
  return rows;
}

// Whether column `column` holds whole numbers (a field of kCsvFields, after "t" and "e").
bool NumberColumn(size_t column) {
  return column >= 2 && column < 2 + format::kCsvFields.size() &&
         format::kCsvFields[column - 2]->kind == format::FieldKind::kWhole;
}

void RequireNoFormula(const std::vector<std::string>& row) {
  for (size_t column = 0; column < row.size(); ++column) {
    const std::string& cell = row[column];
    // The reader's texts hold no control character, so no cell does either.
    Require(std::none_of(cell.begin(), cell.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
            "a control character in a cell");
    // A formula's first character after any blanks, or its full-width form.
    const std::string_view text = std::string_view(cell).substr(
        std::min(cell.find_first_not_of(' '), cell.size()));
    bool runs = !text.empty() && std::string_view("=+-@\t\r\n").find(text[0]) != std::string_view::npos;
    for (std::string_view wide : {"＝", "＋", "－", "＠"}) runs = runs || text.starts_with(wide);
    if (!runs) continue;
    Require(NumberColumn(column) && cell[0] == '-' && cell.size() > 1 &&
                cell.find_first_not_of("0123456789", 1) == std::string::npos,
            "a cell that a spreadsheet would run");
  }
}

}  // namespace

TILE9_FUZZ_TARGET(practice_record) {
  tile9fuzz::Input in(data, size);
  size_t pieces[4];
  for (size_t& piece : pieces) piece = size_t{in.Byte()} + 1;
  const practice::Language language = in.Byte() % 2 == 0 ? practice::kJapanese : practice::kEnglish;
  const std::string_view bytes = in.Bytes(size);

  const practice::CsvWriter writer(language);
  std::string rows;
  std::string child;  // the first child named, for one child's CSV
  size_t childRows = 0;
  const Read whole =
      ReadRecord(bytes, pieces, true, [&](const practice::Event& event, std::string_view line) {
        RequireChecked(event, line);
        const std::string row = writer.Row(event);
        Require(!row.empty(), "an event without its row");
        rows += row;
        if (child.empty()) child = event.child;
        childRows += !child.empty() && event.child == child;
      });
  const Read pieced = ReadRecord(bytes, pieces, false, [](const practice::Event&, std::string_view) {});
  Require(pieced.lines == whole.lines, "other events read in pieces");
  Require(pieced.counts.events == whole.counts.events &&
              pieced.counts.unreadable == whole.counts.unreadable &&
              pieced.counts.outOfRange == whole.counts.outOfRange,
          "other counts read in pieces");
  Require(whole.counts.events == static_cast<int64_t>(whole.lines.size()),
          "events counted that were not given");

  const std::string csv = practice::RecordCsv(bytes, language);
  Require(csv == practice::CsvWriter::Header() + rows, "a CSV other than its header and rows");
  const auto cells = Cells(csv);
  Require(cells.size() == whole.lines.size() + 1, "not one CSV row an event");
  for (const auto& row : cells) {
    Require(row.size() == cells[0].size(), "a CSV row of another number of cells");
    RequireNoFormula(row);
  }
  if (!child.empty()) {
    Require(Cells(practice::RecordCsv(bytes, language, child)).size() == childRows + 1,
            "one child's CSV with another number of rows");
  }

  const practice::Record record = practice::ReadEvents(bytes);
  Require(record.events.size() == whole.lines.size() && record.skipped == whole.counts.SetAside(),
          "a record held in memory other than read");
  // The report of the whole record, of its first child, and of the class it may be a part of,
  // on a day of its own record so that some lines are placed and some set aside.
  const int64_t today = practice::DayNumber("2026-12-21") + static_cast<int64_t>(size % 30);
  Require(!practice::ReportPage(bytes, language, today).empty(), "no report page");
  practice::ReportPage(bytes, language, today, child);
  practice::ClassReportPage({{"a", std::string(bytes)}, {"b", std::string(bytes.substr(bytes.size() / 2))}},
                            language, today);
  return 0;
}
