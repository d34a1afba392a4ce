#include "practice/csv_export.h"

#include "practice/svg_chart.h"

namespace practice {

namespace {

// The record's fields in the order of the columns after "t" and "e".
constexpr const char* kColumns[] = {"x",   "drill", "shown", "a",   "b",     "key",   "right",
                                    "hint", "ms",   "len",   "col", "hit",   "speed", "result"};

// One cell: quoted when it holds a comma, a quote or a line end; a text that a spreadsheet
// would take for a formula (=, +, -, @ first) is led by an apostrophe.
std::string Cell(const std::string& text, bool isText) {
  std::string cell = text;
  if (isText && !cell.empty() &&
      (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@')) {
    cell = "'" + cell;
  }
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ValueCell(const Value& v) {
  switch (v.kind) {
    case Value::kBool: return v.truth ? "true" : "false";
    case Value::kNumber: {
      const long long whole = static_cast<long long>(v.number);
      return static_cast<double>(whole) == v.number ? std::to_string(whole) : Figure(v.number);
    }
    case Value::kText: return Cell(v.text, true);
  }
  return "";
}

}  // namespace

std::string RecordCsv(const Record& record) {
  std::string csv = "t,e";
  for (const char* c : kColumns) csv += std::string(",") + c;
  csv += "\r\n";
  for (const Event& e : record.events) {
    csv += Cell(e.t, false) + "," + Cell(e.e, true);
    for (const char* c : kColumns) {
      csv += ",";
      for (const auto& [name, value] : e.fields) {
        if (name == c) {
          csv += ValueCell(value);
          break;
        }
      }
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace practice
