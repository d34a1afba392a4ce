// The falling-tile game's board on a machine of its own: the regions and stacks, the bar's fall
// steps with their black-out, a move between the tiles of one step, and the key procedures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fall_board_frames.h"
#include "fallgame/board.h"
#include "fallgame/fall_delay.h"
#include "fallgame/fall_keys.h"
#include "fallgame/fall_state.h"
#include "fallgame/landing.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "scripted_host.h"
#include "kit/timing.h"

namespace {

using namespace tile9;
using tile9test::Bar;
using tile9test::Board;
using tile9test::Frame;
using tile9test::SameFrame;

// Fixture for board code that runs on the current machine and program-wide variables instead of
// taking either as an argument. GoogleTest builds a new fixture, and so a new machine, for each
// test, but the variables outlive it and have to be reset by hand.
class FallBoardTest : public ::testing::Test {
 protected:
  // The members are already built here, so the scope is active when the game code runs. The logger
  // goes in last, which keeps whatever the set-up does out of `log`.
  void SetUp() override {
    SetUpNewGame();
    FallDelay = 0;
    machine.SetLogger([this](int64_t, const std::string& line) { log.push_back(line); });
  }
  // The delay and the timing values are program-wide, so a speed test would otherwise pass its
  // changed delay on to the next test in the process.
  void TearDown() override {
    FallDelay = 0;
    ResetTiming();
  }
  const uint8_t* Pixels() const { return machine.Graphics().Pixels(); }
  // Rows and columns count from 1 but string offsets from 0, so offset 34 is column 35. Offsets
  // are bytes: they match columns only while nothing but single-byte characters stands to the
  // left.
  std::string Row(int row) const { return machine.Text().RowText(row); }

