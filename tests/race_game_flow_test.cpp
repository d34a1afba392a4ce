// The race game end to end through the harness: the computer's tick alone, the child's twenty
// right answers, a computer win during the child's pause, wrong keys, the answer 0, ESC, the end
// box, a child pressing wrong keys tens of thousands of times; both problem sequences against
// the problem rule fed with the logged reseeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/digit_glyphs.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "race_frames.h"
#include "race_support.h"

namespace {

using tile9test::BlankAt;
using tile9test::Frame;
using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::JsonStringList;
using tile9test::kChildWon;
using tile9test::kComputerWon;
using tile9test::kRacePrompt;
using tile9test::kRaceTitle;
using tile9test::ProblemTwin;
using tile9test::RaceBoard;
using tile9test::RaceSession;
using tile9test::ReplayRun;
using tile9test::SameFrame;
using tile9test::ShowsInColourAt;
using tile9test::StateInt;

using Problem = ProblemTwin::Problem;

bool EndBoxUp(const std::string& state) {
  const std::vector<std::string> forms = JsonStringList(state, "forms");
  return std::find(forms.begin(), forms.end(), "MsgBox") != forms.end();
}

Problem ChildProblem(const std::string& state) {
  return {StateInt(state, "ChildMinuend"), StateInt(state, "ChildSubtrahend")};
}

Problem ComputerProblem(const std::string& state) {
  return {StateInt(state, "ComputerMinuend"), StateInt(state, "ComputerSubtrahend")};
}

std::vector<double> EventTimesAfter(const ReplayRun& run, const std::string& event, double t) {
  std::vector<double> times = run.EventTimes(event);
  times.erase(std::remove_if(times.begin(), times.end(), [t](double x) { return x < t; }),
              times.end());
  return times;
}

// The computer's line for problem `p` in the print form of numbers (" 7 - 3 =", " 4 ").
std::string ComputerLine(const Problem& p, bool answered = false) {
  char line[32];
  std::snprintf(line, sizeof line, " %d - %d =", p.minuend, p.subtrahend);
  std::string text = line;
  if (answered) {
    std::snprintf(line, sizeof line, " %d ", p.minuend - p.subtrahend);
    text += line;
  }
  return text;
}

// The rows of the child's track, y 181 to 196, of a graphics plane.
std::vector<uint8_t> ChildTrack(const std::vector<uint8_t>& gfx) {
  return std::vector<uint8_t>(gfx.begin() + 181 * 640, gfx.begin() + 197 * 640);
}

TEST(RaceGameFlow, WithoutKeysTheComputerPosesAndAnswersEveryEightSecondsAndWinsAt160) {
  RaceSession race;
  race.Start();
  const std::string first = race.At(0.5);
  EXPECT_EQ(JsonString(first, "exercise"), "RunRaceGame");
  EXPECT_EQ(JsonString(first, "DigitGlyphTable"), "DigitGlyphVariantB");
  EXPECT_EQ(StateInt(first, "ChildPos"), -2);
  EXPECT_EQ(StateInt(first, "ComputerPos"), 0);
  EXPECT_EQ(StateInt(first, "ComputerTurn"), 0);
  race.Shot("first");
  const tile9test::ReplayRun& run = race.run();
  EXPECT_TRUE(ShowsInColourAt(run, "first", 2, 12, kRaceTitle, 14));
  EXPECT_TRUE(BlankAt(run, "first", 2, 40, 80)) << "the prompt is cleared";
  EXPECT_TRUE(ShowsInColourAt(run, "first", 7, 18, "コンピューターへの　もんだい"));
  EXPECT_TRUE(ShowsInColourAt(run, "first", 14, 18, "あなたへの　もんだい"));
  const char* const start[] = {"ｽ", "ﾀ", "I", "ﾄ"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsInColourAt(run, "first", 8 + i, 2, start[i]));
  const char* const goal[] = {"ｺﾞ", "I", "ﾙ"};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ShowsInColourAt(run, "first", 8 + i, 79, goal[i]));
  EXPECT_TRUE(BlankAt(run, "first", 9, 3, 78)) << "no computer's problem before its first tick";

