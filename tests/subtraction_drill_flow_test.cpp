// One subtraction drill run end to end through the headless harness: the question screen, the
// slide on Return, the praise, the question interval, the speed keys, keys typed ahead, ESC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/digit_glyphs.h"
#include "drawing/marks.h"
#include "drawing/tiles.h"
#include "drawing_frames.h"
#include "drills/problem_class.h"
#include "flow_checks.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "replay_support.h"
#include "screen_text.h"
#include "shell/exercises.h"

namespace {

using tile9test::Before;
using tile9test::Extent;
using tile9test::ExtentOf;
using tile9test::FirstAfter;
using tile9test::Frame;
using tile9test::Interval;
using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::kStep;
using tile9test::ReplayRun;
using tile9test::RunReplay;
using tile9test::ShowsAt;
using tile9test::StartsWith;

// Frames of the slide per class, half a second each.
int SlideFrames(int a, int b) {
  switch (tile9::ClassifyProblem(a, b)) {
    case tile9::ProblemClass::NothingTaken: return 0;
    case tile9::ProblemClass::KeepTheCan: return 15;
    case tile9::ProblemClass::TakeTheCan: return 14;
    default: return 16;
  }
}

// The question a-b as the drawing kit draws it on a screen of its own: the signs, the row with
// its can, the two digits.
Frame KitPicture(int a, int b) {
  return tile9test::DrawnAlone([a, b] {
    tile9test::UseDrillTileRow();
    tile9::MinusSign();
    tile9::EqualsSign();
    tile9::DrawTileRow(a, true);
    tile9::DrawDigit(a, 100, 250, 2, 2);
    tile9::DrawDigit(b, 300, 250, 2, 2);
  });
}

// The question of NineMinusTwo at the fixed clock 10:00:00, with Return 5 seconds later.
const char* const kQuestionScript =
    "state menu\n"
    "grph 2\n"
    "wait 2\n"
    "shot question\n"
    "state question\n"
    "wait 3\n"
    "shot waiting\n"
    "key Return\n"
    "state pressed\n"
    "wait 0.75\n"
    "shot sliding\n"
    "state sliding\n"
    "%PRAISE%"
    "state next\n"
    "shot next\n";

std::string QuestionScript(const std::string& praise) {
  std::string s = kQuestionScript;
  s.replace(s.find("%PRAISE%"), 8, praise);
  return s;
}

TEST(SubtractionDrillFlow, OneQuestionFromTheProblemToTheNextQuestion) {
  const ReplayRun run = RunReplay(QuestionScript("wait 20\n"));
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::string question = run.State("question");
  EXPECT_EQ(JsonString(question, "exercise"), "RunSubtractionDrill");
  EXPECT_EQ(JsonString(question, "SubtractionDrillKind"), "NineMinusTwo");
  EXPECT_EQ(JsonString(question, "DigitGlyphTable"), "DigitGlyphVariantA");
  const int a = static_cast<int>(JsonNumber(question, "Minuend"));
  const int b = static_cast<int>(JsonNumber(question, "Subtrahend"));
  EXPECT_GE(a, 6);
  EXPECT_GE(a - b, 5);
  EXPECT_EQ(JsonNumber(question, "PreviousMinuend"), a);
  const int frames = SlideFrames(a, b);
  ASSERT_GT(frames, 0) << "the fixed clock must give a problem whose tiles move";

  EXPECT_TRUE(ShowsAt(run.Row("question", 1), 60, "終了→[ESC]"));
  EXPECT_TRUE(ShowsAt(run.Row("question", 2), 60, "進行→ﾘﾀｰﾝ･ｷｰ"));
  const std::vector<uint8_t> shown = run.Gfx("question");
  EXPECT_TRUE(tile9test::SameFrame(shown, KitPicture(a, b)));

  // The drill selects its own screen mode 2 over the wrapper's 1, then clears.
  EXPECT_EQ(JsonNumber(question, "mode"), 2);
  const std::vector<std::string> events = run.LogEvents();
  const auto wrapper = std::find(events.begin(), events.end(), "mode 1");
  ASSERT_GE(events.end() - wrapper, 3);
  EXPECT_EQ(std::vector<std::string>(wrapper, wrapper + 3),
            (std::vector<std::string>{"mode 1", "mode 2", "cls"}));

  // Nothing moves until Return; then the tiles slide and the praise follows the slide.
  EXPECT_EQ(run.Gfx("waiting"), shown);
  EXPECT_NE(run.Gfx("sliding"), shown);
  const double pressed = JsonNumber(run.State("pressed"), "time");
  const std::vector<double> beeps = run.EventTimes("beep");
  const double next = JsonNumber(run.State("next"), "time");
  EXPECT_TRUE(Before(beeps, pressed).empty());
  ASSERT_EQ(Before(beeps, next).size(), 8u);
  EXPECT_NEAR(beeps[0] - pressed, frames * 0.5, 0.1);
  EXPECT_LT(beeps[7] - beeps[0], 1.0);

  // The next question's screen comes after the interval of 5 seconds.
  const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
  EXPECT_NEAR(top - beeps[7], 301 * kStep + Interval(question, 5), 0.005);
  const std::string following = run.State("next");
  EXPECT_EQ(JsonString(following, "exercise"), "RunSubtractionDrill");
  EXPECT_EQ(JsonNumber(following, "PreviousMinuend"), JsonNumber(following, "Minuend"));
  EXPECT_EQ(run.Row("next", 1), run.Row("question", 1));

  // The same run again, looking between the beeps: the answer before the first four, the ring
  // by the fifth.
  const double sliding = JsonNumber(run.State("sliding"), "time");
  std::ostringstream praise;
  praise << "wait " << beeps[3] + 0.03 - sliding << "\nshot fourBeeps\n"
         << "wait " << beeps[4] - beeps[3] - 0.03 + 0.01 << "\nshot fifthBeep\n"
         << "wait " << sliding + 20 - beeps[4] - 0.01 << "\n";
  const ReplayRun again = RunReplay(QuestionScript(praise.str()));
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  ASSERT_EQ(again.EventTimes("beep").size(), beeps.size());
  EXPECT_NEAR(again.EventTimes("beep")[4], beeps[4], 0.001);
  const std::vector<uint8_t> fourBeeps = again.Gfx("fourBeeps");
  const Extent answer = ExtentOf(fourBeeps.data(), 2);
  EXPECT_GE(answer.right, 540) << "the answer digit is drawn before the beeps";
  EXPECT_EQ(ExtentOf(fourBeeps.data(), 4), Extent{}) << "the ring came before the fourth beep";
  EXPECT_EQ(ExtentOf(again.Gfx("fifthBeep").data(), 4), (Extent{344, 556, 4, 216}));
}

struct SpeedKeyCase {
  const char* key;
  int offset;
  const char* message;
};

void PrintTo(const SpeedKeyCase& c, std::ostream* os) { *os << c.key; }

class SpeedKeyFlow : public ::testing::TestWithParam<SpeedKeyCase> {};

TEST_P(SpeedKeyFlow, PrintsTheNewIntervalAtTheTopLeftAndTheNextPauseUsesIt) {
  const SpeedKeyCase& c = GetParam();
  const ReplayRun run = RunReplay(std::string("grph 2\nwait 2\nkey ") + c.key +
                                  "\nwait 0.5\nshot keyed\nstate keyed\nkey Return\nwait 25\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string keyed = run.State("keyed");
  EXPECT_EQ(JsonNumber(keyed, "SpeedOffset"), c.offset);
  const std::string row = run.Row("keyed", 1);
  EXPECT_TRUE(StartsWith(row, c.message));
  EXPECT_NE(row.find("終了→[ESC]"), std::string::npos);

  const std::vector<double> beeps = run.EventTimes("beep");
  ASSERT_GE(beeps.size(), 8u) << "the key was not trapped: Return was not the next key read";
  const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
  EXPECT_NEAR(top - beeps[7], 301 * kStep + Interval(keyed, 5 + c.offset), 0.005);
}

INSTANTIATE_TEST_SUITE_P(Keys, SpeedKeyFlow,
                         ::testing::Values(SpeedKeyCase{"F1", 1, " 6 秒間隔に修正  "},
                                           SpeedKeyCase{"F6", -1, " 4 秒間隔に修正  "}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(SubtractionDrillFlow, SpeedKeyDuringThePraiseBeepsSetsThatQuestionsPause) {
  const std::string answered = "grph 2\nwait 2\nkey Return\nstate pressed\n";
  const ReplayRun plain = RunReplay(answered + "wait 25\n");
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  const std::vector<double> plainBeeps = plain.EventTimes("beep");
  ASSERT_GE(plainBeeps.size(), 8u);

  // The same question with f·1 pressed between the ring's second and third beeps.
  std::ostringstream script;
  script << answered << "wait "
         << (plainBeeps[5] + plainBeeps[6]) / 2 - JsonNumber(plain.State("pressed"), "time")
         << "\nstate keyed\nkey F1\nwait 25\n";
  const ReplayRun run = RunReplay(script.str());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string keyed = run.State("keyed");
  const std::vector<double> beeps = run.EventTimes("beep");
  ASSERT_GE(beeps.size(), 8u);
  ASSERT_GT(JsonNumber(keyed, "time"), beeps[4]);
  ASSERT_LT(JsonNumber(keyed, "time"), beeps[7]);
  const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
  EXPECT_NEAR(top - beeps[7], 301 * kStep + Interval(keyed, 6), 0.005);
}

TEST(SubtractionDrillFlow, ReturnTypedDuringTheSlidePassesTheNextQuestionsWait) {
  const ReplayRun run =
      RunReplay("grph 2\nwait 2\nkey Return\nwait 1\nkey Return\nwait 40\nstate later\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Two questions answered; the third waits.
  EXPECT_EQ(run.EventTimes("beep").size(), 16u);
  EXPECT_EQ(JsonString(run.State("later"), "exercise"), "RunSubtractionDrill");
}

TEST(SubtractionDrillFlow, EscTypedDuringTheSlideLeavesAtTheNextWait) {
  const ReplayRun run = RunReplay("grph 2\nwait 2\nkey Return\nwait 1\nkey Esc\nwait 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  tile9test::ExpectLeftAtTheNextQuestion(run);
}

TEST(SubtractionDrillFlow, EscAtTheWaitReturnsToTheMenuAsBeforeWithNoTrapOn) {
  const ReplayRun run = RunReplay(std::string("shot before\nstate before\n"
                                              "grph 2\nwait 2\nkey Esc\nwait 1\n") +
                                  tile9test::kAfterEscScript);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  tile9test::ExpectFormsBackWithNothingLeft(run, "Minuend");
}

// Ending the program anywhere in a drill unwinds through its guards without a second throw
// (which would abort the test run) and leaves no trap, digit table or state report behind:
// during calibration, at the Return wait, in the slide, in the fanfare and in the interval.
TEST(SubtractionDrillUnwinding, ProgramEndAnywhereReleasesTrapsDigitsAndStateReport) {
  // Return at the first question, so the later end times fall in the slide and after it.
  for (double end : {0.5, 3.0, 3.0 + 7 * kStep, 6.0, 12.0, 14.0}) {
    tile9test::ExpectProgramEndLeavesNothing(
        [] { tile9::RunSubtractionDrill(tile9::SubtractionDrillKind::AllTypes); },
        pc98::kKeyReturn, end, "Minuend");
  }
}

}  // namespace
