// The race game left anywhere, by its end box or by the program's end (a closed window): no
// timer stays on, the timer's procedure is gone, the digit table and the state report are
// released, and unwinding costs no step.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/digit_glyphs.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "race/race.h"
#include "race/race_state.h"
#include "scripted_host.h"

namespace {

using pc98::Machine;

int64_t Nanos(double seconds) { return static_cast<int64_t>(seconds * Machine::kNanosPerSecond); }

// What the machine looked like when the program ended.
struct AtTheEnd {
  bool ended = false;
  int64_t now = 0;
  bool timerOn = false;
  std::string line;  // columns 23 to 33: the computer's problem and answer
};

struct Key {
  double time;
  int code;  // 0: the right answer to the child's problem shown then
  bool grph = false;
};

struct LeaveCase {
  const char* name;
  std::vector<Key> keys;
  double end;    // when the program ends; 0 for a normal return
  bool timerOn;  // whether a timer runs at the end
  // For the ends inside a tick, what the computer's line shows then ('?' for any digit), which
  // tells how far the tick had come; null for any.
  const char* line = nullptr;
  int computerPos = -1;  // ComputerPos left by the end, or -1 for any
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

bool LineMatches(const std::string& shown, const std::string& pattern) {
  if (shown.size() != pattern.size()) return false;
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(shown[i])) != 0;
    if (pattern[i] == '?' ? !digit : shown[i] != pattern[i]) return false;
  }
  return true;
}

class RaceLeaving : public testing::TestWithParam<LeaveCase> {};

// The prompt is up 3.03 s after the start (calibration, the title's 2 s); a start key pressed
// before it starts the game, and the tick, then.
constexpr double kStart = 3.04;

TEST_P(RaceLeaving, LeavesNoTimerProcedureDigitsOrStateBehind) {
  const LeaveCase& c = GetParam();
  tile9::ResetRaceGame();
  tile9test::ScriptedHost host;
  for (const Key& k : c.keys) {
    host.At(Nanos(k.time), [k](Machine& m) {
      const int code = k.code != 0 ? k.code : '0' + tile9::ChildMinuend - tile9::ChildSubtrahend;
      m.PushKey({code, k.grph});
    });
  }
  AtTheEnd seen;
  if (c.end > 0) {
    host.At(Nanos(c.end), [&seen](Machine& m) {
      seen.ended = true;
      seen.now = m.Now();
      seen.timerOn = m.TimerIsOn();
      for (int col = 23; col <= 33; ++col) {
        const char32_t ch = m.Text().Cell(9, col).ch;
        seen.line += ch == 0 ? ' ' : static_cast<char>(ch);
      }
      throw pc98::ProgramEnd{};
    });
  }
  Machine machine(&host);
  pc98::MachineScope scope(machine);
  machine.SetNextSync(0);
  if (c.end > 0) {
    EXPECT_THROW(tile9::RunRaceGame(), pc98::ProgramEnd);
    ASSERT_TRUE(seen.ended);
    EXPECT_EQ(machine.Now(), seen.now) << "unwinding took a step";
    EXPECT_EQ(seen.timerOn, c.timerOn);
  } else {
    tile9::RunRaceGame();
  }
  if (c.line != nullptr) {
    EXPECT_TRUE(LineMatches(seen.line, c.line)) << seen.line;
  }
  if (c.computerPos >= 0) {
    EXPECT_EQ(tile9::ComputerPos, c.computerPos);
  }
  EXPECT_FALSE(machine.TimerIsOn());
  EXPECT_FALSE(tile9::DigitGlyphsLoaded());
  pc98::StateWriter out;
  machine.WriteState(out);
  EXPECT_EQ(out.Json().find("ChildPos"), std::string::npos) << out.Json();

  // Whatever switches the timer on later finds no race tick on it.
  machine.SetHost(nullptr);
  const int16_t turn = tile9::ComputerTurn, pos = tile9::ComputerPos;
  const std::string text = machine.Text().Dump();
  machine.TimerOn();
  for (int i = 0; i < 10 * Machine::kStepsPerSecond; ++i) machine.Step();
  EXPECT_EQ(tile9::ComputerTurn, turn);
  EXPECT_EQ(tile9::ComputerPos, pos);
  EXPECT_EQ(machine.Text().Dump(), text);
  tile9::ResetRaceGame();
}

const Key kStartKey = {0, ' '};

INSTANTIATE_TEST_SUITE_P(
    Moments, RaceLeaving,
    testing::Values(
        LeaveCase{"InTheCalibration", {}, 0.5, true}, LeaveCase{"AtThePrompt", {}, 4.0, false},
        LeaveCase{"AtAQuestion", {kStartKey}, kStart + 2, true},
        LeaveCase{"InsideTheTicksProblem", {kStartKey}, kStart + 4 + 0.0005, true, "           "},
        LeaveCase{"InsideTheTicksStep", {kStartKey}, kStart + 8 + 0.01, true, " ? - ? = ? ", 0},
        LeaveCase{"InTheFanfare", {kStartKey, {kStart + 1, 0}}, kStart + 1.2, true},
        LeaveCase{"InThePause", {kStartKey, {kStart + 1, 0}}, kStart + 3, true},
        LeaveCase{"InTheEndBox", {kStartKey, {kStart + 1, pc98::kKeyEsc}}, kStart + 3, false},
        LeaveCase{"ByAbort",
                  {kStartKey, {kStart + 1, pc98::kKeyEsc}, {kStart + 2, 'A', true}},
                  0,
                  false}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
