// Counted waits, the question interval and the speed keys.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "platform/pc98.h"
#include "screen_text.h"
#include "scripted_host.h"
#include "kit/exercise_kit.h"
#include "kit/timing.h"

namespace {

using pc98::Machine;
using tile9::SpeedOffset;

// Checks waits that are counted in machine steps, using the machine's virtual clock, so the limits
// can be as tight as a few steps. Calibration sets LoopsPerSecond, Delay turns seconds into a step
// count with it, and the speed keys move SpeedOffset, which QuestionInterval adds to a base of 5
// seconds. Both values are globals shared by all tests here, so each test has to start from
// ResetTiming; the tests without the fixture call it themselves.
class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { tile9::ResetTiming(); }
  // The speed keys as the drills trap them, printing at row 1, column 1.
  void ArmSpeedKeys() {
    speedKeys_.emplace(1, 1);
    speedKeys_->On();
  }
  void Press(int key) {
    // Queuing the key is not enough: the trap gets its chance to run in the step that follows.
    machine_.PushKey({key});
    machine_.Step();
  }
  Machine machine_;
  pc98::MachineScope scope_{machine_};
  // Empty until a test arms the keys. Declared last, so it is destroyed while the machine and its
  // scope still exist.
  std::optional<tile9::SpeedKeys> speedKeys_;
};

TEST_F(TimingTest, CalibrationMeasuresOneSecondOfStepsAndSwitchesTheTimerOff) {
  EXPECT_EQ(tile9::LoopsPerSecond, 0);
  int64_t start = machine_.Now();
  tile9::CalibrateTiming();
  EXPECT_NEAR(tile9::LoopsPerSecond, Machine::kStepsPerSecond, 3);
  EXPECT_NEAR(machine_.Now() - start, Machine::kNanosPerSecond, 4 * Machine::kStepNanos);
  EXPECT_FALSE(machine_.TimerIsOn());
  // Delay counts what calibration measured: one second waits one second.
  start = machine_.Now();
  tile9::Delay(1.0f);
  EXPECT_NEAR(machine_.Now() - start, Machine::kNanosPerSecond, 4 * Machine::kStepNanos);
}

// A limit of 0 still costs one step, so even an interval of zero seconds moves the clock.
TEST_F(TimingTest, DelayOfZeroMakesOneStep) {
  tile9::LoopsPerSecond = 4000;
  int64_t start = machine_.Now();
  tile9::Delay(0.0f);
  EXPECT_EQ(machine_.Now() - start, Machine::kStepNanos);
}

