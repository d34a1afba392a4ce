// The numbers exercise's answers end to end: every wrong key sounds the low tone and plays the
// hint from the full row of five, the right digit is taken after any number of wrong ones, and
// keys typed during a hint, the fanfare or the pause count at the next read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complement_checks.h"
#include "replay_support.h"

namespace {

using tile9test::AnsweredPicture;
using tile9test::Before;
using tile9test::FirstAfter;
using tile9test::FirstSlideCount;
using tile9test::Frame;
using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::kWithNumbers;
using tile9test::ReplayRun;
using tile9test::RowPicture;
using tile9test::RowTile;
using tile9test::RunReplay;
using tile9test::SameFrame;
using tile9test::ShownDigit;
using tile9test::SlideCountOf;
using tile9test::StartScript;

// The hint: the tone, the full row, one second, then the slide of five half-second frames.
constexpr double kHint = 3.5;

// The question with the full row of five drawn again over a row whose friend's tiles an earlier
// hint left 200 pixels to the right.
Frame ReplayedRow(int n) {
  Frame f = ShownDigit(5 - n);
  for (int q = 0; q < n; ++q) RowTile(f, q, 200);
  for (int q = 0; q < 5; ++q) RowTile(f, q);
  return f;
}

struct WrongKeyCase {
  const char* name;
  std::string key;  // a key name of the script; empty for the digit shown
};

void PrintTo(const WrongKeyCase& c, std::ostream* os) { *os << c.name; }

class WrongKey : public ::testing::TestWithParam<WrongKeyCase> {};

TEST_P(WrongKey, SoundsTheToneAndShowsTheHintFromTheFullRowThenTheRightDigitIsTaken) {
  const int n = FirstSlideCount(kWithNumbers);
  const std::string key = GetParam().key.empty() ? std::to_string(5 - n) : GetParam().key;
  const ReplayRun run = RunReplay(StartScript(kWithNumbers) + "state question\nkey " + key +
                                  "\nstate pressed\nwait 0.5\nshot hint\nwait 3.25\nshot hinted\n"
                                  "key " + std::to_string(n) +
                                  "\nstate right\nwait 0.05\nshot answered\nwait 10\n"
                                  "state next\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(SlideCountOf(run.State("question")), n);

  const double pressed = JsonNumber(run.State("pressed"), "time");
  const std::vector<double> tones = run.EventTimes("tone 98 20");
  ASSERT_EQ(tones.size(), 1u) << run.Log();
  EXPECT_NEAR(tones[0] - pressed, 0, 0.01);
  EXPECT_EQ(run.EventTimes("tone").size(), 1u) << "another tone than 98 Hz for 20";
  EXPECT_TRUE(run.EventTimes("beep").empty() || run.EventTimes("beep")[0] > pressed + kHint);

  // The full row and the digit for a second, then the friend's tiles slide away.
  EXPECT_TRUE(SameFrame(run.Gfx("hint"), RowPicture(5 - n, n, 0)));
  EXPECT_TRUE(SameFrame(run.Gfx("hinted"), RowPicture(5 - n, n, 200)));

  // The right digit afterwards completes the picture over the hint's row.
  const double right = JsonNumber(run.State("right"), "time");
  const std::vector<double> beeps = run.EventTimes("beep");
  ASSERT_EQ(Before(beeps, JsonNumber(run.State("next"), "time")).size(), 8u);
  EXPECT_NEAR(beeps[0] - right, 0, 0.01);
  EXPECT_TRUE(SameFrame(run.Gfx("answered"), AnsweredPicture(n, true)));
  EXPECT_EQ(JsonString(run.State("next"), "exercise"), "ComplementWithNumbers");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WrongKey,
    ::testing::Values(WrongKeyCase{"Return", "Return"}, WrongKeyCase{"Space", "Space"},
                      WrongKeyCase{"Letter", "a"}, WrongKeyCase{"Zero", "0"},
                      WrongKeyCase{"Five", "5"}, WrongKeyCase{"Six", "6"},
                      WrongKeyCase{"Seven", "7"}, WrongKeyCase{"Eight", "8"},
                      WrongKeyCase{"Nine", "9"}, WrongKeyCase{"TheDigitShown", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComplementWithNumbersHint, EveryFurtherWrongKeyReplaysTheHintFromTheFullRowOfFive) {
  const int n = FirstSlideCount(kWithNumbers);
  const ReplayRun run = RunReplay(StartScript(kWithNumbers) +
                                  "key Space\nwait 0.5\nshot first\nwait 3.5\n"
                                  "key x\nwait 0.5\nshot second\nwait 3.5\n"
                                  "key 0\nwait 0.5\nshot third\nwait 3.5\n"
                                  "key " + std::to_string(n) + "\nwait 1\nstate answered\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(SameFrame(run.Gfx("first"), RowPicture(5 - n, n, 0)));
  EXPECT_TRUE(SameFrame(run.Gfx("second"), ReplayedRow(n)));
  EXPECT_TRUE(SameFrame(run.Gfx("third"), ReplayedRow(n)));
  EXPECT_EQ(run.EventTimes("tone 98 20").size(), 3u);
  // Nothing is counted: the fourth try is taken as the first would have been.
  EXPECT_EQ(run.EventTimes("beep").size(), 8u);
  EXPECT_EQ(SlideCountOf(run.State("answered")), n);
}

TEST(ComplementWithNumbersTypedAhead, AKeyTypedDuringTheHintIsReadWhenTheHintIsOver) {
  const int n = FirstSlideCount(kWithNumbers);
  struct Case {
    const char* name;
    std::string key;  // typed a second into the hint; the shot 'over' just after the hint
    int tones;
  } cases[] = {{"right digit", std::to_string(n), 1}, {"wrong key", "b", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayRun run = RunReplay(StartScript(kWithNumbers) +
                                    "key Space\nstate pressed\nwait 1\nkey " + c.key +
                                    "\nwait 2.55\nshot over\nwait 4\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const double hintOver = JsonNumber(run.State("pressed"), "time") + kHint;
    const std::vector<double> tones = run.EventTimes("tone 98 20");
    ASSERT_EQ(tones.size(), static_cast<size_t>(c.tones)) << run.Log();
    if (c.tones == 2) {
      EXPECT_NEAR(tones[1], hintOver, 0.05);
      EXPECT_TRUE(run.EventTimes("beep").empty());
      EXPECT_TRUE(SameFrame(run.Gfx("over"), ReplayedRow(n)));
    } else {
      const std::vector<double> beeps = run.EventTimes("beep");
      ASSERT_FALSE(beeps.empty());
      EXPECT_NEAR(beeps[0], hintOver, 0.05);
      EXPECT_TRUE(SameFrame(run.Gfx("over"), AnsweredPicture(n, true)));
    }
  }
}

TEST(ComplementWithNumbersTypedAhead, AKeyTypedDuringTheFanfareOrThePauseAnswersTheNextQuestion) {
  const int n = FirstSlideCount(kWithNumbers);
  // The right digit at 3 s; the fanfare and the ring's beeps until about 3.8 s, the pause of
  // 5 seconds after them.
  for (const char* typedAt : {"0.2", "3"}) {
    SCOPED_TRACE(typedAt);
    const ReplayRun run = RunReplay(StartScript(kWithNumbers) + "key " + std::to_string(n) +
                                    "\nwait " + typedAt + "\nkey Space\nwait 8\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<double> beeps = run.EventTimes("beep");
    ASSERT_EQ(beeps.size(), 8u);
    const std::vector<double> tones = run.EventTimes("tone 98 20");
    ASSERT_EQ(tones.size(), 1u) << run.Log();
    // The next question's top: cleared, reseeded, drawn, and the typed key read at once.
    const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
    EXPECT_GT(tones[0], top);
    EXPECT_LT(tones[0] - top, 0.05);
  }
}

TEST(ComplementWithNumbersTypedAhead, EscTypedDuringTheHintLeavesWhenTheHintIsOver) {
  const ReplayRun run = RunReplay(StartScript(kWithNumbers) +
                                  "key Space\nstate pressed\nwait 1\nkey Esc\nwait 4\n"
                                  "state after\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<double> left = run.EventTimes("mode 82");
  ASSERT_EQ(left.size(), 1u) << run.Log();
  EXPECT_NEAR(left[0], JsonNumber(run.State("pressed"), "time") + kHint, 0.05);
  EXPECT_TRUE(tile9test::JsonIsNull(run.State("after"), "exercise"));
}

}  // namespace