  std::vector<Problem> posed;
  for (int answer = 1; answer <= 20; ++answer) {
    SCOPED_TRACE(answer);
    const double pose = 8.0 * answer - 4;
    EXPECT_EQ(StateInt(race.At(pose - 0.1), "ComputerTurn"), 0);
    const std::string posing = race.At(pose + 0.1);
    ASSERT_EQ(StateInt(posing, "ComputerTurn"), 1);
    EXPECT_EQ(StateInt(posing, "ComputerPos"), 2 * (answer - 1));
    const Problem p = ComputerProblem(posing);
    posed.push_back(p);
    EXPECT_EQ(StateInt(posing, "PrevComputerMinuend"), p.minuend);
    race.Shot("posed");
    const std::string problem = ComputerLine(p);
    EXPECT_TRUE(ShowsInColourAt(race.run(), "posed", 9, 23, problem));
    EXPECT_TRUE(BlankAt(race.run(), "posed", 9, 31, 43)) << "the last answer is blanked";

    EXPECT_EQ(StateInt(race.At(pose + 3.9), "ComputerPos"), 2 * (answer - 1));
    const std::string answered = race.At(pose + 4.1);
    EXPECT_EQ(StateInt(answered, "ComputerTurn"), 0);
    EXPECT_EQ(StateInt(answered, "ComputerPos"), 2 * answer);
    EXPECT_EQ(StateInt(answered, "ChildPos"), -2);
    if (answer < 20) {
      race.Shot("answered");
      EXPECT_TRUE(ShowsInColourAt(race.run(), "answered", 9, 23, ComputerLine(p, true)));
      EXPECT_TRUE(ShowsInColourAt(race.run(), "answered", 2, 12, kRaceTitle, 14));
      EXPECT_TRUE(SameFrame(race.run().Gfx("answered"), [&] {
        // The board with the computer's bar, and the child's first problem still shown.
        Frame want = RaceBoard(2 * answer, 1);
        const std::vector<uint8_t> firstGfx = race.run().Gfx("first");
        for (int y = 230; y <= 380; ++y) {
          for (int x = 60; x <= 600; ++x) want.Set(x, y, firstGfx[y * 640 + x]);
        }
        return want;
      }()));
    }
  }
  for (size_t i = 1; i < posed.size(); ++i) EXPECT_NE(posed[i].minuend, posed[i - 1].minuend);

  // The 20th answer at 160 seconds is the computer's win, at once.
  race.Shot("won");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "won", 2, 35, kComputerWon));
  EXPECT_TRUE(BlankAt(race.run(), "won", 2, 1, 34));
  EXPECT_EQ(ChildTrack(race.run().Gfx("won")), ChildTrack(race.run().Gfx("first")))
      << "the child's bar never moved";
  const std::string verdict = race.State();
  EXPECT_FALSE(EndBoxUp(verdict));
  // Three seconds later the end box; the tick stays off.
  EXPECT_TRUE(EndBoxUp(race.At(163.3)));
  EXPECT_EQ(StateInt(race.At(175), "ComputerPos"), 40);
  race.Send("grph A");
  EXPECT_TRUE(tile9test::JsonIsNull(race.At(176), "exercise"));
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;

  const std::vector<double> on = race.run().EventTimes("timer on");
  const std::vector<double> off = race.run().EventTimes("timer off");
  ASSERT_EQ(on.size(), 2u) << "the calibration's and the game's";
  EXPECT_NEAR(on[1] - race.StartKeyTime(), 0, 0.002);
  ASSERT_GE(off.size(), 2u);
  EXPECT_NEAR(off[1] - on[1], 160, 0.05) << "the win stops the tick";
  for (double t : off) EXPECT_LT(t, race.StartKeyTime() + 164);
  EXPECT_TRUE(EventTimesAfter(race.run(), "tone", 0).empty());
  EXPECT_TRUE(EventTimesAfter(race.run(), "beep", 0).empty());
}

