// The table of screens against the program: each row's menu key starts the exercise it names,
// and a game's win is a member of the state it reports.
#include <gtest/gtest.h>

#include <string>

#include "replay/monkey_screens.h"
#include "replay_support.h"
#include "shell/screens.h"

namespace {

// The key that shows `form` from the main form ("" for the main form itself).
std::string OpenLine(std::string_view form) {
  for (const replay::SubForm& sub : replay::SubForms()) {
    if (sub.form == form) return std::string("grph ") + sub.openKey + "\nwait 1\n";
  }
  return "";
}

TEST(ScreenTable, EachMenuKeyStartsTheExerciseItsRowNames) {
  for (const tile9::ExerciseScreen& s : tile9::ExerciseScreens()) {
    const std::string at(s.screen);
    std::string script = "wait 1\n" + OpenLine(s.form) + "grph ";
    script.push_back(tile9::AccessKeyOf(s));
    script += "\nwait 2\nstate s\n";
    const tile9test::ReplayRun run = tile9test::RunReplay(script);
    ASSERT_EQ(run.exitCode, 0) << at << run.errors;
    const std::string state = run.State("s");
    EXPECT_EQ(tile9test::JsonString(state, "exercise"), tile9::ExerciseName(s.screen)) << at;
    const size_t slash = s.screen.find('/');
    if (slash != std::string_view::npos) {
      EXPECT_EQ(tile9test::JsonString(state, "SubtractionDrillKind"), s.screen.substr(slash + 1))
          << at;
    }
    if (!s.winVariable.empty()) {
      std::string member = "\"";
      member.append(s.winVariable).append("\":");
      EXPECT_NE(state.find(member), std::string::npos) << at << ": " << state;
    }
  }
}

}  // namespace