  pc98::Machine machine;
  // Declared after `machine` so that it is built after it and released before it; the scope must
  // not outlive the machine it refers to.
  pc98::MachineScope scope{machine};
  std::vector<std::string> log;
};

// With FallDelay 0 the speed line shows the start value 5.
TEST_F(FallBoardTest, BoardIsItsRegionsAndStacksUnderTheSpeedLineAndTitle) {
  DrawGameBoard();
  EXPECT_TRUE(SameFrame(Pixels(), Board()));
  EXPECT_EQ(Row(2).substr(34), "おちる　スピード     5                        ");
  EXPECT_EQ(Row(4).substr(54), "f4↓↓　f5↓ f10↑        ");
  EXPECT_EQ(Row(20).substr(34), "ともだち　さがし　テトリス                    ");
}

struct StepCase {
  int length, column, step;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter, so it must
// stay in the namespace of StepCase.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.length << " tiles, column " << c.column << ", step " << c.step;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from FallBoardTest.
class DropBarStepTest : public FallBoardTest, public ::testing::WithParamInterface<StepCase> {};

// After any number of steps the well shows the whole bar at its step and nothing of where it
// was; the margins, the stacks and the rest of the board stay as they were.
TEST_P(DropBarStepTest, LeavesOnlyTheBarAtItsStep) {
  const StepCase& c = GetParam();
  DrawGameBoard();
  BarLength = static_cast<int16_t>(c.length);
  BarColumn = static_cast<int16_t>(c.column);
  for (int s = 1; s <= c.step; ++s) ASSERT_FALSE(DropBarStep());
  EXPECT_EQ(FallStep, c.step);
  Frame want = Board();
  Bar(want, c.length, c.column, c.step);
  EXPECT_TRUE(SameFrame(Pixels(), want));
}

// The cases include columns -1 and 13, one beyond the outermost stacks, and step 35, the landing.
// Test names may not hold a minus sign, so {2, -1, 30} becomes 2TilesLeftColumn1Step30.
INSTANTIATE_TEST_SUITE_P(
    Steps, DropBarStepTest,
    ::testing::Values(StepCase{1, 0, 1}, StepCase{4, 12, 1}, StepCase{4, 5, 2},
                      StepCase{3, 5, 20}, StepCase{2, -1, 30}, StepCase{1, 13, 34},
                      StepCase{4, 0, 35}, StepCase{1, 12, 35}, StepCase{2, -1, 35},
                      StepCase{3, 13, 35}),
    [](const auto& info) {
      const StepCase& c = info.param;
      return std::to_string(c.length) + "Tiles" + (c.column < 0 ? "Left" : "") +
             "Column" + std::to_string(c.column < 0 ? -c.column : c.column) + "Step" +
             std::to_string(c.step);
    });

// At step s the lowest tile spans y 10(s - 2) to 10(s - 1), so step 1 puts it at -10 to 0 and
// leaves one white row on the screen. Column 6 spans x 50 + 60 = 110 to 120.
TEST_F(FallBoardTest, AtTheFirstStepOnlyTheBottomEdgeOfTheLowestTileShows) {
  BarLength = 4;
  BarColumn = 6;
  ASSERT_FALSE(DropBarStep());
  Frame want;
  want.Fill(110, 0, 120, 0, 7);
  EXPECT_TRUE(SameFrame(Pixels(), want));
}

// Column 0 is the friend of a bar of four. Its tiles end at y 340, where the stack's single tile
// begins, and x 55 is the middle of that column.
TEST_F(FallBoardTest, TheLandedBarsBlackOutStopsAboveTheStacks) {
  DrawGameBoard();
  BarLength = 4;
  BarColumn = 0;
  for (int s = 1; s <= kLandedStep; ++s) DropBarStep();
  // A bar of four on the stack of one: five tiles from y 300 to 350.
  for (int y = 300; y <= 350; ++y) EXPECT_NE(machine.Graphics().At(55, y), 0) << y;
  for (int y = 0; y < 300; ++y) ASSERT_EQ(machine.Graphics().At(55, y), 0) << y;
}

TEST_F(FallBoardTest, AMoveBetweenTheTilesOfAStepTakesEffectForTheTilesStillToCome) {
  DrawGameBoard();
  BarLength = 3;
  BarColumn = 5;
  for (int s = 1; s < 20; ++s) DropBarStep();
  pc98::ArmKeyTrap(pc98::kKeyRight, MoveBarRight);
  pc98::KeyTrapOn(pc98::kKeyRight);
  // The bottom tile takes four operations (box, outline, black-out, key read): the key comes
  // in the middle of the second.
  tile9test::ScriptedHost host;
  // Operations 1 to 4 belong to the bottom tile and 5 to 8 to the middle one, so the sixth falls
  // inside the middle tile. That tile may be split between two columns, which is why the checks
  // below look at the bottom and top tiles alone.
  host.KeyAt(machine.Now() + 6 * pc98::Machine::kStepNanos, {pc98::kKeyRight});
  machine.SetHost(&host);
  machine.SetNextSync(0);
  ASSERT_FALSE(DropBarStep());
  EXPECT_EQ(BarColumn, 6);
  // Step 20: the bottom tile (y 180 to 190) in column 5, the top one (y 160 to 170) in 6.
  EXPECT_EQ(machine.Graphics().At(105, 185), 9);
  // The black halves matter as much as the coloured ones: they show that the tile already drawn
  // did not follow the bar and that the later one left nothing in the old column.
  EXPECT_EQ(machine.Graphics().At(115, 185), 0);
  EXPECT_EQ(machine.Graphics().At(115, 165), 9);
  EXPECT_EQ(machine.Graphics().At(105, 165), 0);
  ASSERT_FALSE(DropBarStep());
  Frame want = Board();
  Bar(want, 3, 6, 21);
  EXPECT_TRUE(SameFrame(Pixels(), want)) << "the next step draws the bar whole in its new column";
}

// Each tile's drawing ends with one key read, so a step of four tiles has enough reads to use up
// both 'a' and F1, which has no trap on here. In the second step ESC is taken at the first read,
// after FallStep has gone up to 2, and 'b' stays in the queue.
TEST_F(FallBoardTest, EscEndsTheStepAtOnceOtherKeysAreDropped) {
  BarLength = 4;
  BarColumn = 3;
  machine.PushKey({'a'});
  machine.PushKey({pc98::kKeyF1});
  EXPECT_FALSE(DropBarStep());
  EXPECT_FALSE(machine.InputPending());
  machine.PushKey({pc98::kKeyEsc});
  machine.PushKey({'b'});
  EXPECT_TRUE(DropBarStep());
  EXPECT_EQ(FallStep, 2);
  EXPECT_TRUE(machine.InputPending()) << "the step read on after ESC";
  // Only the bottom tile of step 2 was drawn: y 0 to 10.
  EXPECT_EQ(machine.Graphics().At(85, 5), 9);
}

TEST_F(FallBoardTest, MovesStopAtTheColumnsBesideTheOutermostStacksAndOnceTheBarHasLanded) {
  BarColumn = 0;
  MoveBarLeft();
  EXPECT_EQ(BarColumn, -1);
  MoveBarLeft();
  EXPECT_EQ(BarColumn, -1);
  BarColumn = 12;
  MoveBarRight();
  EXPECT_EQ(BarColumn, 13);
  MoveBarRight();
  EXPECT_EQ(BarColumn, 13);
  // One step before the landing a move still counts; the limit is the landed step itself.
  FallStep = kLandedStep - 1;
  MoveBarLeft();
  EXPECT_EQ(BarColumn, 12);
  FallStep = kLandedStep;
  // One left and two rights, because a single pair would cancel out and hide a move: from 12,
  // unguarded calls would go to 11, 12 and then 13.
  MoveBarLeft();
  MoveBarRight();
  MoveBarRight();
  EXPECT_EQ(BarColumn, 12) << "a landed bar moved";
}

// A bar of n needs the stack of 5 - n tiles, which stands in column 4(4 - n): a bar of 1 goes to
// column 12, a bar of 4 to column 0. Entry 0 of the table is filler so that n can index it.
TEST_F(FallBoardTest, FriendColumnIsTheStackThatMakesFive) {
  const int want[] = {0, 12, 8, 4, 0};
  for (int n = 1; n <= 4; ++n) {
    BarLength = static_cast<int16_t>(n);
    EXPECT_EQ(FriendColumn(), want[n]) << n;
  }
}

// The number shown is 5 + FallDelay / 1000, so -6000 gives -1. A number that is not negative has a
// blank where the minus sign would stand.
struct SpeedCase {
  const char* name;
  int32_t from;
  void (*key)();
  int32_t to;
  const char* shown;  // row 2 from column 55
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class FallSpeedTest : public FallBoardTest, public ::testing::WithParamInterface<SpeedCase> {};

// The keys' handlers are called directly, with no trap involved. Lengths are taken in bytes from
// `shown`, since an arrow is longer than one byte, and the rest of the row must be blank, so
// leftovers of the longer old line would be found.
TEST_P(FallSpeedTest, ChangesFallDelayAndShowsTheSpeedWithItsArrows) {
  const SpeedCase& c = GetParam();
  FallDelay = c.from;
  // A line one digit longer before, which the arrows' blanks clear.
  pc98::Locate(2, 55);
  pc98::Print(" 15 ↓↓  ");
  c.key();
  EXPECT_EQ(FallDelay, c.to);
  const std::string shown = c.shown;
  EXPECT_EQ(Row(2).substr(54, shown.size()), shown);
  EXPECT_EQ(Row(2).find_first_not_of(' ', 54 + shown.size()), std::string::npos) << Row(2);
  EXPECT_EQ(Row(3).find_first_not_of(' '), std::string::npos) << "the line ran over";
  EXPECT_EQ(machine.Text().Row(), 3) << "no line feed";
  EXPECT_EQ(machine.Text().Col(), 1) << "no line feed";
}

// The last three cases hold the delay inside int32_t: 2147480000 + 10000 would pass 2147483647, so
// the result stays at 2147483000, and the lower end stops at -2147483000 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Keys, FallSpeedTest,
    ::testing::Values(
        SpeedCase{"F5FromStart", 0, FallSlower, 1000, " 6 ↓   "},
        SpeedCase{"F4FromStart", 0, FallMuchSlower, 10000, " 15 ↓↓  "},
        SpeedCase{"F10FromStart", 0, FallFaster, -1000, " 4 ↑   "},
        SpeedCase{"F10PastZero", -5000, FallFaster, -6000, "-1 ↑   "},
        SpeedCase{"F10FarBelow", -100000, FallFaster, -101000, "-96 ↑   "},
        SpeedCase{"F4AtTheTop", 2147480000, FallMuchSlower, 2147483000, " 2147488 ↓↓  "},
        SpeedCase{"F5AtTheTop", 2147483000, FallSlower, 2147483000, " 2147488 ↓   "},
        SpeedCase{"F10AtTheBottom", -2147483000, FallFaster, -2147483000, "-2147478 ↑   "}),
    [](const auto& info) { return std::string(info.param.name); });

// Mark k is centred at y 380 - 20k, so the first is at 360 and the sixteenth at 60. With radius 8
// the red extent is x 602 to 618 and y 60 - 8 = 52 to 360 + 8 = 368.
TEST_F(FallBoardTest, HitMarksClimbTheScoreBarFromY360ToY60) {
  DrawGameBoard();
  for (int k = 1; k <= 16; ++k) ShowHit();
  EXPECT_EQ(Hits, 16);
  EXPECT_EQ(tile9test::ExtentOf(Pixels(), 4), (tile9test::Extent{602, 618, 52, 368}));
  for (int k = 1; k <= 16; ++k) {
    // Rings of radius 6, 7, 8 around (610, 380 - 20 k), white inside and between marks.
    const int y = 380 - 20 * k;
    for (int r = 6; r <= 8; ++r) {
      EXPECT_EQ(machine.Graphics().At(610 - r, y), 4) << "mark " << k << " radius " << r;
      EXPECT_EQ(machine.Graphics().At(610 + r, y), 4) << "mark " << k << " radius " << r;
      EXPECT_EQ(machine.Graphics().At(610, y - r), 4) << "mark " << k << " radius " << r;
      EXPECT_EQ(machine.Graphics().At(610, y + r), 4) << "mark " << k << " radius " << r;
    }
    EXPECT_EQ(machine.Graphics().At(610, y), 7) << "mark " << k;
    EXPECT_EQ(machine.Graphics().At(605, y), 7) << "mark " << k;
    // Neighbouring centres are 20 apart and the rings reach 8, so the midpoint 10 above a centre
    // lies in the gap between two marks.
    EXPECT_EQ(machine.Graphics().At(610, y - 10), 7) << "mark " << k;
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "beep"), 4 * 16) << "four beeps a mark";
}

// The points tested are the cross's four corners and its centre. Comparing the whole board after
// the erasing also shows that nothing outside the cross was damaged.
TEST_F(FallBoardTest, MissCrossIsDrawnAndErasedOverTheUpperWell) {
  DrawGameBoard();
  ShowMiss();
  for (const auto& [x, y] : {std::pair{70, 100}, {180, 100}, {70, 200}, {180, 200}, {125, 150}}) {
    EXPECT_EQ(machine.Graphics().At(x, y), 12) << x << ", " << y;
  }
  EXPECT_EQ(log.back(), "tone 98 7");
  EraseMissCross();
  EXPECT_TRUE(SameFrame(Pixels(), Board()));
}

// `hit` is handed to EraseLandedBar rather than worked out there, so the cases must agree with the
// friend rule: 4 in column 0 and 1 in column 12 are right, the others wrong.
struct EraseCase {
  bool hit;
  int length, column;
};

void PrintTo(const EraseCase& c, std::ostream* os) {
  *os << (c.hit ? "hit" : "miss") << " of " << c.length << " in column " << c.column;
}

class EraseLandedBarTest : public FallBoardTest, public ::testing::WithParamInterface<EraseCase> {};

// After a right landing the completed stack keeps its top edge; after a wrong one the black
// reaches the landing line.
TEST_P(EraseLandedBarTest, ClearsTheBarsColumnDownToTheLandingLine) {
  const EraseCase& c = GetParam();
  DrawGameBoard();
  BarLength = static_cast<int16_t>(c.length);
  BarColumn = static_cast<int16_t>(c.column);
  for (int s = 1; s <= kLandedStep; ++s) DropBarStep();
  EraseLandedBar(c.hit);
  Frame want = Board();
  // The fill includes both edges of the column, and neighbouring columns share an edge. A miss in
  // column -1 covers x 40 to 50 and so also blackens the corner of the first stack at (50, 340).
  want.Fill(50 + 10 * c.column, 190, 60 + 10 * c.column, c.hit ? 339 : 340, 0);
  EXPECT_TRUE(SameFrame(Pixels(), want));
}

INSTANTIATE_TEST_SUITE_P(Landings, EraseLandedBarTest,
                         ::testing::Values(EraseCase{true, 4, 0}, EraseCase{true, 1, 12},
                                           EraseCase{false, 3, 0}, EraseCase{false, 2, -1},
                                           EraseCase{false, 4, 13}));

}  // namespace