// The reseeds of one side: those within 50 ms after its tick times (the computer's) or all
// others (the child's), grouped into the runs of one procedure call each.
std::vector<std::vector<int>> ReseedGroups(const ReplayRun& run, double tickOn, bool computer) {
  std::vector<std::vector<int>> groups;
  double last = -1;
  for (const tile9test::Reseed& r : tile9test::Reseeds(run)) {
    if (r.time < tickOn) continue;
    const double sinceTick = std::fmod(r.time - tickOn, 4.0);
    const bool atTick = r.time - tickOn > 1 && sinceTick < 0.05;
    if (atTick != computer) continue;
    if (groups.empty() || r.time - last > 0.05) groups.emplace_back();
    groups.back().push_back(r.seed);
    last = r.time;
  }
  return groups;
}

// Answers the child's questions right, each one second after a tick (so that the child's
// problem is never made at a tick), `count` questions from the start key on, noting every
// computer problem posed on the way. The next question comes 3.45 s after a right answer.
struct RightAnswers {
  std::vector<Problem> child, computer;
};
RightAnswers AnswerRight(RaceSession& race, int count) {
  RightAnswers seen;
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(k);
    if (k % 2 == 1) seen.computer.push_back(ComputerProblem(race.At(4.0 * k + 0.2)));
    const std::string question = race.At(4.0 * k + 0.9);
    EXPECT_EQ(StateInt(question, "ChildPos"), -2 + 2 * k);
    EXPECT_EQ(StateInt(question, "PrevChildMinuend"), StateInt(question, "ChildMinuend"));
    if (!seen.child.empty()) {
      EXPECT_NE(ChildProblem(question).minuend, seen.child.back().minuend);
    }
    seen.child.push_back(ChildProblem(question));
    race.At(4.0 * k + 1.0);
    race.Key(RaceSession::RightKey(question));
  }
  return seen;
}

