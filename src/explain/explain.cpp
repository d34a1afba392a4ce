// SETSUMEI: the explanation pages, one page per key press.
#include "explain/explain.h"

#include "explain/explanation_pages.h"
#include "i18n/translate.h"
#include "kit/exercise_kit.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

constexpr int kPromptColour = 6;
constexpr int kWaitColour = 7;

void ShowPage(const ExplanationPage& page, int number) {
  const std::string context = ExplanationPageContext(number);
  pc98::Cls();
  for (const ExplanationLine& line : page.lines) {
    if (line.pauseFirst) pc98::CountSteps(ExplanationPauseSteps);
    pc98::Colour(line.colour);
    pc98::Locate(line.row, line.column);
    pc98::Print(i18n::Translate(context, line.text));
  }
  if (page.pauseBeforePrompt) pc98::CountSteps(ExplanationPauseSteps);
  pc98::Colour(kPromptColour);
  pc98::Locate(page.promptRow, 1);
  // The prompt's line feed on row 25 scrolls the text plane up one row.
  pc98::Print(i18n::Translate(kExplanationPromptContext, ExplanationPrompt));
}

}  // namespace

void ShowExplanationPages() {
  int pageNumber = 0;
  const ScopedStateReport report("explain", [&pageNumber](pc98::StateWriter& out) {
    out.Int("ExplanationPage", pageNumber);
  });
  for (const ExplanationPage& page : ExplanationPages) {
    ++pageNumber;
    ShowPage(page, pageNumber);
    pc98::Colour(kWaitColour);
    WaitForAnyKey();
  }
}

}  // namespace tile9
