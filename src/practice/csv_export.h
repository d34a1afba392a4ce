// The practice record as CSV for a spreadsheet: a header row and one row per event, every
// field of the record in a column of its own (empty where an event has none).
#pragma once

#include <string>

#include "practice/record_events.h"

namespace practice {

std::string RecordCsv(const Record& record);

}  // namespace practice
