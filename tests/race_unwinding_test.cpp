// The race game left anywhere, by its end box or by the program's end (a closed window): no
// timer stays on, the timer's procedure is gone, the digit table and the state report are
// released, and unwinding costs no step (a step would throw a second time and abort).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/digit_glyphs.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "race/race.h"
#include "race/race_state.h"

namespace {

using pc98::Machine;

// Delivers keys at given virtual times and, from `end` on, ends the program at every step.
class EndingHost final : public pc98::Host {
 public:
  using Event = std::pair<double, std::function<void(Machine&)>>;
  EndingHost(std::vector<Event> events, double end) : events_(std::move(events)), end_(end) {}

  void Sync(Machine& m) override {
    while (next_ < events_.size() && m.Seconds() >= events_[next_].first)
      events_[next_++].second(m);
    if (m.Seconds() >= end_) {
      if (!ended_) {
        ended_ = true;
        timerWasOn_ = m.TimerIsOn();
        for (int col = 23; col <= 33; ++col) {
          const char32_t ch = m.Text().Cell(9, col).ch;
          lastLine_ += ch == 0 ? ' ' : static_cast<char>(ch);
        }
      }
      throw pc98::ProgramEnd{};
    }
    m.SetNextSync(m.Now() + Machine::kStepNanos);
  }

  bool ended() const { return ended_; }
  // What the end found: whether a timer was on, and columns 23 to 33 of the computer's line.
  bool timerWasOn() const { return timerWasOn_; }
  const std::string& lastLine() const { return lastLine_; }

 private:
  bool ended_ = false;
  bool timerWasOn_ = false;
  std::string lastLine_;
  std::vector<Event> events_;
  size_t next_ = 0;
  double end_;
};

EndingHost::Event Press(double t, int key, bool grph = false) {
  return {t, [key, grph](Machine& m) { m.PushKey({key, grph}); }};
}

// The right answer to the child's problem shown at time t.
EndingHost::Event AnswerRight(double t) {
  return {t, [](Machine& m) {
            m.PushKey({'0' + tile9::ChildMinuend - tile9::ChildSubtrahend, false});
          }};
}

struct LeaveCase {
  const char* name;
  std::vector<EndingHost::Event> events;
  double end;    // when the program ends; past the events for a normal return
  bool timerOn;  // whether a timer runs at the end
  // Columns 23 to 33, the computer's problem and answer, at the end, '?' for any digit; for the
  // ends inside a tick, where that shows how far the tick had come (or null).
  const char* line = nullptr;
  // ComputerPos left by the end (or -1 for any).
  int computerPos = -1;
};

bool LineMatches(const std::string& shown, const std::string& pattern) {
  if (shown.size() != pattern.size()) return false;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (pattern[i] == '?' ? !std::isdigit(static_cast<unsigned char>(shown[i]))
                          : shown[i] != pattern[i]) {
      return false;
    }
  }
  return true;
}

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class RaceLeaving : public testing::TestWithParam<LeaveCase> {};

// The prompt is up 3.03 s after the start (calibration, the title's 2 s); the start key was
// pressed before, so the tick is enabled then.
constexpr double kStart = 3.04;

TEST_P(RaceLeaving, LeavesNoTimerProcedureDigitsOrStateBehind) {
  const LeaveCase& c = GetParam();
  tile9::ResetRaceGame();
  EndingHost host(c.events, c.end);
  Machine machine(&host);
  pc98::MachineScope scope(machine);
  machine.SetNextSync(0);
  try {
    tile9::RunRaceGame();
  } catch (const pc98::ProgramEnd&) {
  }
  EXPECT_EQ(host.ended(), c.end < 1000);
  EXPECT_EQ(host.timerWasOn(), c.timerOn);
  if (c.line != nullptr) {
    EXPECT_TRUE(LineMatches(host.lastLine(), c.line)) << host.lastLine();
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
  for (int i = 0; i < 10 * 4000; ++i) machine.Step();
  EXPECT_EQ(tile9::ComputerTurn, turn);
  EXPECT_EQ(tile9::ComputerPos, pos);
  EXPECT_EQ(machine.Text().Dump(), text);
  tile9::ResetRaceGame();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RaceLeaving,
    testing::Values(
        LeaveCase{"InTheCalibration", {}, 0.5, true}, LeaveCase{"AtThePrompt", {}, 4.0, false},
        LeaveCase{"AtAQuestion", {Press(0, ' ')}, kStart + 2, true},
        LeaveCase{
            "InsideTheTicksProblem", {Press(0, ' ')}, kStart + 4 + 0.0005, true, "           "},
        LeaveCase{"InsideTheTicksStep", {Press(0, ' ')}, kStart + 8 + 0.01, true, " ? - ? = ? ", 0},
        LeaveCase{"InTheFanfare", {Press(0, ' '), AnswerRight(kStart + 1)}, kStart + 1.2, true},
        LeaveCase{"InThePause", {Press(0, ' '), AnswerRight(kStart + 1)}, kStart + 3, true},
        LeaveCase{
            "InTheEndBox", {Press(0, ' '), Press(kStart + 1, pc98::kKeyEsc)}, kStart + 3, false},
        LeaveCase{"ByAbort",
                  {Press(0, ' '), Press(kStart + 1, pc98::kKeyEsc), Press(kStart + 2, 'A', true)},
                  kStart + 1000,
                  false}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