TEST(RaceGameFlow, TwentyRightAnswersTakeTheChildToTheGoalAndTheWinComesAtTheNextQuestion) {
  RaceSession race;
  race.Start();
  const RightAnswers seen = AnswerRight(race, 20);
  ASSERT_EQ(seen.child.size(), 20u);

  // The twentieth answer (at 77 s) moves the child to 38; the win waits for the next question.
  const std::string reached = race.At(78);
  EXPECT_EQ(StateInt(reached, "ChildPos"), 38);
  EXPECT_EQ(StateInt(reached, "ComputerPos"), 18);
  race.Shot("reached");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "reached", 2, 12, kRaceTitle, 14));
  const Problem last = seen.child.back();
  {
    // The last problem with its answer, the bars of both runners.
    Frame want = RaceBoard(18, 40);
    const std::vector<uint8_t> gfx = race.run().Gfx("reached");
    pc98::Machine kit;
    pc98::MachineScope scope(kit);
    const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantB);
    tile9::DrawDigit(last.minuend, 100, 250, 2, 2);
    tile9::DrawDigit(last.subtrahend, 300, 250, 2, 2);
    tile9::DrawDigit(last.minuend - last.subtrahend, 500, 250, 2, 2);
    pc98::FilledBox(215, 295, 265, 297, 2);
    pc98::FilledBox(410, 285, 460, 287, 2);
    pc98::FilledBox(410, 305, 460, 307, 2);
    for (int i = 0; i < 640 * 400; ++i) {
      if (kit.Graphics().Pixels()[i] == 2) want.px[i] = 2;
    }
    EXPECT_TRUE(SameFrame(gfx, want));
  }
  race.At(80.3);
  race.Shot("still");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "still", 2, 12, kRaceTitle, 14)) << "the pause lasts 3 s";
  const std::string won = race.At(80.6);
  race.Shot("won");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "won", 2, 35, kChildWon));
  EXPECT_TRUE(BlankAt(race.run(), "won", 2, 1, 34));
  EXPECT_EQ(StateInt(won, "ChildPos"), 38);
  EXPECT_FALSE(EndBoxUp(won));
  // The verdict for 3 s, the fireworks on a cleared screen (as long as they take), then the
  // end box.
  std::string box = race.At(83.3);
  EXPECT_FALSE(EndBoxUp(box));
  for (double t = 83.5; t < 200 && !EndBoxUp(box); t += 0.25) box = race.At(t);
  ASSERT_TRUE(EndBoxUp(box));
  EXPECT_EQ(JsonString(box, "focus"), "Retry");
  race.Shot("box");
  const std::string text = race.run().Text("box");
  EXPECT_NE(text.find("どうしますか　？ "), std::string::npos) << text;
  EXPECT_NE(text.find("◇ 矢印ｷｰ→ﾘﾀｰﾝ　または　GRAPH＋記号"), std::string::npos) << text;
  for (const char* button : {"A/中止", "R/再試行", "I/無視"}) {
    EXPECT_NE(text.find(button), std::string::npos) << button;
  }
  EXPECT_EQ(StateInt(race.StateAfter(6), "ComputerPos"), StateInt(box, "ComputerPos"))
      << "tick off";
  race.Send("grph A");
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;

  // Four beeps per right answer, no wrong tone; the tick ran from the start key to the win.
  EXPECT_EQ(race.run().EventTimes("beep").size(), 4u * 20);
  EXPECT_TRUE(race.run().EventTimes("tone").empty());
  const std::vector<double> on = race.run().EventTimes("timer on");
  const std::vector<double> off = race.run().EventTimes("timer off");
  ASSERT_EQ(on.size(), 2u);
  ASSERT_GE(off.size(), 2u);
  EXPECT_GT(off[1], race.StartKeyTime() + 80.4);
  EXPECT_LT(off[1], race.StartKeyTime() + 80.6);
  // After the win: the tick off, the verdict's pause, the screen cleared for the fireworks;
  // after them the end of the game switches the tick off again and clears before the box.
  const std::vector<tile9test::LogEntry> log = race.run().LogEntries();
  auto win = std::find_if(log.begin(), log.end(), [&](const tile9test::LogEntry& e) {
    return e.event == "timer off" && e.time == off[1];
  });
  ASSERT_GE(log.end() - win, 2);
  EXPECT_EQ(win[1].event, "cls");
  EXPECT_NEAR(win[1].time - win[0].time, 3, 0.01);
  auto shown = std::find_if(win, log.end(), [](const tile9test::LogEntry& e) {
    return e.event.starts_with("msgbox shown");
  });
  ASSERT_GE(shown - win, 3);
  EXPECT_EQ(shown[-2].event, "timer off");
  EXPECT_EQ(shown[-1].event, "cls");
  // The three shows between: two that select mode 2 and clear, the second show between them
  // drawn over the first's black screen (about three seconds each).
  std::vector<double> showStarts;
  for (auto e = win; e != shown; ++e) {
    if (e->event == "mode 2") showStarts.push_back(e->time);
  }
  ASSERT_EQ(showStarts.size(), 2u);
  EXPECT_NEAR(showStarts[1] - showStarts[0], 5.7, 0.3);
  EXPECT_NEAR(shown->time - showStarts[1], 3.0, 0.3);

  // Both problem sequences follow from the logged reseeds, in the order they were made.
  const auto childGroups = ReseedGroups(race.run(), on[1], false);
  const auto computerGroups = ReseedGroups(race.run(), on[1], true);
  ASSERT_EQ(childGroups.size(), 20u);
  ASSERT_EQ(computerGroups.size(), 10u) << "poses at 4, 12, ..., 76 s";
  ProblemTwin twin;
  int previousChild = 100, previousComputer = 0;
  std::vector<Problem> child, computer;
  // Child problems at 0 and 4k + 0.45 s, computer problems at 8j + 4 s: interleaved.
  for (size_t k = 0; k < 20; ++k) {
    child.push_back(twin.Make(childGroups[k], previousChild));
    if (k % 2 == 0 && k / 2 < computerGroups.size()) {
      computer.push_back(twin.Make(computerGroups[k / 2], previousComputer));
    }
  }
  EXPECT_EQ(child, seen.child);
  EXPECT_EQ(computer, seen.computer);
}

