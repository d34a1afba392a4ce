// The falling-tile game end to end through the headless harness, from the menu: the start
// screen, a bar steered onto its friend or past the outermost stacks, the speed keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/digit_glyphs.h"
#include "fall_board_frames.h"
#include "flow_checks.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "replay_support.h"
#include "screen_text.h"

namespace {

using tile9test::Bar;
using tile9test::Board;
using tile9test::ColumnLeft;
using tile9test::Frame;
using tile9test::JsonNumber;
using tile9test::kStep;
using tile9test::JsonString;
using tile9test::ReplayRun;
using tile9test::RunReplay;
using tile9test::SameFrame;
using tile9test::ShowsOnly;
using Texts = std::vector<std::pair<int, std::string>>;

// GRPH+7 at the menu, and the start screen's key once the prompt is up.
const std::string kStarted = "grph 7\nwait 4\nkey Space\nwait 0.05\nstate first\n";

int Int(const std::string& state, const char* name) {
  return static_cast<int>(JsonNumber(state, name));
}

// The board with the digit `n` in its panel, drawn by the drawing kit on a machine of its own.
Frame BoardWithDigit(int n) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantB);
  pc98::FilledBox(280, 100, 400, 250, 7);
  tile9::DrawDigit(n, 310, 130, 2, 4);
  Frame f = Board();
  for (int y = 100; y <= 250; ++y) {
    for (int x = 280; x <= 400; ++x) f.Set(x, y, machine.Graphics().At(x, y));
  }
  return f;
}

