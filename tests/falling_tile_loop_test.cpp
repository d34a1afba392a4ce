// The falling-tile game played in closed loops through the harness's stdin mode: the test reads
// the state as the bars fall and answers with keys. Whole games steered onto the friends, a
// game with no key checked against the random generator, ESC at the last fall step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "flow_checks.h"
#include "replay_support.h"

namespace {

using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::ReplaySession;
using tile9test::ReplayRun;

int Int(const std::string& state, const char* name) {
  return static_cast<int>(JsonNumber(state, name));
}

bool InGame(const std::string& state) {
  return state.find("\"exercise\":\"FallingTileGame\"") != std::string::npos;
}

// One bar as the test saw it: its length, its start column, the column it was judged in, its
// friend, and the hits after its landing.
struct Turn {
  int length = 0, start = 0, landed = 0, friendColumn = 0, hitsAfter = 0;
};

// GRPH+7 at the menu and the start screen's key.
void StartGame(ReplaySession& pipe) {
  EXPECT_EQ(pipe.Send("grph 7"), "ok");
  EXPECT_EQ(pipe.Send("wait 4"), "ok");
  EXPECT_EQ(pipe.Send("key Space"), "ok");
}

// Starts a game and polls every 0.02 s until the first bar's FallStep is `step`; the state then.
std::string StartAndFallTo(ReplaySession& pipe, int step) {
  StartGame(pipe);
  std::string state;
  for (int polls = 0; polls < 1000; ++polls) {
    EXPECT_EQ(pipe.Send("wait 0.02"), "ok");
    state = pipe.Send("state -");
    if (Int(state, "FallStep") == step) break;
  }
  EXPECT_EQ(Int(state, "FallStep"), step);
  return state;
}

// Plays one game from the menu: GRPH+7, the start key, then every bar steered to the column
// `target` picks for the turn (none: the bar is left alone), polling the state every 0.05 s,
// until the game has left or `maxTurns` bars have landed. Returns the turns seen.
template <typename Target>
std::vector<Turn> Play(ReplaySession& pipe, Target target, int maxTurns = 1000) {
  StartGame(pipe);
  std::vector<Turn> turns;
  int lastStep = 99;
  for (int polls = 0; polls < 200000; ++polls) {
    EXPECT_EQ(pipe.Send("wait 0.05"), "ok");
    const std::string state = pipe.Send("state -");
    if (!InGame(state)) break;
    const int step = Int(state, "FallStep");
    const int column = Int(state, "BarColumn");
    // A new bar: the step count went back (through 0, which a poll may also see).
    if (step > 0 && (step < lastStep || lastStep == 0)) {
      if (static_cast<int>(turns.size()) == maxTurns) break;
      turns.push_back({Int(state, "BarLength"), column, column, Int(state, "FriendColumn"), 0});
    }
    lastStep = step;
    if (turns.empty()) continue;
    Turn& turn = turns.back();
    turn.hitsAfter = Int(state, "Hits");
    if (step == 35) {
      turn.landed = column;
      continue;
    }
    const int want = target(turns.size() - 1, turn);
    if (step >= 1 && step < 33 && want != column) {
      const char* key = want < column ? "key Left" : "key Right";
      for (int i = std::abs(want - column); i > 0; --i) EXPECT_EQ(pipe.Send(key), "ok");
    }
  }
  return turns;
}

// The game's bar rule on a generator of its own, which starts as the program's does: the
// length redrawn while it repeats the last draw or is 0, then the column.
class BarTwin {
 public:
  std::pair<int, int> Turn(int seed) {
    generator_.Randomize(seed);
    int n;
    for (;;) {
      n = static_cast<int>(std::floor(generator_.Rnd() * 5));
      if (n == previous_) continue;
      previous_ = n;
      if (n > 4 || n == 0) continue;
      break;
    }
    int c;
    do {
      c = static_cast<int>(std::floor(generator_.Rnd() * 13));
    } while (c > 13);
    return {n, c};
  }