// Halves go to the even neighbour, so 2.5 falls to 2 while 7.5 rises to 8. The largest rate times
// 10 does not fit in 32 bits and is held at the maximum instead of wrapping to a negative limit.
TEST_F(TimingTest, DelayStepLimitRoundsHalvesToEvenAndSaturates) {
  struct Case {
    int32_t loops;
    float seconds;
    int32_t limit;
  } cases[] = {
      {5, 0.5f, 2},  // 2.5 -> 2
      {5, 1.5f, 8},  // 7.5 -> 8
      {4000, 5.0f, 20000},
      {3, 0.1f, 0},  // 0.3 -> 0
      {std::numeric_limits<int32_t>::max(), 10.0f, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    tile9::LoopsPerSecond = c.loops;
    EXPECT_EQ(tile9::DelayStepLimit(c.seconds), c.limit) << c.loops << " x " << c.seconds;
  }
}

TEST_F(TimingTest, FanfareBeepsFourTimesWithFixedCountedPauses) {
  std::vector<int64_t> beeps;
  machine_.SetLogger([&](int64_t t, const std::string& line) {
    if (line == "beep") beeps.push_back(t);
  });
  // Far from the machine's real rate, so a pause scaled by it would miss the exact step counts
  // below.
  tile9::LoopsPerSecond = 123456;  // not calibrated: the pauses ignore it
  tile9::DoubleBeepPause();
  ASSERT_EQ(beeps.size(), 4u);
  // Each beep is logged as it starts, then costs one step; then 501 or 301 counting steps.
  EXPECT_EQ(beeps[1] - beeps[0], 502 * Machine::kStepNanos);
  EXPECT_EQ(beeps[2] - beeps[1], 302 * Machine::kStepNanos);
  EXPECT_EQ(beeps[3] - beeps[2], 502 * Machine::kStepNanos);
}

// Five presses take the interval from 5 to 0 seconds. The sixth leaves the offset at -5 but still
// prints; the screen is cleared before it so that the old line cannot satisfy the check.
TEST_F(TimingTest, SpeedUpStopsAtZeroSecondsAndPrintsTheZeroLineAgain) {
  ArmSpeedKeys();
  for (int i = 0; i < 5; ++i) Press(pc98::FunctionKey(6));
  EXPECT_EQ(SpeedOffset, -5);
  EXPECT_TRUE(tile9test::StartsWith(machine_.Text().RowText(1), " 0 秒間隔に修正   "));
  machine_.Text().Clear();
  Press(pc98::FunctionKey(6));
  EXPECT_EQ(SpeedOffset, -5);
  EXPECT_TRUE(tile9test::StartsWith(machine_.Text().RowText(1), " 0 秒間隔に修正   "));
  EXPECT_EQ(machine_.Text().Row(), 2) << "the message ends with a line feed";
}

TEST_F(TimingTest, SlowDownHasNoUpperLimitAndClearsAShorterNumber) {
  ArmSpeedKeys();
  Press(pc98::FunctionKey(1));
  EXPECT_TRUE(tile9test::StartsWith(machine_.Text().RowText(1), " 6 秒間隔に修正  "));
  for (int i = 0; i < 9; ++i) Press(pc98::FunctionKey(1));
  EXPECT_EQ(SpeedOffset, 10);
  EXPECT_EQ(tile9::QuestionInterval(), 15.0f);
  EXPECT_TRUE(tile9test::StartsWith(machine_.Text().RowText(1), " 15 秒間隔に修正  "));
}

// The falling-tile game prints the interval at column 64: a long one must not wrap onto the
// next row, whose start belongs to the game's screen.
TEST_F(TimingTest, NearTheRightEdgeTheIntervalLineStopsAtTheRowsEnd) {
  // Columns 64 to 80 leave 17 cells, and each Japanese character takes two. " 6 " and the six
  // characters use 3 + 12, leaving two blanks. " 10001 " uses 7, so five characters fit. The
  // longest number uses 12 and two characters 4; the last cell cannot hold half a character and
  // stays blank.
  struct Case {
    int32_t offset;  // before one f·1
    const char* shown;
  } cases[] = {
      {0, " 6 秒間隔に修正  "},
      {9, " 15 秒間隔に修正 "},
      {9995, " 10001 秒間隔に修"},
      {std::numeric_limits<int32_t>::max() - 5, " 2147483647 秒間"},
  };
  for (const Case& c : cases) {
    machine_.Text().Clear();
    SpeedOffset = c.offset;
    tile9::AdjustInterval(+1, 1, 64);
    EXPECT_TRUE(tile9test::ShowsOnly(machine_.Text().RowText(1), {{64, c.shown}})) << c.offset;
    EXPECT_TRUE(tile9test::ShowsOnly(machine_.Text().RowText(2), {})) << c.offset;
    EXPECT_EQ(machine_.Text().Row(), 2) << "the line feed still ends it";
  }
}

// The offset stops 5 short of the 32-bit maximum because the interval is 5 plus the offset; one
// step more would overflow that sum.
TEST_F(TimingTest, IntervalSaturatesAtTheTopOfItsRange) {
  SpeedOffset = std::numeric_limits<int32_t>::max() - 5;
  tile9::ChangeSpeedOffset(+1);
  EXPECT_EQ(SpeedOffset, std::numeric_limits<int32_t>::max() - 5);
  EXPECT_GT(tile9::QuestionInterval(), 0.0f);
}

TEST(TimingWithHost, SpeedKeyDuringAWaitChangesOnlyTheNextWait) {
  tile9::ResetTiming();
  tile9test::ScriptedHost host;
  host.KeyAt(2 * Machine::kNanosPerSecond, {pc98::FunctionKey(1)});
  Machine m(&host);
  pc98::MachineScope scope(m);
  m.SetNextSync(0);
  tile9::LoopsPerSecond = Machine::kStepsPerSecond;
  tile9::SpeedKeys speedKeys(1, 1);
  speedKeys.On();

  int64_t start = m.Now();
  // The interval is evaluated before the wait starts, here 5 seconds. The key arriving at 2
  // seconds changes the offset, but not the step limit already worked out.
  tile9::Delay(tile9::QuestionInterval());
  EXPECT_EQ(SpeedOffset, 1) << "the key was serviced during the wait";
  // The wait kept its 5 s of steps; only the trap's own few operations add to it.
  EXPECT_NEAR(m.Now() - start, 5 * Machine::kNanosPerSecond, 10 * Machine::kStepNanos);
  start = m.Now();
  tile9::Delay(tile9::QuestionInterval());
  EXPECT_NEAR(m.Now() - start, 6 * Machine::kNanosPerSecond, Machine::kStepNanos);
}

TEST(TimingWithHost, ProgramEndDuringCalibrationLeavesTheTimerOff) {
  tile9::ResetTiming();
  tile9test::ScriptedHost host;
  host.EndAt(Machine::kNanosPerSecond / 2);
  Machine m(&host);
  pc98::MachineScope scope(m);
  m.SetNextSync(0);
  // The end comes half a second into a one-second measurement, so the timer has to be switched off
  // on the way out of the exception too.
  EXPECT_THROW(tile9::CalibrateTiming(), pc98::ProgramEnd);
  EXPECT_FALSE(m.TimerIsOn());
}

}  // namespace
