/*
 * Reads a record's text line by line into events. ReadEvents cuts the lines and gives those that
 * are not blank to ParseEvent, which runs a FlatParser over the line and then checks that the time
 * and name are usable. The parser's methods share one position, i_, and move it forward as they
 * accept input; a failure ends the line, with no attempt to recover inside it. The typed getters
 * on Event look members up afterwards by name and kind.
 */
#include "practice/record_events.h"

#include <cctype>
#include <cstdlib>

namespace practice {

namespace {

// A reader for the flat objects the record holds: no nesting, no arrays.
class FlatParser {
 public:
  explicit FlatParser(std::string_view text) : s_(text) {}

  // Fills the event while reading, so a false result can leave it partly filled. ReadEvents drops
  // such an event.
  bool Object(Event& event) {
    Blanks();
    if (!Take('{')) return false;
    Blanks();
    if (Take('}')) return End();
    for (;;) {
      std::string name;
      Value value;
      Blanks();
      if (!String(name)) return false;
      Blanks();
      if (!Take(':')) return false;
      Blanks();
      if (!Scalar(value)) return false;
      // A "t" or "e" that is not text goes in with the other fields; event.t or event.e then stays
      // empty unless a text member sets it, and ParseEvent refuses the line. If one is repeated as
      // text, the last wins.
      if (name == "t" && value.kind == Value::kText) {
        event.t = std::move(value.text);
      } else if (name == "e" && value.kind == Value::kText) {
        event.e = std::move(value.text);
      } else {
        event.fields.emplace_back(std::move(name), std::move(value));
      }
      Blanks();
      if (Take('}')) return End();
      // After a comma the loop needs another quoted name, so {"a":1,} fails.
      if (!Take(',')) return false;
    }
  }

 private:
  // Anything but blanks after the closing brace makes the whole line unreadable.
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
    // substr shortens itself near the end of the text, so a cut-off word just compares unequal.
    // The character after the word is not checked here: in "truex" the x fails in Object, which
    // wants a comma or brace.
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
  // A JSON string; \u escapes of the Basic Multilingual Plane become UTF-8.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char x = s_[i_++];
      switch (x) {
        case '"': case '\\': case '/': out += x; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (i_ + 4 > s_.size()) return false;
          unsigned code = 0;
          for (int k = 0; k < 4; ++k) {
            const int h = Hex(s_[i_++]);
            if (h < 0) return false;
            code = code * 16 + h;
          }
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
          } else {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
          }
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote, as in a line cut off in mid-write.
    return false;
  }
  // Expects a freshly made Value: false and null set only what differs from the defaults, so null
  // stays an empty text.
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
    // A number: the longest run of number characters, all of it read by strtod.
    const size_t start = i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                              s_[i_] == '+' || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
    }
    if (i_ == start) return false;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string digits(s_.substr(start, i_ - start));
    char* end = nullptr;
    value.kind = Value::kNumber;
    value.number = std::strtod(digits.c_str(), &end);
    // The run may hold number characters in a wrong order. For "1-2" strtod stops after the 1,
    // short of the end, and the line is refused.
    return end == digits.c_str() + digits.size();
  }

  std::string_view s_;
  size_t i_ = 0;
};

// Returns the first match, so of two fields with one name the earlier counts. The pointer goes
// into event.fields and lasts until that vector changes.
const Value* Find(const Event& event, std::string_view name) {
  for (const auto& [key, value] : event.fields) {
    if (key == name) return &value;
  }
  return nullptr;
}

}  // namespace

double Event::Number(std::string_view name, double fallback) const {
  const Value* v = Find(*this, name);
  return v != nullptr && v->kind == Value::kNumber ? v->number : fallback;
}

// A missing member, one of another kind and a stored false all give false.
bool Event::Bool(std::string_view name) const {
  const Value* v = Find(*this, name);
  return v != nullptr && v->kind == Value::kBool && v->truth;
}

std::string Event::Text(std::string_view name) const {
  const Value* v = Find(*this, name);
  return v != nullptr && v->kind == Value::kText ? v->text : std::string();
}

bool ParseEvent(std::string_view line, Event& event) {
  // Clears what an earlier line left, since the parser appends to fields.
  event = Event();
  // Ten characters are what Day cuts from t; their form as a date is not checked.
  return FlatParser(line).Object(event) && event.t.size() >= 10 && !event.e.empty();
}

Record ReadEvents(std::string_view text) {
  Record record;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is still tried. start then becomes size + 1, which ends the
    // loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counting \r as blank keeps empty lines with Windows line ends out of the skipped count.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    Event event;
    if (ParseEvent(line, event)) {
      record.events.push_back(std::move(event));
    } else {
      ++record.skipped;
    }
  }
  return record;
}

}  // namespace practice
