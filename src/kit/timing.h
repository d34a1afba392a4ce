// Timing (module GIKAN): the counted waits, the question interval and the speed keys, plus
// the beep fanfare (module KAZU).
#pragma once

#include <cstdint>

namespace tile9 {

// Question interval in seconds minus 5; never below -5. Program-wide, 0 at start.
extern int32_t SpeedOffset;
// Counting steps per second from the latest CalibrateTiming; 0 until the first one.
extern int32_t LoopsPerSecond;

// Program-start values of the two.
void ResetTiming();

// Counts steps for one second of the periodic timer and stores the count in LoopsPerSecond.
// Leaves the timer switched off.
void CalibrateTiming();

// Waits `seconds` by counting nearbyint(LoopsPerSecond * seconds) + 1 steps; traps and timer
// events keep being serviced. The step count is fixed when the wait starts.
void Delay(float seconds);

// The step limit Delay counts to, saturated at the int32 range.
int32_t DelayStepLimit(float seconds);

// Beep, 501 steps, beep, 301 steps, beep, 501 steps, beep, 301 steps (uncalibrated).
void DoubleBeepPause();

// Adds `step` to SpeedOffset, not below -5 and not above the largest value whose interval
// SpeedOffset + 5 still fits in 32 bits. The speed keys and the speed form both use it.
void ChangeSpeedOffset(int step);

// What the speed keys print after the interval, with blanks that clear a longer one before, and
// its context in the catalogues.
inline constexpr char kIntervalChanged[] = "秒間隔に修正  ";
inline constexpr char kSpeedKeysContext[] = "speed keys";

// The speed keys' action: SpeedOffset += step (not below -5), then prints the interval and
// kIntervalChanged at (row, col).
void AdjustInterval(int step, int row, int col);

// The question interval SpeedOffset + 5 in seconds, as passed to Delay.
float QuestionInterval();

}  // namespace tile9
