/*
 * Builds the text of one JSON object by appending to a single string. A value method calls Key
 * first, which adds the separating comma and the quoted name, then appends the value in JSON form.
 * Json puts the braces round whatever has been gathered so far. Names are not compared, so a name
 * written twice appears twice.
 */
#include "platform/state.h"

#include <cmath>
#include <cstdio>

namespace pc98 {

std::string StateWriter::Quote(std::string_view text) {
  std::string out = "\"";
  // Read as unsigned, UTF-8 bytes from 0x80 up pass through unchanged; as a signed char they would
  // be negative and count as control codes.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void StateWriter::Key(std::string_view name) {
  if (!body_.empty()) body_ += ",";
  body_ += Quote(name);
  body_ += ":";
}

void StateWriter::Int(std::string_view name, long long value) {
  Key(name);
  body_ += std::to_string(value);
}

void StateWriter::Num(std::string_view name, double value) {
  Key(name);
  // JSON has no infinity or NaN.
  if (!std::isfinite(value)) {
    body_ += "null";
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", value);
  body_ += buf;
}

void StateWriter::Str(std::string_view name, std::string_view value) {
  Key(name);
  body_ += Quote(value);
}

void StateWriter::Bool(std::string_view name, bool value) {
  Key(name);
  body_ += value ? "true" : "false";
}

void StateWriter::Null(std::string_view name) {
  Key(name);
  body_ += "null";
}

void StateWriter::StrList(std::string_view name, const std::vector<std::string>& values) {
  Key(name);
  body_ += "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) body_ += ",";
    body_ += Quote(values[i]);
  }
  body_ += "]";
}

}  // namespace pc98