TEST(RaceGameFlow, ComputerReachingFortyDuringTheChildsPauseWinsThoughTheChildReached38First) {
  RaceSession race;
  race.Start();
  AnswerRight(race, 19);
  const std::string question = race.At(158);
  EXPECT_EQ(StateInt(question, "ChildPos"), 36);
  EXPECT_EQ(StateInt(question, "ComputerPos"), 38);
  race.Key(RaceSession::RightKey(question));
  const std::string reached = race.At(159.5);
  EXPECT_EQ(StateInt(reached, "ChildPos"), 38);
  EXPECT_EQ(StateInt(reached, "ComputerPos"), 38);
  // The computer's 20th answer falls in the child's 3-second pause.
  const std::string computer = race.At(160.2);
  EXPECT_EQ(StateInt(computer, "ComputerPos"), 40);
  race.Shot("pause");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "pause", 2, 12, kRaceTitle, 14));
  race.At(161.7);
  race.Shot("verdict");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "verdict", 2, 35, kComputerWon));
  race.Send("grph A");
  race.Wait(5);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
}

TEST(RaceGameFlow, WrongKeysTakeTheChildBackWithTheLowToneAndLeaveTheScreenAsItWas) {
  RaceSession race;
  race.Start();
  const std::string question = race.At(1);
  race.Shot("question");
  for (int wrong = 1; wrong <= 3; ++wrong) {
    race.Key(RaceSession::WrongKey(question, wrong));
    EXPECT_EQ(StateInt(race.At(1 + 0.01 * wrong), "ChildPos"), -2 - wrong);
  }
  race.Shot("wrong");
  EXPECT_EQ(race.run().Gfx("wrong"), race.run().Gfx("question"));
  EXPECT_EQ(race.run().Text("wrong"), race.run().Text("question"));
  race.Key(RaceSession::RightKey(question));
  EXPECT_EQ(StateInt(race.At(1.6), "ChildPos"), -3) << "-2 - 3 + 2";
  race.Shot("right");
  // The bar's step from -5 to -3 paints nothing that shows: the track is as at the start.
  EXPECT_EQ(ChildTrack(race.run().Gfx("right")), ChildTrack(race.run().Gfx("question")));
  race.Key("Esc");
  race.At(5);
  race.Send("grph A");
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;

  const std::vector<double> tones = race.run().EventTimes("tone 98 12");
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(race.run().EventTimes("tone").size(), 3u);
  EXPECT_EQ(race.run().EventTimes("beep").size(), 4u);
  EXPECT_GT(race.run().EventTimes("beep")[0], tones[2]);
}

TEST(RaceGameFlow, AnyKeyThatIsNotADigitIsTheAnswerZero) {
  // Each question: a letter first (wrong unless the answer is 0), then the right key, until
  // two questions with the answer 0 have taken a letter and the space bar.
  RaceSession race;
  race.Start();
  const char* const nonDigits[] = {"x", "Space"};
  int zeros = 0;
  double t = 1;
  for (int q = 0; q < 30 && zeros < 2; ++q) {
    SCOPED_TRACE(q);
    const std::string question = race.At(t);
    const int pos = StateInt(question, "ChildPos");
    const bool zero = RaceSession::RightKey(question) == "0";
    race.Key(zero ? nonDigits[zeros] : "x");
    const std::string after = race.At(t + 0.6);
    if (zero) {
      EXPECT_EQ(StateInt(after, "ChildPos"), pos + 2) << nonDigits[zeros];
      ++zeros;
    } else {
      EXPECT_EQ(StateInt(after, "ChildPos"), pos - 1);
      race.Key(RaceSession::RightKey(question));
      t += 0.6;
      EXPECT_EQ(StateInt(race.At(t + 0.6), "ChildPos"), pos + 1);
    }
    t += 4;
  }
  EXPECT_EQ(zeros, 2) << "the clock gave too few problems with the answer 0";
  race.Key("Esc");
  race.Send("grph A");
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
}

