// The two complement-of-five exercises end to end through the headless harness, started from
// Hiki5: the question screens, the slide frame by frame, the answer with its praise and the
// question interval, the speed keys, keys typed ahead, ESC back to Hiki5, and ending the program
// anywhere in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "complement/complement.h"
#include "complement_checks.h"
#include "drawing/digit_glyphs.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "replay_support.h"
#include "screen_text.h"

namespace {

using tile9test::AnsweredPicture;
using tile9test::Before;
using tile9test::Extent;
using tile9test::ExtentOf;
using tile9test::FirstAfter;
using tile9test::FirstSlideCount;
using tile9test::Frame;
using tile9test::Interval;
using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::kEscNote;
using tile9test::kGoOnNote;
using tile9test::kNumbersPrompt;
using tile9test::kStep;
using tile9test::kTitle;
using tile9test::kWithNumbers;
using tile9test::kWithTiles;
using tile9test::ReplayRun;
using tile9test::RowPicture;
using tile9test::RunReplay;
using tile9test::ShowsOnly;
using tile9test::ShownDigit;
using tile9test::SlideCountOf;
using tile9test::StartScript;

const char* ExerciseName(char button) {
  return button == kWithTiles ? "ComplementWithTiles" : "ComplementWithNumbers";
}

// The key that answers a question whose number is n: Return shows the tiles' answer, the digit n
// is the friend the numbers exercise asks for.
std::string AnswerKey(char button, int n) {
  return button == kWithTiles ? "Return" : std::to_string(n);
}

void ExpectBlankRows(const ReplayRun& run, const std::string& shot, int from) {
  for (int row = from; row <= 25; ++row) EXPECT_TRUE(ShowsOnly(run.Row(shot, row), {})) << row;
}

// The question's state: its number, the row's geometry, the exercise and its digit table.
void ExpectQuestionState(const std::string& state, char button) {
  EXPECT_EQ(JsonString(state, "exercise"), ExerciseName(button));
  EXPECT_EQ(JsonString(state, "DigitGlyphTable"), "DigitGlyphVariantA");
  EXPECT_EQ(JsonNumber(state, "mode"), 2);
  const int n = SlideCountOf(state);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 4);
  EXPECT_EQ(JsonNumber(state, "PreviousSlideCount"), n);
  EXPECT_EQ(JsonNumber(state, "ComplementRowX"), 400);
  EXPECT_EQ(JsonNumber(state, "ComplementRowTop"), 120);
  EXPECT_EQ(JsonNumber(state, "ComplementTileSize"), 50);
}

// From the answer key (state "pressed") on: `after` seconds later the friend's digit and the
// fanfare, the shot "answered" (taken `after` + 0.05 s after the key) showing `answered`; the
// ring in the shot "praised"; the next question (state "next") after the interval of 5 seconds.
void ExpectAnswerPraiseAndInterval(const ReplayRun& run, double after, const Frame& answered) {
  const double pressed = JsonNumber(run.State("pressed"), "time");
  const std::vector<double> beeps = run.EventTimes("beep");
  EXPECT_TRUE(Before(beeps, pressed).empty());
  ASSERT_EQ(Before(beeps, JsonNumber(run.State("next"), "time")).size(), 8u);
  EXPECT_GT(beeps[0] - pressed, after);
  EXPECT_LT(beeps[0] - pressed, after + 0.04) << "drawing the slide's frames takes a few steps";
  ASSERT_GT(beeps[3] - pressed, after + 0.05) << "the shot 'answered' must come before the ring";
  EXPECT_TRUE(tile9test::SameFrame(run.Gfx("answered"), answered));
  EXPECT_EQ(ExtentOf(run.Gfx("praised").data(), 4), (Extent{344, 556, 4, 216}));
  const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
  EXPECT_NEAR(top - beeps[7], 301 * kStep + Interval(run.State("pressed"), 5), 0.005);
}

