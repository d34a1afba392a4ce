/*
 * Measures and compares rows of the screen by column, although a UTF-8 row has different counts of
 * bytes, characters and columns. Widths come from decoding the text and adding up each character's
 * columns; the checks build on that or compare bytes directly, and on a mismatch return a failure
 * that carries the row or the reason.
 */
#include "screen_text.h"

#include "platform/text.h"

namespace tile9test {

int TextColumns(const std::string& text) {
  int columns = 0;
  for (char32_t ch : pc98::DecodeUtf8(text)) columns += pc98::CharColumns(ch);
  return columns;
}

int ColumnOf(const std::string& row, const std::string& needle) {
  const size_t at = row.find(needle);
  if (at == std::string::npos) return 0;
  // After two full-width characters of three bytes each, a needle at byte 6 is at column 5.
  return 1 + TextColumns(row.substr(0, at));
}

std::string Slice(const std::string& row, int first, int last) {
  std::u32string out;
  int col = 1;
  for (char32_t ch : pc98::DecodeUtf8(row)) {
    // A two-column character at column 4 is dropped when `last` is 4, as it ends in column 5.
    if (col >= first && col + pc98::CharColumns(ch) - 1 <= last) out.push_back(ch);
    col += pc98::CharColumns(ch);
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return pc98::EncodeUtf8(out);
}

testing::AssertionResult ShowsAt(const std::string& row, int col, const std::string& text) {
  const std::string blanks(col - 1, ' ');
  // The order matters: compare throws when its start lies past the row's end, and a row too short
  // for the blanks already fails the first test.
  if (row.compare(0, blanks.size(), blanks) != 0 ||
      row.compare(blanks.size(), text.size(), text) != 0 ||
      row.find_first_not_of(' ', blanks.size() + text.size()) != std::string::npos) {
    return testing::AssertionFailure() << "row is '" << row << "'";
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult ShowsOnly(const std::string& row,
                                   const std::vector<std::pair<int, std::string>>& texts) {
  std::string want;
  int col = 1;
  for (const auto& [at, text] : texts) {
    if (at < col) return testing::AssertionFailure() << "texts overlap at column " << at;
    want.append(at - col, ' ');
    want += text;
    col = at + TextColumns(text);
  }
  // `col` may be one past the last column, for a full row; beyond that the padding count would be
  // negative.
  if (col > pc98::TextPlane::kCols + 1) return testing::AssertionFailure() << "texts past the row";
  want.append(pc98::TextPlane::kCols + 1 - col, ' ');
  if (row != want) return testing::AssertionFailure() << "row is '" << row << "'";
  return testing::AssertionSuccess();
}

testing::AssertionResult HasAt(const std::string& row, int col, const std::string& text) {
  // Slice drops trailing blanks, so `text` must not end in one.
  if (Slice(row, col, col + TextColumns(text) - 1) != text) {
    return testing::AssertionFailure() << "'" << text << "' not at column " << col << " of '" << row << "'";
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult StartsWith(const std::string& row, const std::string& text) {
  if (row.compare(0, text.size(), text) != 0) {
    return testing::AssertionFailure() << "row is '" << row << "'";
  }
  return testing::AssertionSuccess();
}

}  // namespace tile9test
