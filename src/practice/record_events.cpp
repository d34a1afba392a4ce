#include "practice/record_events.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace practice {

namespace {

// The length of the UTF-8 character at `at` (1 to 4), or 0 when the bytes there are not one:
// no overlong form, no surrogate, nothing above U+10FFFF.
size_t Utf8Length(std::string_view s, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[at + k]); };
  const unsigned char c = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) {
    length = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    length = 3;
    if (c == 0xe0) low = 0xa0;
    if (c == 0xed) high = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    length = 4;
    if (c == 0xf0) low = 0x90;
    if (c == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (at + length > s.size() || byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return 0;
  }
  return length;
}

// A reader for the flat objects the record holds: no nesting, no arrays. The members every
// line has go to the event's own members, the others to its fields.
class FlatParser {
 public:
  explicit FlatParser(std::string_view text) : s_(text) {}

  enum class Result { kRead, kUnreadable, kOutOfRange };

  Result Object(Event& event) {
    bool seenT = false, seenE = false, seenSession = false, seenChild = false;
    bool membersHold = true;
    Blanks();
    if (!Take('{')) return Result::kUnreadable;
    Blanks();
    for (bool more = !Take('}'); more;) {
      std::string name;
      Value value;
      Blanks();
      if (!String(name)) return Result::kUnreadable;
      Blanks();
      if (!Take(':')) return Result::kUnreadable;
      Blanks();
      if (!Scalar(value)) return Result::kUnreadable;
      // null reads as the empty text, which neither member below may be.
      const bool text = value.kind == Value::kText;
      if (name == format::kTime || name == format::kEvent) {
        // Without its time and its name as texts, a line is not an event at all (an empty one
        // is found below).
        bool& seen = name == format::kTime ? seenT : seenE;
        if (seen || !text) return Result::kUnreadable;
        seen = true;
        (name == format::kTime ? event.t : event.e) = std::move(value.text);
      } else if (name == format::kSession || name == format::kChild) {
        bool& seen = name == format::kSession ? seenSession : seenChild;
        if (seen) return Result::kUnreadable;
        seen = true;
        // Present, each is a text that is not empty.
        membersHold = membersHold && text && !value.text.empty();
        (name == format::kSession ? event.session : event.child) = std::move(value.text);
      } else {
        event.fields.emplace_back(std::move(name), std::move(value));
      }
      Blanks();
      more = !Take('}');
      if (more && !Take(',')) return Result::kUnreadable;
    }
    // The time and the name are there when not empty: each is a text, and only once.
    if (!End() || event.t.empty() || event.e.empty() || !Distinct(event.fields)) {
      return Result::kUnreadable;
    }
    return membersHold ? Result::kRead : Result::kOutOfRange;
  }

 private:
  // Whether no member's name comes twice: a line that names one twice says two things.
  static bool Distinct(const std::vector<std::pair<std::string, Value>>& fields) {
    if (fields.size() <= 16) {  // an event's few fields, compared without a copy
      for (size_t i = 0; i < fields.size(); ++i) {
        for (size_t k = i + 1; k < fields.size(); ++k) {
          if (fields[i].first == fields[k].first) return false;
        }
      }
      return true;
    }
    std::vector<std::string_view> names;
    names.reserve(fields.size());
    for (const auto& field : fields) names.push_back(field.first);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
  }
  bool End() {
    Blanks();
    return i_ == s_.size();
  }
  void Blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  bool Take(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool Hex4(unsigned& code) {
    if (i_ + 4 > s_.size()) return false;
    code = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = Hex(s_[i_++]);
      if (h < 0) return false;
      code = code * 16 + static_cast<unsigned>(h);
    }
    return true;
  }
  static void Utf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xc0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xe0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  // A JSON string of UTF-8 text: \u escapes become UTF-8, a surrogate pair one character; a
  // half of a pair alone, like bytes that are not UTF-8, is not text.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        // A run of characters as they stand, taken at once.
        const size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\' &&
               static_cast<unsigned char>(s_[i_]) >= 0x20) {
          const size_t length = Utf8Length(s_, i_);
          if (length == 0) return false;
          i_ += length;
        }
        out.append(s_, start, i_ - start);
        continue;
      }
      if (++i_ >= s_.size()) return false;
      const char x = s_[i_++];
      switch (x) {
        case '"': case '\\': case '/': out += x; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code) || (code >= 0xdc00 && code < 0xe000)) return false;
          if (code >= 0xd800 && code < 0xdc00) {
            unsigned low = 0;
            if (!Word("\\u") || !Hex4(low) || low < 0xdc00 || low >= 0xe000) return false;
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
          }
          Utf8(code, out);
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool Scalar(Value& value) {
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '"') {
      value.kind = Value::kText;
      return String(value.text);
    }
    if (Word("true")) {
      value.kind = Value::kBool;
      value.truth = true;
      return true;
    }
    if (Word("false")) {
      value.kind = Value::kBool;
      return true;
    }
    if (Word("null")) return true;
    return Number(value);
  }
  // A number as JSON writes one: -?(0|[1-9]digits)(.digits)?([eE][+-]?digits)?, kept as
  // written in `text` too.
  bool Number(Value& value) {
    const size_t start = i_;
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    value.kind = Value::kNumber;
    value.text.assign(s_, start, i_ - start);
    // The C library reads "1e999" as infinity; no figure takes a number but through
    // Event::Whole, which reads `text`.
    value.number = std::strtod(value.text.c_str(), nullptr);
    return true;
  }
  bool Digits() {
    const size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > start;
  }

  std::string_view s_;
  size_t i_ = 0;
};

