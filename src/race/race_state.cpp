#include "race/race_state.h"

#include <algorithm>
#include <limits>

#include "race/race.h"

namespace tile9 {

int16_t ChildPos = kChildStart;
int16_t ComputerPos = kComputerStart;
int16_t ComputerTurn = 0;
int16_t ChildMinuend = 0;
int16_t ChildSubtrahend = 0;
int16_t ComputerMinuend = 0;
int16_t ComputerSubtrahend = 0;
int16_t PrevChildMinuend = 100;
int16_t PrevComputerMinuend = 0;

void ResetRaceGame() {
  ChildPos = kChildStart;
  ComputerPos = kComputerStart;
  ComputerTurn = 0;
  ChildMinuend = ChildSubtrahend = 0;
  ComputerMinuend = ComputerSubtrahend = 0;
  PrevChildMinuend = 100;
  PrevComputerMinuend = 0;
}

int16_t MovedBy(int16_t pos, int cells) {
  constexpr int kLowest = std::numeric_limits<int16_t>::min();
  constexpr int kHighest = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(std::clamp(pos + cells, kLowest, kHighest));
}

}  // namespace tile9
