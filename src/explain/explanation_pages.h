// The eleven explanation pages for parents and teachers, as data (module SETSUMEI).
#pragma once

#include <string>
#include <vector>

namespace tile9 {

// One line of a page: printed at (row, column) in a text colour (2 red, 6 yellow, 7 white),
// followed by a line feed. With pauseFirst, an uncalibrated pause comes before it.
struct ExplanationLine {
  int row;
  int colour;
  std::string text;
  int column = 1;
  bool pauseFirst = false;
};

struct ExplanationPage {
  std::vector<ExplanationLine> lines;
  int promptRow;                   // where the prompt is printed, in colour 6
  bool pauseBeforePrompt = false;  // an uncalibrated pause between the last line and the prompt
};

// The name of the teaching method the pages explain.
inline constexpr char TeachingMethodName[] = "型分け計算指導";

// The prompt every page ends with.
inline constexpr char ExplanationPrompt[] = "任意キーを押すと先へ進みます。";

// The contexts of the pages' texts in the catalogues: "page 1" to "page 11", and the prompt's.
inline std::string ExplanationPageContext(int page) { return "page " + std::to_string(page); }
inline constexpr char kExplanationPromptContext[] = "pages";

// Pages 1 to 11, in order.
extern const std::vector<ExplanationPage> ExplanationPages;

// The counting steps of one pause of the worked example: a count from 0 to 10000.
inline constexpr int ExplanationPauseSteps = 10001;

}  // namespace tile9