TEST(ComplementWithTilesFlow, OneQuestionFromTheRowToTheNextQuestion) {
  const ReplayRun run = RunReplay(StartScript(kWithTiles) +
                                  "state question\nshot question\nwait 3\nshot waiting\n"
                                  "key Return\nstate pressed\nwait 2.55\nshot answered\n"
                                  "wait 1.5\nshot praised\nwait 20\nstate next\nshot next\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::string question = run.State("question");
  ExpectQuestionState(question, kWithTiles);
  const int n = SlideCountOf(question);
  EXPECT_TRUE(ShowsOnly(run.Row("question", 1), {{60, kEscNote}}));
  EXPECT_TRUE(ShowsOnly(run.Row("question", 2), {{1, kTitle}, {60, kGoOnNote}}));
  ExpectBlankRows(run, "question", 3);
  EXPECT_TRUE(tile9test::SameFrame(run.Gfx("question"), RowPicture(5 - n, n, 0)));

  // The exercise selects its own mode 2 over the wrapper's 1, then clears.
  const std::vector<std::string> events = run.LogEvents();
  const auto wrapper = std::find(events.begin(), events.end(), "mode 1");
  ASSERT_GE(events.end() - wrapper, 3);
  EXPECT_EQ(std::vector<std::string>(wrapper, wrapper + 3),
            (std::vector<std::string>{"mode 1", "mode 2", "cls"}));

  // Nothing moves until Return; five half-second frames later the friend's digit.
  EXPECT_EQ(run.Gfx("waiting"), run.Gfx("question"));
  ExpectAnswerPraiseAndInterval(run, 2.5, AnsweredPicture(n, true));

  ExpectQuestionState(run.State("next"), kWithTiles);
  EXPECT_EQ(run.Row("next", 2), run.Row("question", 2));
}

TEST(ComplementWithNumbersFlow, OneQuestionFromTheDigitToTheNextQuestion) {
  const int first = FirstSlideCount(kWithNumbers);
  const ReplayRun run = RunReplay(StartScript(kWithNumbers) +
                                  "state question\nshot question\nwait 3\nshot waiting\nkey " +
                                  std::to_string(first) +
                                  "\nstate pressed\nwait 0.05\nshot answered\n"
                                  "wait 1.5\nshot praised\nwait 20\nstate next\nshot next\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::string question = run.State("question");
  ExpectQuestionState(question, kWithNumbers);
  const int n = SlideCountOf(question);
  ASSERT_EQ(n, first);
  EXPECT_TRUE(ShowsOnly(run.Row("question", 1), {{60, kEscNote}}));
  EXPECT_TRUE(ShowsOnly(run.Row("question", 2), {{1, kTitle}}));
  EXPECT_TRUE(ShowsOnly(run.Row("question", 3), {{50, kNumbersPrompt}}));
  ExpectBlankRows(run, "question", 4);
  // The digit alone: no tiles until a wrong key asks for the hint.
  EXPECT_TRUE(tile9test::SameFrame(run.Gfx("question"), ShownDigit(5 - n)));
  EXPECT_EQ(run.Gfx("waiting"), run.Gfx("question"));

  // The right digit: no tone, the friend's digit at once.
  EXPECT_TRUE(run.EventTimes("tone").empty()) << run.Log();
  ExpectAnswerPraiseAndInterval(run, 0, AnsweredPicture(n, false));

  ExpectQuestionState(run.State("next"), kWithNumbers);
  EXPECT_EQ(run.Row("next", 3), run.Row("question", 3));
}

// The second of the minute to start the clock at so that the first question slides n tiles: the
// first question reseeds with the seconds at its top, `probeSeed` with the clock at 10:00:00.
int ClockSecondFor(int n, int probeSeed) {
  for (int second = 0; second < 60; ++second) {
    pc98::Machine generator;
    generator.Randomize((probeSeed + second) % 60);
    if (tile9test::FirstNewNonZero(generator, 100).number == n) return second;
  }
  ADD_FAILURE() << "no second of the minute gives " << n;
  return 0;
}

class ComplementSlideFrames : public ::testing::TestWithParam<int> {};

TEST_P(ComplementSlideFrames, FiveHalfSecondFramesEraseFromOnePixelRightOfTheStayingTiles) {
  const int n = GetParam();
  const ReplayRun probe = RunReplay(StartScript(kWithTiles) + "state q\n");
  ASSERT_EQ(probe.exitCode, 0) << probe.errors;
  const std::vector<std::vector<tile9test::LogEntry>> runs = tile9test::ExerciseRuns(probe);
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<int> seeds = tile9test::Seeds(runs[0]);
  ASSERT_FALSE(seeds.empty());
  char clock[16];
  std::snprintf(clock, sizeof clock, "10:00:%02d", ClockSecondFor(n, seeds[0]));

  const std::string frames[] = {"f0", "f1", "f2", "f3", "f4"};
  std::string script = StartScript(kWithTiles) + "state question\nkey Return\nwait 0.25\n";
  for (const std::string& f : frames) script += "shot " + f + "\nwait 0.5\n";
  const ReplayRun run = RunReplay(script, clock);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(SlideCountOf(run.State("question")), n) << "at clock " << clock;

  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    const std::vector<uint8_t> got = run.Gfx(frames[frame]);
    EXPECT_TRUE(tile9test::SameFrame(got, RowPicture(5 - n, n, 50 * frame)));
    if (frame == 0) continue;
    // The staying tiles keep their right outline at x 300 - 50n; the black starts a pixel on.
    for (int y = 121; y < 170; ++y) {
      ASSERT_EQ(got[y * tile9test::kFrameW + 300 - 50 * n], 7) << y;
      ASSERT_EQ(got[y * tile9test::kFrameW + 301 - 50 * n], 0) << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tiles, ComplementSlideFrames, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Slide" + std::to_string(info.param); });

struct SpeedKeyCase {
  char button;
  const char* key;
  int offset;
  const char* message;
};

void PrintTo(const SpeedKeyCase& c, std::ostream* os) {
  *os << ExerciseName(c.button) << " " << c.key;
}

class ComplementSpeedKeys : public ::testing::TestWithParam<SpeedKeyCase> {};

TEST_P(ComplementSpeedKeys, PrintTheNewIntervalAtTheTopLeftAndTheNextPauseUsesIt) {
  const SpeedKeyCase& c = GetParam();
  const std::string answer = AnswerKey(c.button, FirstSlideCount(c.button));
  const ReplayRun run = RunReplay(StartScript(c.button) + "key " + c.key +
                                  "\nwait 0.5\nshot keyed\nstate keyed\nkey " + answer +
                                  "\nwait 25\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string keyed = run.State("keyed");
  EXPECT_EQ(JsonNumber(keyed, "SpeedOffset"), c.offset);
  EXPECT_TRUE(ShowsOnly(run.Row("keyed", 1), {{1, c.message}, {60, kEscNote}}));

  const std::vector<double> beeps = run.EventTimes("beep");
  ASSERT_GE(beeps.size(), 8u) << "the key was not trapped: the answer was not the next key read";
  const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
  EXPECT_NEAR(top - beeps[7], 301 * kStep + Interval(keyed, 5 + c.offset), 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ComplementSpeedKeys,
    ::testing::Values(SpeedKeyCase{kWithTiles, "F1", 1, " 6 秒間隔に修正  "},
                      SpeedKeyCase{kWithTiles, "F6", -1, " 4 秒間隔に修正  "},
                      SpeedKeyCase{kWithNumbers, "F1", 1, " 6 秒間隔に修正  "},
                      SpeedKeyCase{kWithNumbers, "F6", -1, " 4 秒間隔に修正  "}),
    [](const auto& info) {
      return std::string(info.param.button == kWithTiles ? "Tiles" : "Numbers") + info.param.key;
    });

TEST(ComplementWithTilesFlow, ReturnTypedDuringTheSlideOrThePauseAnswersTheNextQuestion) {
  // The slide runs from 3 to 5.5 s, the fanfare and the pause from there to about 11.3 s.
  for (const char* typedAt : {"1", "5"}) {
    SCOPED_TRACE(typedAt);
    const ReplayRun run = RunReplay(StartScript(kWithTiles) + "key Return\nwait " + typedAt +
                                    "\nkey Return\nwait 40\nstate later\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Two questions answered; the third waits.
    EXPECT_EQ(run.EventTimes("beep").size(), 16u);
    EXPECT_EQ(JsonString(run.State("later"), "exercise"), "ComplementWithTiles");
  }
}

TEST(ComplementWithTilesFlow, EscTypedDuringTheSlideLeavesAtTheNextQuestion) {
  const ReplayRun run =
      RunReplay(StartScript(kWithTiles) + "key Return\nwait 1\nkey Esc\nwait 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  tile9test::ExpectLeftAtTheNextQuestion(run);
}

class ComplementEsc : public ::testing::TestWithParam<char> {};

TEST_P(ComplementEsc, BringsBackHiki5OverTheMainFormWithNoTrapOn) {
  const char button = GetParam();
  const ReplayRun run =
      RunReplay("wait 0.5\ngrph 1\nwait 0.5\nshot before\nstate before\ngrph " +
                std::string(1, button) + "\nwait 2\nkey Esc\nwait 1\n" +
                tile9test::kAfterEscScript);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  tile9test::ExpectFormsBackWithNothingLeft(run, "SlideCount");
  const std::string after = run.State("after");
  EXPECT_EQ(tile9test::JsonStringList(after, "forms"),
            (std::vector<std::string>{"T_sum_1", "Hiki5"}));
  EXPECT_EQ(JsonString(after, "focus"), button == kWithTiles ? "Com5H_T" : "Com5H_S");
  EXPECT_EQ(run.EventTimes("mode 82").size(), 1u) << run.Log();
}

INSTANTIATE_TEST_SUITE_P(Buttons, ComplementEsc, ::testing::Values(kWithTiles, kWithNumbers),
                         [](const auto& info) {
                           return std::string(info.param == kWithTiles ? "Tiles" : "Numbers");
                         });

// Ending the program anywhere in an exercise leaves nothing behind: during the calibration, at
// the prompt, in the slide or the hint, in the fanfare and in the interval.
TEST(ComplementUnwinding, ProgramEndAnywhereReleasesTrapsDigitsAndStateReport) {
  // The first question is answered at once: Return shows the slide, Space asks for the hint.
  for (double end : {0.5, 1.0 + 7 * kStep, 2.0, 3.0, 3.6, 4.1, 8.0}) {
    tile9test::ExpectProgramEndLeavesNothing(tile9::ComplementWithTiles, pc98::kKeyReturn, end,
                                             "SlideCount");
    tile9test::ExpectProgramEndLeavesNothing(tile9::ComplementWithNumbers, pc98::kKeySpace, end,
                                             "SlideCount");
  }
}

}  // namespace