TEST(RaceGameFlow, EscAtThePromptStartsTheGameAndEscAtAQuestionGoesToTheEndBox) {
  RaceSession race;
  race.Start("Esc");
  const std::string question = race.At(0.5);
  EXPECT_FALSE(EndBoxUp(question));
  race.Shot("question");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "question", 2, 12, kRaceTitle, 14));
  EXPECT_TRUE(BlankAt(race.run(), "question", 2, 40, 80)) << "the prompt is cleared";
  EXPECT_EQ(StateInt(race.At(4.1), "ComputerTurn"), 1) << "the tick is on";
  race.Key("Esc");
  const std::string box = race.At(4.3);
  EXPECT_TRUE(EndBoxUp(box));
  race.Shot("box");
  EXPECT_TRUE(SameFrame(race.run().Gfx("box"), Frame{})) << "the screen is cleared behind it";
  EXPECT_EQ(StateInt(race.At(20), "ComputerTurn"), 1) << "no tick while the box is up";
  race.Send("grph A");
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
  EXPECT_EQ(race.run().EventTimes("tone").size(), 0u);
  EXPECT_EQ(race.run().EventTimes("timer off").size(), 2u);
}

struct EndBoxCase {
  const char* name;
  const char* line;  // the choice, as a script line
  bool again;
};

void PrintTo(const EndBoxCase& c, std::ostream* os) { *os << c.name; }

class RaceEndBox : public testing::TestWithParam<EndBoxCase> {};

