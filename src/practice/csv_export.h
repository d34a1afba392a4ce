// The practice record as CSV for a spreadsheet: a header row and one row per event, every
// field of the record in a column of its own (empty where an event has none), then the child,
// the session, the local date and time, minutes and the exercise by its menu name.
#pragma once

#include <string>
#include <string_view>

#include "practice/record_events.h"
#include "practice/report_texts.h"

namespace practice {

class CsvWriter {
 public:
  // `child` keeps that child's events only; empty keeps every event. The exercise's name is
  // in `language`.
  explicit CsvWriter(Language language, std::string child = "");
  // The header row, with its line end.
  static std::string Header();
  // The row of `event` with its line end; empty for another child's event.
  std::string Row(const Event& event) const;

 private:
  Language language_;
  std::string child_;
};

// The CSV of a record's whole text (the web page, the tests).
std::string RecordCsv(std::string_view recordText, Language language, std::string_view child = "");

}  // namespace practice
