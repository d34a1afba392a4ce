// Checks on rows of the text screen as the harness and TextPlane::RowText give them: one UTF-8
// line per row, blank cells as spaces, a two-column character once. Columns are 1-based, as
// the program's Locate counts them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tile9test {

// Screen columns that `text` takes (two for a full-width character).
int TextColumns(const std::string& text);

// The screen column at which `needle` starts in `row`; 0 when it is not there.
int ColumnOf(const std::string& row, const std::string& needle);

// The characters lying wholly in screen columns first..last of `row`, trailing blanks dropped.
std::string Slice(const std::string& row, int first, int last);

// Whether `row` shows `text` from column `col` on and nothing else: blanks before and after it.
testing::AssertionResult ShowsAt(const std::string& row, int col, const std::string& text);

// Whether `row` shows each text from its column on and blanks everywhere else; the texts in
// the order of their columns. With no texts: whether the row is blank.
testing::AssertionResult ShowsOnly(const std::string& row,
                                   const std::vector<std::pair<int, std::string>>& texts);

// Whether `row` shows `text` from column `col` on, whatever stands before and after it.
testing::AssertionResult HasAt(const std::string& row, int col, const std::string& text);

// Whether `row` starts with `text` (at column 1), whatever follows.
testing::AssertionResult StartsWith(const std::string& row, const std::string& text);

}  // namespace tile9test
