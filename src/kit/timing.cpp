#include "kit/timing.h"

#include <cmath>
#include <limits>
#include <string>

#include "i18n/translate.h"
#include "platform/pc98.h"

namespace tile9 {

// Their start values are ResetTiming's, from the start on and at every program start.
int32_t SpeedOffset;
int32_t LoopsPerSecond;

void ResetTiming() {
  SpeedOffset = 0;
  LoopsPerSecond = 0;
}

namespace {

[[maybe_unused]] const bool g_reset = (ResetTiming(), true);

// The counters of CalibrateTiming, module state so that the timer procedure can reach them.
int32_t g_calibrationCounter = 0;
int32_t g_calibrationLimit = 0;

// Calibration and Delay count the same steps (add 1, compare, service events), so a step
// measured by the first means the same time in the second. Both pass the steps in which
// nothing can happen in jumps.

}  // namespace

void CalibrateTiming() {
  g_calibrationLimit = std::numeric_limits<int32_t>::max();
  pc98::SetTimer(1, [] {
    LoopsPerSecond = g_calibrationCounter;
    g_calibrationCounter = g_calibrationLimit - 1;
  });
  pc98::TimerOn();
  // Left by a ProgramEnd unwinding, the timer goes off without a step.
  struct TimerGuard {
    ~TimerGuard() { pc98::ReleaseTimer(); }
  } timerGuard;
  pc98::CountFor(g_calibrationCounter, 0, g_calibrationLimit - 1);
  pc98::TimerOff();
}

int32_t DelayStepLimit(float seconds) {
  double product = static_cast<double>(LoopsPerSecond) * static_cast<double>(seconds);
  if (std::isnan(product)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (product >= kMax) return std::numeric_limits<int32_t>::max();
  if (product <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::nearbyint(product));
}

void Delay(float seconds) {
  // Counts 0 to the limit: limit + 1 steps.
  pc98::CountSteps(static_cast<int64_t>(DelayStepLimit(seconds)) + 1);
}

namespace {
void CountTo(int end) { pc98::CountSteps(static_cast<int64_t>(end) + 1); }
}  // namespace

void DoubleBeepPause() {
  pc98::Beep();
  CountTo(500);
  pc98::Beep();
  CountTo(300);
  pc98::Beep();
  CountTo(500);
  pc98::Beep();
  CountTo(300);
}

float QuestionInterval() { return static_cast<float>(SpeedOffset + 5); }

void ChangeSpeedOffset(int step) {
  // Saturating: at the top of the range the interval stays there instead of wrapping negative.
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max() - 5;
  int64_t next = static_cast<int64_t>(SpeedOffset) + step;
  if (next > kHighest) next = kHighest;
  if (next < -5) next = -5;
  SpeedOffset = static_cast<int32_t>(next);
}

void AdjustInterval(int step, int row, int col) {
  ChangeSpeedOffset(step);
  pc98::Locate(row, col);
  // The line stops at the end of its row: near the right edge (the falling-tile game prints at
  // column 64) a long interval would otherwise wrap onto the start of the next row.
  const int room = pc98::TextPlane::kCols - col + 1;
  const std::string number =
      pc98::FitColumns(pc98::PrintForm(static_cast<double>(SpeedOffset) + 5), room);
  pc98::Print(number, false);
  const int left = room - static_cast<int>(number.size());  // digits: one column each
  pc98::Print(pc98::FitColumns(i18n::Translate(kSpeedKeysContext, kIntervalChanged), left), true);
}

}  // namespace tile9
