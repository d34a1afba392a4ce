/*
 * Holds the globals that the game loop and the timer's tick share, and gives them their start
 * values.
 */
#include "race/race_state.h"

#include <algorithm>
#include <limits>

#include "race/race.h"

namespace tile9 {

// Their start values are ResetRaceGame's, from the start on (below) and at every program start.
int16_t ChildPos;
int16_t ComputerPos;
int16_t ComputerTurn;
int16_t ChildMinuend;
int16_t ChildSubtrahend;
int16_t ComputerMinuend;
int16_t ComputerSubtrahend;
int16_t PrevChildMinuend;
int16_t PrevComputerMinuend;

void ResetRaceGame() {
  ChildPos = kChildStart;
  ComputerPos = kComputerStart;
  ComputerTurn = 0;
  ChildMinuend = ChildSubtrahend = 0;
  ComputerMinuend = ComputerSubtrahend = 0;
  PrevChildMinuend = 100;
  PrevComputerMinuend = 0;
}

namespace {
// The comma expression runs the reset while this constant is initialised, and yields true just to
// give it a value.
[[maybe_unused]] const bool g_reset = (ResetRaceGame(), true);
}  // namespace

int16_t MovedBy(int16_t pos, int cells) {
  constexpr int kLowest = std::numeric_limits<int16_t>::min();
  constexpr int kHighest = std::numeric_limits<int16_t>::max();
  // The sum is formed in int before it is narrowed: 32767 + 2 is held at 32767.
  return static_cast<int16_t>(std::clamp(pos + cells, kLowest, kHighest));
}

}  // namespace tile9
