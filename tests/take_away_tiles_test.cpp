// The take-away animation: the pictures it leaves, a few frames on the way, and how long each
// class slides (virtual time, 4000 steps a second).
#include "drills/take_away_tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drawing/tiles.h"
#include "drawing_frames.h"
#include "drills/subtraction_state.h"
#include "platform/machine.h"
#include "scripted_host.h"
#include "kit/timing.h"

namespace {

using namespace tile9;
using tile9test::Blocks;
using tile9test::Join;
using tile9test::Picture;
using tile9test::Singles;

class TakeAwayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tile9test::UseDrillTileRow();
    LoopsPerSecond = pc98::Machine::kStepsPerSecond;
  }
  void TearDown() override { ResetTiming(); }
  // The row of `a` with its can, as the drill shows the question.
  void ShowQuestion(int a, int b) {
    Minuend = static_cast<int16_t>(a);
    Subtrahend = static_cast<int16_t>(b);
    DrawTileRow(a, true);
  }

  tile9test::ScriptedHost host;
  pc98::Machine machine{&host};
  pc98::MachineScope scope{machine};
};

struct LastFrameCase {
  const char* name;
  int a, b;
  Blocks left;  // what the row shows when the slide is over
};

void PrintTo(const LastFrameCase& c, std::ostream* os) { *os << c.name; }

class LastFrameTest : public TakeAwayTest, public ::testing::WithParamInterface<LastFrameCase> {};

TEST_P(LastFrameTest, LeavesTheStayingTilesAndWhatIsStillOnTheScreen) {
  const LastFrameCase& c = GetParam();
  ShowQuestion(c.a, c.b);
  TakeAwayTiles();
  EXPECT_TRUE(tile9test::SameFrame(machine.Graphics().Pixels(), Picture(c.left)));
}

INSTANTIATE_TEST_SUITE_P(
    Problems, LastFrameTest,
    ::testing::Values(
        // The leftmost moving tile ends at x 620-647: its strip up to 639 stays.
        LastFrameCase{"NineMinusFour", 9, 4, {{107, 242}, {620, 647}}},
        LastFrameCase{"FiveMinusFive", 5, 5, {{620, 647}}},
        LastFrameCase{"EightMinusThree", 8, 3, {{134, 269}}},
        // Nothing stays; the strip reaches x 350, the row's right edge.
        LastFrameCase{"SixMinusSix", 6, 6, {}},
        LastFrameCase{"NineMinusSeven", 9, 7, Singles(0, 1)},
        // The can opened: four single tiles stay.
        LastFrameCase{"SevenMinusThree", 7, 3, Singles(3, 6)},
        LastFrameCase{"ThreeMinusTwo", 3, 2, Singles(2, 2)},
        LastFrameCase{"SevenMinusZero", 7, 0, Join({Singles(0, 1), {{161, 296}}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
  const char* name;
  int a, b;
  double at;  // seconds into the slide
  Blocks shown;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class SlideFrameTest : public TakeAwayTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SlideFrameTest, ShowsTheFrameOfItsHalfSecond) {
  const FrameCase& c = GetParam();
  ShowQuestion(c.a, c.b);
  // Copies the graphics plane once virtual time passes the moment.
  std::vector<std::vector<uint8_t>> frames;
  host.At(machine.Now() + static_cast<int64_t>(c.at * 1e9),
          [&](pc98::Machine& m) { frames.push_back(tile9test::PlaneCopy(m.Graphics())); });
  machine.SetNextSync(0);
  TakeAwayTiles();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(tile9test::SameFrame(frames[0], Picture(c.shown)));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SlideFrameTest,
    ::testing::Values(
        // The can is opened before anything moves; the first frame is at home.
        FrameCase{"SevenMinusThreeFirst", 7, 3, 0.25, Singles(0, 6)},
        FrameCase{"SevenMinusThreeSecond", 7, 3, 0.75, Join({Singles(3, 6), Singles(0, 2, 27)})},
        FrameCase{"NineMinusSevenFirst", 9, 7, 0.25, Join({Singles(0, 3), {{107, 242}}})},
        // The can and two loose tiles one tile width to the left; a gap where they were.
        FrameCase{"NineMinusSevenSecond", 9, 7, 0.75,
                  Join({Singles(0, 1), Singles(2, 3, -27), {{80, 215}}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
  int a, b;
  int frames;  // half a second each
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.a << " - " << c.b; }

class SlideLengthTest : public TakeAwayTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SlideLengthTest, TakesHalfASecondPerFrame) {
  const LengthCase& c = GetParam();
  ShowQuestion(c.a, c.b);
  const double start = machine.Seconds();
  TakeAwayTiles();
  // The drawing of a frame costs a few steps on top of its half second.
  EXPECT_NEAR(machine.Seconds() - start, c.frames * 0.5, 0.1) << c.a << " - " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Classes, SlideLengthTest,
                         ::testing::Values(LengthCase{9, 4, 15}, LengthCase{8, 3, 15},
                                           LengthCase{7, 3, 16}, LengthCase{5, 5, 16},
                                           LengthCase{3, 2, 16}, LengthCase{6, 6, 14},
                                           LengthCase{9, 7, 14}, LengthCase{7, 0, 0},
                                           LengthCase{1, 0, 0}));

}  // namespace