std::string Repeat(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

// Times of the log's `event` lines from `from` on.
std::vector<double> After(const std::vector<double>& times, double from) {
  std::vector<double> out;
  for (double t : times) {
    if (t >= from) out.push_back(t);
  }
  return out;
}

TEST(FallingTileGame, StartScreenShowsTheBoardThenThePromptAndAfterAnyKeyTheInstructions) {
  const ReplayRun run = RunReplay(
      "grph 7\nwait 2.95\nshot board\nstate board\nwait 0.1\nshot prompt\nwait 2\nshot later\n"
      "state later\n"
      "key Space\nwait 0.05\nshot turn\nstate turn\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string board = run.State("board");
  EXPECT_EQ(JsonString(board, "exercise"), "FallingTileGame");
  EXPECT_EQ(JsonString(board, "DigitGlyphTable"), "DigitGlyphVariantB");
  EXPECT_EQ(JsonNumber(board, "mode"), 2);
  EXPECT_EQ(JsonNumber(board, "Hits"), 0);
  EXPECT_EQ(JsonNumber(board, "PreviousBarLength"), 100);
  EXPECT_GT(JsonNumber(board, "LoopsPerSecond"), 0) << "the game calibrates before its board";

  const Texts speedLine = {{35, "おちる　スピード"}, {55, " 5 "}};
  const Texts keysLine = {{55, "f4↓↓　f5↓ f10↑"}};
  EXPECT_TRUE(SameFrame(run.Gfx("board"), Board()));
  EXPECT_TRUE(ShowsOnly(run.Row("board", 2), speedLine));
  EXPECT_TRUE(ShowsOnly(run.Row("board", 4), keysLine));
  EXPECT_TRUE(ShowsOnly(run.Row("board", 20), {{35, "ともだち　さがし　テトリス"}}));
  for (int row : {1, 3, 5, 19, 21, 22, 23, 24, 25}) {
    EXPECT_TRUE(ShowsOnly(run.Row("board", row), {})) << row;
  }

  // Two seconds after the board the prompt covers the title; the game waits for a key.
  const Texts prompt = {{33, "なにか　キーを　おすと　はじまります。"}};
  EXPECT_TRUE(ShowsOnly(run.Row("prompt", 20), prompt));
  EXPECT_TRUE(ShowsOnly(run.Row("later", 20), prompt));
  EXPECT_EQ(run.Gfx("later"), run.Gfx("board"));
  const std::vector<double> reseeds = run.EventTimes("randomize");
  ASSERT_EQ(reseeds.size(), 1u);
  EXPECT_GT(reseeds[0], JsonNumber(run.State("later"), "time")) << "a turn began before the key";

  // The key brings the instructions and the first bar, whose bottom edge enters at y 0.
  EXPECT_TRUE(ShowsOnly(run.Row("turn", 20), {{33, "← → キーで　タイルを　うごかして"}}));
  EXPECT_TRUE(ShowsOnly(run.Row("turn", 22), {{33, "５の　タイルを　つくりましょう！"}}));
  EXPECT_TRUE(ShowsOnly(run.Row("turn", 24), {{33, "終了　[ESC]ｷｰ"}}));
  EXPECT_TRUE(ShowsOnly(run.Row("turn", 2), speedLine));
  EXPECT_TRUE(ShowsOnly(run.Row("turn", 4), keysLine));
  const std::string turn = run.State("turn");
  const int n = Int(turn, "BarLength"), c = Int(turn, "BarColumn");
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 4);
  EXPECT_GE(c, 0);
  EXPECT_LE(c, 12);
  EXPECT_EQ(Int(turn, "PreviousBarLength"), n);
  EXPECT_EQ(Int(turn, "FriendColumn"), 4 * (4 - n));
  EXPECT_EQ(Int(turn, "FallStep"), 1);
  Frame want = BoardWithDigit(n);
  Bar(want, n, c, 1);
  EXPECT_TRUE(SameFrame(run.Gfx("turn"), want));
}

TEST(FallingTileGame, AnyKeyStartsTheGameEscAndTheTrappedKeysIncluded) {
  for (const char* key : {"Esc", "F5", "Left", "a"}) {
    const ReplayRun run =
        RunReplay(std::string("grph 7\nwait 4\nkey ") + key + "\nwait 1\nstate s\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string s = run.State("s");
    EXPECT_EQ(JsonString(s, "exercise"), "FallingTileGame") << key;
    EXPECT_GE(Int(s, "FallStep"), 1) << key;
    EXPECT_EQ(Int(s, "FallDelay"), 0) << key << ": a trap was on at the start screen";
    EXPECT_EQ(run.EventTimes("randomize").size(), 1u) << key;
  }
}

// The first bar steered by `keys` (sent right after the game's first state), the landing seen
// 5 seconds after the start, the clearing-up 10.5 seconds after it.
ReplayRun SteeredRun(const std::string& keys) {
  return RunReplay(kStarted + keys + "wait 5\nshot landed\nstate landed\nwait 5.5\nshot next\n");
}

TEST(FallingTileGame, ABarSteeredOntoItsFriendMakesFiveAndEarnsAMarkAndTheFanfare) {
  const ReplayRun probe = SteeredRun("");
  ASSERT_EQ(probe.exitCode, 0) << probe.errors;
  const std::string first = probe.State("first");
  const int n = Int(first, "BarLength"), c = Int(first, "BarColumn");
  const int friendColumn = Int(first, "FriendColumn");
  ASSERT_NE(c, friendColumn) << "the fixed clock's first bar starts over its friend";

  const std::string keys =
      Repeat(friendColumn < c ? "key Left\n" : "key Right\n", std::abs(friendColumn - c));
  const ReplayRun run = SteeredRun(keys);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(Int(run.State("first"), "BarColumn"), c);
  const std::string landed = run.State("landed");
  EXPECT_EQ(Int(landed, "FallStep"), 35);
  EXPECT_EQ(Int(landed, "BarColumn"), friendColumn);
  EXPECT_EQ(Int(landed, "Hits"), 1);
  const double started = JsonNumber(run.State("first"), "time");
  EXPECT_EQ(After(run.EventTimes("beep"), started).size(), 4u);
  EXPECT_TRUE(run.EventTimes("tone").empty());

  // The bar rests on the stack of 5 - n tiles, a column of five; the first mark is up.
  Frame want = BoardWithDigit(n);
  Bar(want, n, friendColumn, 35);
  for (int r = 6; r <= 8; ++r) {
    for (const auto& [dx, dy] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}}) {
      want.Set(610 + dx, 360 + dy, 4);
    }
  }
  const std::vector<uint8_t> shot = run.Gfx("landed");
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool mark = x >= 600 && x <= 620 && y >= 350 && y <= 370;
      if (!mark && shot[y * 640 + x] != want.At(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels off the board with the landed bar";
  for (int r = 6; r <= 8; ++r) EXPECT_EQ(shot[360 * 640 + 610 + r], 4) << r;

  // After the interval the bar is gone and the completed stack keeps its top edge at y 340.
  const std::vector<uint8_t> next = run.Gfx("next");
  for (int x = ColumnLeft(friendColumn); x <= ColumnLeft(friendColumn + 1); ++x) {
    for (int y = 190; y <= 339; ++y) ASSERT_EQ(next[y * 640 + x], 0) << x << ", " << y;
    EXPECT_EQ(next[340 * 640 + x], 7) << x;
  }
}

struct EdgeCase {
  const char* key;
  int column;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.key; }

class SteeredPastTheStacks : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SteeredPastTheStacks, LandsInTheOutermostColumnAndIsWrong) {
  const EdgeCase& c = GetParam();
  const ReplayRun run = SteeredRun(Repeat(std::string("key ") + c.key + "\n", 15));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string first = run.State("first"), landed = run.State("landed");
  const int n = Int(first, "BarLength");
  EXPECT_EQ(Int(landed, "BarColumn"), c.column);
  EXPECT_EQ(Int(landed, "Hits"), 0);
  const std::vector<double> tones = run.EventTimes("tone 98 7");
  EXPECT_EQ(tones.size(), 1u);
  EXPECT_TRUE(run.EventTimes("beep").empty());

  // The bar stands beside the outermost stack, inside the well's blacked-out band; the cross
  // is over the upper well.
  const std::vector<uint8_t> shot = run.Gfx("landed");
  Frame want = BoardWithDigit(n);
  Bar(want, n, c.column, 35);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool cross = x >= 70 && x <= 180 && y >= 100 && y <= 200;
      if (!cross && shot[y * 640 + x] != want.At(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(shot[150 * 640 + 125], 12) << "no cross";
  for (int x = 30; x <= 39; ++x) EXPECT_EQ(shot[330 * 640 + x], 0) << "the left margin";
  for (int x = 191; x <= 210; ++x) EXPECT_EQ(shot[330 * 640 + x], 0) << "the right margin";

  // After the interval the column is black down to the landing line, which has no stack here
  // (the neighbouring stack's edge, which the erasing touched, is drawn again).
  const std::vector<uint8_t> next = run.Gfx("next");
  for (int x = ColumnLeft(c.column) + 1; x < ColumnLeft(c.column + 1); ++x) {
    for (int y = 190; y <= 340; ++y) ASSERT_EQ(next[y * 640 + x], 0) << x << ", " << y;
  }
  EXPECT_EQ(next[150 * 640 + 125], 0) << "the next turn erases the cross";
}

INSTANTIATE_TEST_SUITE_P(Edges, SteeredPastTheStacks,
                         ::testing::Values(EdgeCase{"Left", -1}, EdgeCase{"Right", 13}),
                         [](const auto& info) { return std::string(info.param.key); });

struct SpeedKeyCase {
  const char* key;
  int32_t fallDelay;
  const char* shown;
};

void PrintTo(const SpeedKeyCase& c, std::ostream* os) { *os << c.key; }

class FallSpeedKeys : public ::testing::TestWithParam<SpeedKeyCase> {};

// The key in the first bar's fall prints the speed at once; the second bar falls with the
// pause FallDelay + 501 after each of its 35 steps (none when that is below 0).
TEST_P(FallSpeedKeys, ShowTheNewSpeedAndTheNextBarFallsWithIt) {
  const SpeedKeyCase& c = GetParam();
  const ReplayRun run = RunReplay(kStarted + "wait 1\nkey " + c.key +
                                  "\nwait 0.01\nshot keyed\nstate keyed\nwait 200\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string keyed = run.State("keyed");
  EXPECT_EQ(Int(keyed, "FallDelay"), c.fallDelay);
  EXPECT_TRUE(ShowsOnly(run.Row("keyed", 2), {{35, "おちる　スピード"}, {55, c.shown}}));
  EXPECT_TRUE(ShowsOnly(run.Row("keyed", 3), {}));

  const std::vector<double> reseeds = run.EventTimes("randomize");
  ASSERT_GE(reseeds.size(), 2u);
  std::vector<double> sounds = run.EventTimes("tone");
  const std::vector<double> beeps = run.EventTimes("beep");
  sounds.insert(sounds.end(), beeps.begin(), beeps.end());
  std::sort(sounds.begin(), sounds.end());
  const std::vector<double> landing = After(sounds, reseeds[1]);
  ASSERT_FALSE(landing.empty());
  const double fall = landing[0] - reseeds[1];
  // 35 pauses; the steps' own drawing takes 3 + 4 n operations each, the digit a few dozen.
  const double pauses = 35 * std::max(0, c.fallDelay + 501) * kStep;
  EXPECT_GT(fall, pauses + 35 * 7 * kStep);
  EXPECT_LT(fall, pauses + 35 * 19 * kStep + 0.05);
}

INSTANTIATE_TEST_SUITE_P(Keys, FallSpeedKeys,
                         ::testing::Values(SpeedKeyCase{"F5", 1000, " 6 ↓   "},
                                           SpeedKeyCase{"F4", 10000, " 15 ↓↓  "},
                                           SpeedKeyCase{"F10", -1000, " 4 ↑   "}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(FallingTileGame, FasterHasNoLowerBoundAndOnlyTheNumberShownChanges) {
  const ReplayRun run = RunReplay(kStarted + "key F4\nwait 0.1\n" + Repeat("key F10\n", 18) +
                                  "wait 0.1\nshot keyed\nstate keyed\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Int(run.State("keyed"), "FallDelay"), -8000);
  EXPECT_TRUE(ShowsOnly(run.Row("keyed", 2), {{35, "おちる　スピード"}, {55, "-3 ↑   "}}));
}

TEST(FallingTileGame, IntervalKeysPrintAtTheTopRightAndSetThePauseAfterTheLanding) {
  const ReplayRun run =
      RunReplay(kStarted + "key F1\nwait 0.1\nshot keyed\nstate keyed\nwait 20\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string keyed = run.State("keyed");
  EXPECT_EQ(Int(keyed, "SpeedOffset"), 1);
  EXPECT_TRUE(ShowsOnly(run.Row("keyed", 1), {{64, " 6 秒間隔に修正  "}}));
  // The landing's sound, then the interval of 6 seconds before the next reseed.
  const std::vector<double> reseeds = run.EventTimes("randomize");
  ASSERT_GE(reseeds.size(), 2u);
  std::vector<double> landing = run.EventTimes("tone");
  const std::vector<double> beeps = run.EventTimes("beep");
  const bool hit = !beeps.empty() && beeps[0] < reseeds[1];
  if (hit) landing = {beeps[3] + 301 * kStep};
  ASSERT_FALSE(landing.empty());
  EXPECT_NEAR(reseeds[1] - landing[0], 6 * JsonNumber(keyed, "LoopsPerSecond") * kStep, 0.02);

  const ReplayRun six = RunReplay(kStarted + Repeat("key F6\n", 6) + "wait 0.1\nshot keyed\n");
  ASSERT_EQ(six.exitCode, 0) << six.errors;
  EXPECT_TRUE(ShowsOnly(six.Row("keyed", 1), {{64, " 0 秒間隔に修正  "}}));
}

// FallDelay outlives a game: the next one shows the speed it keeps, not the start value 5.
TEST(FallingTileGame, ALaterGameShowsTheSpeedItKeeps) {
  const ReplayRun run = RunReplay(kStarted + "key F5\nkey F5\nwait 0.1\nkey Esc\nwait 1\n" +
                                  "grph 7\nwait 2.5\nshot again\nstate again\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Int(run.State("again"), "FallDelay"), 2000);
  EXPECT_TRUE(ShowsOnly(run.Row("again", 2), {{35, "おちる　スピード"}, {55, " 7 "}}));
}

// ESC is read only while a bar falls: typed during the landing's interval it waits, and the
// game ends at the next bar's first step.
TEST(FallingTileGame, EscTypedDuringTheIntervalEndsTheGameAtTheNextBarsFirstStep) {
  const ReplayRun run = RunReplay(kStarted + "wait 6\nstate pause\nkey Esc\nwait 6\nstate after\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Int(run.State("pause"), "FallStep"), 35);
  const std::vector<double> reseeds = run.EventTimes("randomize");
  ASSERT_EQ(reseeds.size(), 2u) << "the next bar did not come";
  const std::vector<double> menus = run.EventTimes("mode 82");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_GT(menus[0], reseeds[1]);
  EXPECT_LT(menus[0] - reseeds[1], 0.05) << "it left at the next bar's first step";
  EXPECT_TRUE(tile9test::JsonIsNull(run.State("after"), "exercise"));
}

}  // namespace
