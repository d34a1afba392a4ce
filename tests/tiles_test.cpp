// The tile row, the can of five, the erase strip, the red signs and the praise ring.
#include "drawing/tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drawing/marks.h"
#include "drawing_frames.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "kit/timing.h"

namespace {

using namespace tile9;
using tile9test::Extent;
using tile9test::ExtentOf;
using tile9test::Frame;
using tile9test::Join;
using tile9test::Picture;
using tile9test::SameFrame;
using tile9test::Singles;

// Draws through the tile9 calls into a machine that lives for one test, then compares its frame
// buffer with a picture put together by the test helpers. The scope is declared after the machine,
// so it is also torn down before it. Timing values are globals that outlive the fixture, which is
// why TearDown resets them. The praise tests add a logger that turns beeps into times on the
// virtual clock.
class TilesTest : public ::testing::Test {
 protected:
  void SetUp() override { tile9test::UseDrillTileRow(); }
  void TearDown() override { ResetTiming(); }
  const uint8_t* Pixels() const { return machine.Graphics().Pixels(); }

  pc98::Machine machine;
  pc98::MachineScope scope{machine};
};

struct RowCase {
  const char* name;
  int n;
  bool withCan;
  // Left and right pixel columns of each block. The can is one wide block, so a dividing line left
  // inside it fails the comparison.
  tile9test::Blocks shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowCase.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class TileRowTest : public TilesTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(TileRowTest, DrawsLooseTilesAndTheCan) {
  const RowCase& c = GetParam();
  DrawTileRow(c.n, c.withCan);
  EXPECT_TRUE(SameFrame(Pixels(), Picture(c.shown)));
}

// Tile k starts at x = 323 - 27k, and the can is 5 * 27 = 135 wide. With nine tiles, 0 to 3 stay
// loose and the can ends at 242, where tile 3 begins. Five tiles stay loose even with the can
// asked for; six is the smallest count here that forms one.
INSTANTIATE_TEST_SUITE_P(
    Rows, TileRowTest,
    ::testing::Values(RowCase{"NineWithCan", 9, true, Join({Singles(0, 3), {{107, 242}}})},
                      RowCase{"SixWithCan", 6, true, Join({Singles(0, 0), {{188, 323}}})},
                      RowCase{"FiveFormsNoCan", 5, true, Singles(0, 4)},
                      RowCase{"SevenWithoutCan", 7, false, Singles(0, 6)},
                      RowCase{"NoneWithCan", 0, true, {}}, RowCase{"NoneWithoutCan", 0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TilesTest, DrawingWithoutTheCanOverTheCanBringsItsLinesBack) {
  DrawTileRow(7, true);
  DrawTileRow(7, false);
  EXPECT_TRUE(SameFrame(Pixels(), Picture(Singles(0, 6))));
}

TEST_F(TilesTest, ShiftedTileAndCanFollowTheirShift) {
  DrawTile(2, 10.0f);
  // The first argument is the count of the whole row, not a tile index: the can for 7 starts at
  // 350 - 7 * 27 = 161.
  DrawCanOfFive(7, -27.0f);
  Frame want;
  want.Tile(269 + 10, 296 + 10);
  want.Tile(161 - 27, 296 - 27);
  EXPECT_TRUE(SameFrame(Pixels(), want));
}

TEST_F(TilesTest, TileFarRightOfTheScreenDrawsNothing) {
  DrawTile(3, 405.0f);  // x 647 to 674
  EXPECT_TRUE(SameFrame(Pixels(), Frame{}));
}

TEST_F(TilesTest, EraseStripBlackensTheRowHeightOnlyAndClips) {
  // Colour 5 everywhere first, so a strip that is too tall, too short or wrongly clipped shows up
  // against it.
  pc98::FilledBox(0, 0, 639, 399, 5);
  EraseStrip(-55, 755);
  Frame want;
  want.Fill(0, 0, 639, 399, 5);
  want.Fill(0, 120, 639, 147, 0);
  EXPECT_TRUE(SameFrame(Pixels(), want));
}

TEST_F(TilesTest, MinusAndEqualsAreRedBarsBetweenTheDigitCells) {
  MinusSign();
  EqualsSign();
  Frame want;
  want.Fill(215, 295, 265, 297, 2);
  want.Fill(410, 285, 460, 287, 2);
  want.Fill(410, 305, 460, 307, 2);
  EXPECT_TRUE(SameFrame(Pixels(), want));
}

// The praise ring, its beeps and the question interval after them (virtual time, 4000 steps a
// second).
class PraiseTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    LoopsPerSecond = pc98::Machine::kStepsPerSecond;
    machine.SetLogger([this](int64_t nanos, const std::string& line) {
      if (line != "beep") return;
      // Runs before the push, so it measures the screen once, as the first beep is logged.
      if (beeps.empty()) ringAtFirstBeep = ExtentOf(Pixels(), 4);
      beeps.push_back(nanos / 1e9);
    });
  }
  std::vector<double> beeps;
  Extent ringAtFirstBeep;  // the green pixels as the first beep sounded
};

TEST_F(PraiseTest, RingOverTheScreenAndFourBeeps) {
  pc98::FilledBox(440, 100, 460, 120, 9);  // something under the ring's middle stays
  PraiseAndWait();

  EXPECT_EQ(ExtentOf(Pixels(), 4), (Extent{344, 556, 4, 216}));
  EXPECT_EQ(ExtentOf(Pixels(), 9), (Extent{440, 460, 100, 120}));
  // Points 100 pixels from the centre (450, 110), one on each side; the extent alone would not
  // notice a gap there.
  for (const auto& [x, y] : {std::pair{450, 10}, {450, 210}, {350, 110}, {550, 110}}) {
    EXPECT_EQ(machine.Graphics().At(x, y), 4) << "ring missing at (" << x << ", " << y << ")";
  }
  ASSERT_EQ(beeps.size(), 4u);
  EXPECT_EQ(ringAtFirstBeep, (Extent{344, 556, 4, 216})) << "the ring came after the beeps";
}

// SpeedOffset and the seconds waited after the last beep's 301-step pause.
class PraiseIntervalTest : public PraiseTest,
                           public ::testing::WithParamInterface<std::pair<int, double>> {};

TEST_P(PraiseIntervalTest, WaitsTheQuestionIntervalAfterTheBeeps) {
  SpeedOffset = GetParam().first;
  PraiseAndWait();
  ASSERT_EQ(beeps.size(), 4u);
  // The expected wait is 5 seconds plus the offset, so -5 leaves just the pause. The tolerance of
  // 0.01 s is 40 steps.
  EXPECT_NEAR(machine.Seconds() - beeps.back(), 301.0 / 4000 + GetParam().second, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PraiseIntervalTest,
                         ::testing::Values(std::pair{0, 5.0}, std::pair{-5, 0.0},
                                           std::pair{3, 8.0}));

}  // namespace