// A number written as the record's writers write a whole one ("-1", "0", "42"; not "-0",
// "1.0" or "1e2"), in `whole`; false for any other number.
bool WholeNumber(const Value& v, int64_t& whole) {
  if (v.kind != Value::kNumber || v.text == "-0") return false;
  const char* end = v.text.data() + v.text.size();
  const auto [stop, error] = std::from_chars(v.text.data(), end, whole);
  return error == std::errc() && stop == end;
}

bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool LeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// A "2026-12-21" day: its year, month and day, false when it names no date.
bool CivilDay(std::string_view day, int& y, int& m, int& d) {
  return day.size() >= 10 && Digits(day, 0, 4, y) && day[4] == '-' && Digits(day, 5, 2, m) &&
         day[7] == '-' && Digits(day, 8, 2, d) && m >= 1 && m <= 12 && d >= 1 &&
         d <= DaysInMonth(y, m);
}

// 1 to `most` bytes of whole UTF-8 characters, none of them a control character (C0, DEL, C1).
bool PlainText(std::string_view text, size_t most) {
  if (text.empty() || text.size() > most) return false;
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8Length(text, i);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (length == 0 || c < 0x20 || c == 0x7f ||
        (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool FieldHolds(const format::Field& field, const Value& v) {
  int64_t whole = 0;
  switch (field.kind) {
    case format::FieldKind::kWhole:
      // Compared as a whole number, never a cast of a number that may not fit one.
      return WholeNumber(v, whole) && whole >= field.min && whole <= field.max;
    case format::FieldKind::kTruth: return v.kind == Value::kBool;
    case format::FieldKind::kName:
      if (v.kind != Value::kText) return false;
      for (std::string_view name : field.names) {
        if (v.text == name) return true;
      }
      return false;
    case format::FieldKind::kKey:
      return v.kind == Value::kText &&
             ((v.text.size() == 1 && v.text[0] > ' ' && v.text[0] < 0x7f) ||
              v.text == format::kOtherKey);
  }
  return false;
}

// Whether every field of the event's kind is there and holds what it may, and the members
// every line has are what they may be.
bool InRange(const Event& event) {
  if (!event.session.empty() && !PlainText(event.session, format::kMaxSessionBytes)) return false;
  if (!event.child.empty() && !ValidChildName(event.child)) return false;
  // A later version's event, not known here, still has a name that its CSV row can hold.
  if (event.kind == nullptr) return PlainText(event.e, format::kMaxEventBytes);
  for (const format::Field* field : event.kind->fields) {
    const Value* v = event.Find(field->name);
    if (v == nullptr ? !field->added : !FieldHolds(*field, *v)) return false;
  }
  return true;
}

const Value& Checked(const Event& event, const format::Field& field, format::FieldKind kind) {
  const Value* v = event.Find(field.name);
  bool belongs = false;
  if (event.kind != nullptr) {
    for (const format::Field* f : event.kind->fields) belongs = belongs || f == &field;
  }
  assert(belongs && field.kind == kind && (v != nullptr || field.added) &&
         "a field read that its event does not have");
  (void)belongs;
  (void)kind;
  static const Value kNothing;  // an added field a line from before it has not: false
  return v != nullptr ? *v : kNothing;
}

}  // namespace

int64_t Event::Whole(const format::Field& field) const {
  int64_t whole = 0;
  WholeNumber(Checked(*this, field, format::FieldKind::kWhole), whole);
  return whole;
}

bool Event::Truth(const format::Field& field) const {
  return Checked(*this, field, format::FieldKind::kTruth).truth;
}

const std::string& Event::Name(const format::Field& field) const {
  const format::FieldKind kind = field.kind == format::FieldKind::kKey ? format::FieldKind::kKey
                                                                         : format::FieldKind::kName;
  return Checked(*this, field, kind).text;
}

const Value* Event::Find(std::string_view name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return &value;
  }
  return nullptr;
}

bool ValidChildName(std::string_view name) {
  return PlainText(name, format::kMaxChildBytes) && name.front() != ' ' && name.back() != ' ';
}

LineKind ReadLine(std::string_view line, Event& event) {
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return LineKind::kBlank;
  event.t.clear();
  event.e.clear();
  event.session.clear();
  event.child.clear();
  event.fields.clear();
  event.kind = nullptr;
  event.unixMs = 0;
  switch (FlatParser(line).Object(event)) {
    case FlatParser::Result::kRead: break;
    case FlatParser::Result::kUnreadable: return LineKind::kUnreadable;
    case FlatParser::Result::kOutOfRange: return LineKind::kOutOfRange;
  }
  event.kind = format::FindEvent(event.e);
  if (!ParseWallTime(event.t, event.unixMs) || !InRange(event)) return LineKind::kOutOfRange;
  return LineKind::kEvent;
}

void RecordReader::Line(std::string_view line) {
  // A line end may be CR LF: the CR is part of the line end.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  switch (ReadLine(line, event_)) {
    case LineKind::kEvent:
      ++counts_.events;
      sink_(event_, line);
      break;
    case LineKind::kBlank: break;
    case LineKind::kUnreadable: ++counts_.unreadable; break;
    case LineKind::kOutOfRange: ++counts_.outOfRange; break;
  }
}

