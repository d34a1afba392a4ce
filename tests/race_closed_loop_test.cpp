// Whole race games played in a closed loop through the harness's standard input: a player that
// reads the state, answers what it sees (right, wrong, or not at all), checks each move, and
// picks in the end box until it is back in the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "race_support.h"

namespace {

using tile9test::JsonString;
using tile9test::JsonStringList;
using tile9test::RaceSession;
using tile9test::ShowsInColourAt;
using tile9test::StateInt;

enum class Play { Right, TwoWrongThenRight, Idle };

struct GameResult {
  int childPos = 0, computerPos = 0;
  bool childVerdict = false, computerVerdict = false;
  double seconds = 0;  // from the start key to the end box
};

bool EndBoxUp(const std::string& state) {
  const std::vector<std::string> forms = JsonStringList(state, "forms");
  return std::find(forms.begin(), forms.end(), "MsgBox") != forms.end();
}

// Plays one game from the start key (pressed by `start`) to the end box; idling, it presses
// ESC after `escAfter` seconds. `lastMinuend` is the child's last answered minuend, -1 on entry:
// every new problem has another minuend, which is how the player tells that a new question is up.
GameResult PlayOne(RaceSession& race, const std::function<void()>& start, Play play,
                   int& lastMinuend, double escAfter = 0) {
  GameResult result;
  start();
  int answered = 0, computerPos = 0;
  for (int poll = 0; poll < 1000; ++poll) {
    race.Wait(0.25);
    const std::string state = race.State();
    if (EndBoxUp(state)) {
      result.childPos = StateInt(state, "ChildPos");
      result.computerPos = StateInt(state, "ComputerPos");
      result.seconds = race.SinceStart();
      return result;
    }
    EXPECT_EQ(JsonString(state, "exercise"), "RunRaceGame");
    const int pos = StateInt(state, "ChildPos");
    const int computer = StateInt(state, "ComputerPos");
    EXPECT_TRUE(computer == computerPos || computer == computerPos + 2) << computer;
    computerPos = computer;
    // Near the end, look for the verdict on the message line.
    if (pos >= 38 || computer >= 40) {
      race.Shot("end");
      result.childVerdict |= ShowsInColourAt(race.run(), "end", 2, 35, tile9test::kChildWon);
      result.computerVerdict |= ShowsInColourAt(race.run(), "end", 2, 35, tile9test::kComputerWon);
      continue;
    }
    if (play == Play::Idle) {
      EXPECT_EQ(pos, -2);
      if (race.SinceStart() >= escAfter) race.Key("Esc");
      continue;
    }
    if (StateInt(state, "ChildMinuend") == lastMinuend) continue;  // in the pause
    // A new question: the runner stands where the moves so far have taken it.
    EXPECT_EQ(pos, -2 + (play == Play::Right ? 2 * answered : 0)) << "question " << answered;
    EXPECT_EQ(StateInt(state, "PrevChildMinuend"), StateInt(state, "ChildMinuend"));
    if (play == Play::TwoWrongThenRight) {
      race.Key(RaceSession::WrongKey(state, 1));
      race.Key(RaceSession::WrongKey(state, 2));
    }
    race.Key(RaceSession::RightKey(state));
    lastMinuend = StateInt(state, "ChildMinuend");
    ++answered;
  }
  ADD_FAILURE() << "the game did not end";
  return result;
}

TEST(RaceClosedLoop, PlaysRightWrongAndIdleGamesAndEndsInTheMenu) {
  RaceSession race;
  int lastMinuend = -1;
  race.Wait(0.5);

  // Right answers all the way: the child is first at the goal.
  const GameResult right = PlayOne(
      race, [&] { race.Start(); }, Play::Right, lastMinuend);
  EXPECT_EQ(right.childPos, 38);
  EXPECT_LT(right.computerPos, 40);
  EXPECT_TRUE(right.childVerdict);
  EXPECT_FALSE(right.computerVerdict);
  EXPECT_GT(right.seconds, 20 * 3.4 + 3) << "each right answer is followed by its pause";

  // Two wrong keys before every right one: the child stays behind the start, the computer wins
  // with its 20th answer.
  const GameResult wrong = PlayOne(
      race, [&] { race.Restart("grph R"); }, Play::TwoWrongThenRight, lastMinuend);
  EXPECT_LE(wrong.childPos, -2);
  EXPECT_EQ(wrong.computerPos, 40);
  EXPECT_TRUE(wrong.computerVerdict);
  EXPECT_FALSE(wrong.childVerdict);
  // 160 s to the 20th answer, seen at once or after the child's pause; the verdict for 3 s.
  EXPECT_GE(wrong.seconds, 163);
  EXPECT_LT(wrong.seconds, 163 + 3.5 + 0.25);

  // No answer at all, then ESC: the end box without a verdict.
  const GameResult idle = PlayOne(
      race, [&] { race.Restart("grph I"); }, Play::Idle, lastMinuend, 20);
  EXPECT_EQ(idle.childPos, -2);
  EXPECT_EQ(idle.computerPos, 4) << "answers at 8 and 16 s";
  EXPECT_FALSE(idle.childVerdict || idle.computerVerdict);
  race.Send("grph A");

  const std::string menu = race.At(race.SinceStart() + 1);
  EXPECT_TRUE(tile9test::JsonIsNull(menu, "exercise"));
  EXPECT_EQ(StateInt(menu, "mode"), 82);
  EXPECT_EQ(JsonStringList(menu, "forms"), std::vector<std::string>{"T_sum_1"});
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
  // Three games, each with its tick on from its start key to its end.
  EXPECT_EQ(race.run().EventTimes("timer on").size(), 1u + 3u);
}

}  // namespace