 private:
  pc98::Machine generator_;
  int previous_ = 100;
};

TEST(FallingTileLoop, WithoutKeysOnlyLandingsInTheFriendColumnCountAndBarsFollowTheGenerator) {
  ReplaySession pipe;
  const std::vector<Turn> turns = Play(pipe, [](size_t, const Turn& t) { return t.start; }, 30);
  ASSERT_EQ(pipe.Finish(), 0);
  const ReplayRun run = pipe.run();
  ASSERT_EQ(turns.size(), 30u) << run.errors;

  int hits = 0;
  for (size_t i = 0; i < turns.size(); ++i) {
    const Turn& t = turns[i];
    EXPECT_EQ(t.landed, t.start) << "turn " << i << ": the bar moved by itself";
    const bool right = t.landed == t.friendColumn;
    EXPECT_EQ(t.hitsAfter - hits, right ? 1 : 0) << "turn " << i;
    hits = t.hitsAfter;
  }
  EXPECT_GT(hits, 0) << "no bar of this run started over its friend; the case shows nothing";
  EXPECT_LT(hits, 30);

  // One reseed a turn, from the clock's seconds; with them the rule gives the bars seen.
  const std::vector<std::vector<tile9test::LogEntry>> games = tile9test::ExerciseRuns(run);
  ASSERT_EQ(games.size(), 1u);
  const std::vector<int> seeds = tile9test::Seeds(games[0]);
  ASSERT_GE(seeds.size(), turns.size());
  BarTwin twin;
  for (size_t i = 0; i < turns.size(); ++i) {
    EXPECT_GE(seeds[i], 0);
    EXPECT_LT(seeds[i], 60);
    EXPECT_EQ(twin.Turn(seeds[i]), std::make_pair(turns[i].length, turns[i].start))
        << "turn " << i << ", seed " << seeds[i];
  }
}

TEST(FallingTileLoop, WholeGamesSteeredToTheFriendsEndAfterTheSixteenthHitInTheMenu) {
  ReplaySession pipe;
  // The first game steers every fourth bar one column past its friend: misses do not count.
  const std::vector<Turn> first = Play(pipe, [](size_t i, const Turn& t) {
    return i % 4 == 3 ? t.friendColumn + 1 : t.friendColumn;
  });
  const std::string between = pipe.Send("state -");
  const std::vector<Turn> second = Play(pipe, [](size_t, const Turn& t) { return t.friendColumn; });
  const std::string after = pipe.Send("state -");
  EXPECT_EQ(pipe.Send("key F4"), "ok");
  EXPECT_EQ(pipe.Send("key F1"), "ok");
  EXPECT_EQ(pipe.Send("wait 0.5"), "ok");
  const std::string keys = pipe.Send("state -");
  ASSERT_EQ(pipe.Finish(), 0);
  const ReplayRun run = pipe.run();

  ASSERT_EQ(first.size(), 21u) << "16 hits and 5 misses";
  for (size_t i = 0; i < first.size(); ++i) {
    const bool miss = i % 4 == 3;
    EXPECT_EQ(first[i].landed, first[i].friendColumn + (miss ? 1 : 0)) << "turn " << i;
    EXPECT_EQ(first[i].hitsAfter, static_cast<int>(i + 1 - (i + 1) / 4)) << "turn " << i;
  }
  ASSERT_EQ(second.size(), 16u);
  EXPECT_EQ(second.back().hitsAfter, 16);
  for (const std::string& s : {between, after}) {
    EXPECT_EQ(JsonNumber(s, "mode"), 82);
    EXPECT_TRUE(tile9test::JsonIsNull(s, "exercise"));
    EXPECT_EQ(s.find("Hits"), std::string::npos) << "the game's state outlived it";
    EXPECT_EQ(s.find("DigitGlyphTable"), std::string::npos) << "the digit table stayed";
  }
  EXPECT_EQ(Int(keys, "FallDelay"), 0) << "a trap stayed on after the game";
  EXPECT_EQ(Int(keys, "SpeedOffset"), 0) << "a trap stayed on after the game";

  // Each game: its own mode 2 and clear, then after the sixteenth hit's fanfare and interval
  // the three shows (the first and the third select mode 2 and clear), the game's clear, the
  // menu.
  std::vector<std::string> events;
  std::istringstream in(run.Log());
  for (std::string line; std::getline(in, line);) {
    const std::string event = line.substr(line.find(' ') + 1);
    if (event == "mode 2" || event == "cls" || event == "mode 82" || event == "mode 1") {
      events.push_back(event);
    }
  }
  const std::vector<std::string> game = {"mode 1", "mode 2", "cls", "mode 2", "cls",
                                         "mode 2", "cls", "cls", "mode 82"};
  std::vector<std::string> want = game;
  want.insert(want.end(), game.begin(), game.end());
  EXPECT_EQ(events, want);
}

TEST(FallingTileLoop, EscAtTheLastFallStepEndsTheGameAndTheMenuGetsTheKeysAgain) {
  ReplaySession pipe;
  ASSERT_EQ(Int(StartAndFallTo(pipe, 34), "FallStep"), 34);
  // Into the pause after step 34: the key is read in step 35.
  EXPECT_EQ(pipe.Send("wait 0.01"), "ok");
  const double pressed = JsonNumber(pipe.Send("state -"), "time");
  EXPECT_EQ(pipe.Send("key Esc"), "ok");
  EXPECT_EQ(pipe.Send("wait 0.5"), "ok");
  const std::string menu = pipe.Send("state -");
  EXPECT_EQ(JsonNumber(menu, "mode"), 82);
  EXPECT_TRUE(tile9test::JsonIsNull(menu, "exercise"));
  const std::string focus = JsonString(menu, "focus");

  // At the menu the game's keys are ordinary keys again: the f-keys change nothing, the
  // cursor keys move the focus (two right and one left: one button on).
  for (const char* key : {"F1", "F4", "F5", "F6", "F10", "Right", "Right", "Left"}) {
    EXPECT_EQ(pipe.Send(std::string("key ") + key), "ok");
  }
  EXPECT_EQ(pipe.Send("wait 0.5"), "ok");
  const std::string keyed = pipe.Send("state -");
  EXPECT_EQ(Int(keyed, "FallDelay"), 0);
  EXPECT_EQ(Int(keyed, "SpeedOffset"), 0);
  EXPECT_NE(JsonString(keyed, "focus"), focus);
  EXPECT_EQ(pipe.Send("key Left"), "ok");
  EXPECT_EQ(pipe.Send("wait 0.1"), "ok");
  EXPECT_EQ(JsonString(pipe.Send("state -"), "focus"), focus);

  // The next game's first bar starts from the top of the well.
  StartGame(pipe);
  EXPECT_EQ(pipe.Send("wait 0.05"), "ok");
  const std::string next = pipe.Send("state -");
  EXPECT_EQ(JsonString(next, "exercise"), "FallingTileGame");
  EXPECT_EQ(Int(next, "FallStep"), 1);
  EXPECT_EQ(Int(next, "Hits"), 0);
  EXPECT_EQ(pipe.Send("shot next"), "ok");
  ASSERT_EQ(pipe.Finish(), 0);
  const ReplayRun run = pipe.run();

  // The game left in the step after the key, without judging the bar.
  const std::vector<double> clears = run.EventTimes("cls");
  const std::vector<double> menus = run.EventTimes("mode 82");
  ASSERT_FALSE(menus.empty());
  EXPECT_GT(menus[0], pressed);
  EXPECT_LT(menus[0] - pressed, 0.13);
  EXPECT_TRUE(run.EventTimes("tone").empty());
  EXPECT_TRUE(run.EventTimes("beep").empty());
  const std::vector<uint8_t> shot = run.Gfx("next");
  const int column = Int(next, "BarColumn");
  for (int y = 1; y < 340; ++y) {
    for (int x = 40; x <= 190; ++x) ASSERT_EQ(shot[y * 640 + x], 0) << x << ", " << y;
  }
  for (int x = 50 + 10 * column; x <= 60 + 10 * column; ++x) EXPECT_EQ(shot[x], 7) << x;
}

// Once the bar has made its last step it stays where it was drawn: a cursor key in the pause
// after that step changes neither the judged column nor the one erased.
TEST(FallingTileLoop, MovesAfterTheLastStepAreIgnored) {
  ReplaySession pipe;
  const std::string state = StartAndFallTo(pipe, 35);
  ASSERT_EQ(Int(state, "FallStep"), 35);
  const int column = Int(state, "BarColumn");
  const char* key = column > 0 ? "key Left" : "key Right";
  const double pressed = JsonNumber(pipe.Send("state -"), "time");
  EXPECT_EQ(pipe.Send(key), "ok");
  EXPECT_EQ(pipe.Send(key), "ok");
  EXPECT_EQ(pipe.Send("wait 0.01"), "ok");
  const std::string late = pipe.Send("state -");
  EXPECT_EQ(pipe.Send("wait 1"), "ok");
  ASSERT_EQ(pipe.Finish(), 0);
  EXPECT_EQ(Int(late, "FallStep"), 35);
  EXPECT_EQ(Int(late, "BarColumn"), column);
  // The keys came while the cursor traps were still on: before the landing was judged.
  const ReplayRun run = pipe.run();
  std::vector<double> sounds = run.EventTimes("tone");
  const std::vector<double> beeps = run.EventTimes("beep");
  sounds.insert(sounds.end(), beeps.begin(), beeps.end());
  ASSERT_EQ(sounds.size(), beeps.empty() ? 1u : 4u);
  EXPECT_GT(*std::min_element(sounds.begin(), sounds.end()), pressed);
}

}  // namespace