void RecordReader::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!overlong_ && pending_.size() + piece.size() > kMaxLineBytes) {
      // Too long to be an event: skipped to its line end without being kept.
      overlong_ = true;
      pending_.clear();
      pending_.shrink_to_fit();
    }
    if (end == std::string_view::npos) {
      if (!overlong_) pending_.append(piece);
      return;
    }
    if (overlong_) {
      ++counts_.unreadable;
    } else if (pending_.empty()) {
      Line(piece);  // a whole line in this piece: read where it lies
    } else {
      pending_.append(piece);
      Line(pending_);
    }
    pending_.clear();
    overlong_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void RecordReader::Finish() {
  if (overlong_) {
    ++counts_.unreadable;
  } else if (!pending_.empty()) {
    Line(pending_);
  }
  pending_.clear();
  overlong_ = false;
}

Record ReadEvents(std::string_view text) {
  Record record;
  RecordReader reader([&record](const Event& e, std::string_view) { record.events.push_back(e); });
  reader.Feed(text);
  reader.Finish();
  record.skipped = reader.Counts().SetAside();
  return record;
}

int64_t DayNumber(std::string_view day) {
  int y = 0, m = 0, d = 0;
  if (!CivilDay(day, y, m, d)) return 0;
  return DaysFromCivil(y, m, d);
}

std::string DayText(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
  return text;
}

bool ParseWallTime(std::string_view t, int64_t& unixMs) {
  int y, mo, d, h, mi, s, ms = 0, oh, om;
  if (t.size() != 29 || !CivilDay(t, y, mo, d) || t[10] != 'T' || !Digits(t, 11, 2, h) ||
      t[13] != ':' || !Digits(t, 14, 2, mi) || t[16] != ':' || !Digits(t, 17, 2, s) ||
      t[19] != '.' || !Digits(t, 20, 3, ms) || (t[23] != '+' && t[23] != '-') ||
      !Digits(t, 24, 2, oh) || t[26] != ':' || !Digits(t, 27, 2, om) || h > 23 || mi > 59 ||
      s > 60 || oh > 18 || om > 59) {
    return false;
  }
  const int64_t offset = (oh * 60 + om) * (t[23] == '-' ? -1 : 1);
  unixMs = ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms -
           offset * 60000;
  return true;
}

}  // namespace practice