TEST_P(RaceEndBox, RetryAndIgnoreStartANewGameAndAbortReturnsToTheMenu) {
  const EndBoxCase& c = GetParam();
  RaceSession race;
  race.Start();
  const std::string question = race.At(0.5);
  race.Key(RaceSession::RightKey(question));
  race.At(4.5);
  race.Key("Esc");
  const std::string box = race.At(9);
  ASSERT_TRUE(EndBoxUp(box));
  race.Send(c.line);
  const std::string after = race.At(10);
  if (c.again) {
    EXPECT_EQ(JsonString(after, "exercise"), "RunRaceGame");
    EXPECT_EQ(StateInt(after, "ChildPos"), -2);
    EXPECT_EQ(StateInt(after, "ComputerPos"), 0);
    EXPECT_EQ(StateInt(after, "ComputerTurn"), 0);
    EXPECT_EQ(StateInt(after, "PrevChildMinuend"), StateInt(box, "ChildMinuend"))
        << "a new game keeps the child's last minuend";
    race.Shot("title");
    EXPECT_TRUE(ShowsInColourAt(race.run(), "title", 2, 12, kRaceTitle, 14)) << "for 2 s again";
    EXPECT_TRUE(SameFrame(race.run().Gfx("title"), RaceBoard(1, 1)));
    race.At(11.2);
    race.Shot("prompt");
    EXPECT_TRUE(ShowsInColourAt(race.run(), "prompt", 2, 12, kRacePrompt));
    // It waits for the start key, without a tick.
    EXPECT_EQ(StateInt(race.At(20), "ComputerTurn"), 0);
    race.Key("Space");
    EXPECT_EQ(StateInt(race.At(24.1), "ComputerTurn"), 1);
  } else {
    EXPECT_TRUE(tile9test::JsonIsNull(after, "exercise"));
    EXPECT_EQ(JsonNumber(after, "mode"), 82);
    EXPECT_EQ(JsonStringList(after, "forms"), std::vector<std::string>{"T_sum_1"});
    EXPECT_EQ(after.find("ChildPos"), std::string::npos) << "the game's state outlived it";
    EXPECT_EQ(after.find("DigitGlyphTable"), std::string::npos) << "the digits were not released";
  }
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
  // One calibration and one game start per entry; the tick only after a start key.
  EXPECT_EQ(race.run().EventTimes("timer on").size(), c.again ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Choices, RaceEndBox,
                         testing::Values(EndBoxCase{"Retry", "grph R", true},
                                         EndBoxCase{"Ignore", "grph I", true},
                                         EndBoxCase{"ReturnOnTheDefault", "key Return", true},
                                         EndBoxCase{"Abort", "grph A", false}),
                         [](const testing::TestParamInfo<EndBoxCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(RaceGameFlow, TensOfThousandsOfWrongKeysNeverWrapToAWin) {
  RaceSession race;
  race.Start();
  const std::string question = race.At(1);
  race.Shot("question");
  // 40000 wrong keys, sixteen at a time (the keyboard buffer's size), each batch read before
  // the next: 8 ms for sixteen keys (a key read and the tone, two steps a key), after at most
  // the 21 ms of a tick that draws the computer's step.
  const std::string batch = "type " + std::string(16, RaceSession::WrongKey(question)[0]);
  for (int i = 0; i < 40000 / 16; ++i) {
    race.Send(batch);
    race.Wait(0.03);
  }
  const std::string behind = race.At(77);
  EXPECT_EQ(StateInt(behind, "ChildPos"), INT16_MIN);
  race.Key(RaceSession::RightKey(question));
  const std::string stepped = race.At(78);
  EXPECT_EQ(StateInt(stepped, "ChildPos"), INT16_MIN + 2);
  race.Shot("stepped");
  EXPECT_EQ(ChildTrack(race.run().Gfx("stepped")), ChildTrack(race.run().Gfx("question")));
  // The next question comes, not a win.
  const std::string next = race.At(82);
  race.Shot("next");
  EXPECT_TRUE(ShowsInColourAt(race.run(), "next", 2, 12, kRaceTitle, 14));
  EXPECT_FALSE(EndBoxUp(next));
  EXPECT_NE(StateInt(next, "ChildMinuend"), StateInt(question, "ChildMinuend"));
  race.Key("Esc");
  race.Send("grph A");
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
  EXPECT_EQ(race.run().EventTimes("tone 98 12").size(), 40000u);
  EXPECT_TRUE(race.run().EventTimes("key dropped,").empty());
}

TEST(RaceGameFlow, EnteringAgainForgetsTheChildsLastMinuendButNotTheComputers) {
  RaceSession race;
  race.Start();
  const std::string posed = race.At(4.5);
  ASSERT_EQ(StateInt(posed, "ComputerTurn"), 1);
  const int computerMinuend = StateInt(posed, "ComputerMinuend");
  race.Key("Esc");
  race.At(5);
  race.Send("grph A");
  race.Wait(1);
  // Back in the game from the menu: at the prompt the child's memory is reset, the computer's
  // kept, and its next problem has another minuend.
  race.Start();
  const std::string entered = race.State();
  EXPECT_EQ(StateInt(entered, "PrevChildMinuend"), 100);
  EXPECT_EQ(StateInt(entered, "PrevComputerMinuend"), computerMinuend);
  const std::string again = race.At(4.5);
  ASSERT_EQ(StateInt(again, "ComputerTurn"), 1);
  EXPECT_NE(StateInt(again, "ComputerMinuend"), computerMinuend);
  race.Key("Esc");
  race.At(5);
  race.Send("grph A");
  race.Wait(1);
  ASSERT_EQ(race.Finish(), 0) << race.run().errors;
}

}  // namespace
