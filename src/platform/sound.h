// The machine's sounds as a front end plays them: the clock tick a tone's length is counted in,
// the beep, square-wave samples, and where each new sound goes in the queue of sounds still to
// play. Every front end that makes sound (the window, a browser host) plays them from here, so
// the beep is defined once; no front end's types here, so it can be tested on its own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pc98 {

// Tones are as long as a number of clock ticks, 18.2 to the second.
inline constexpr double kTicksPerSecond = 18.2;

// A sound as it is played: a square wave of `hz` for `seconds`.
struct SquareWave {
  double hz;
  double seconds;
};

// The beep: a short high tone.
inline constexpr SquareWave kBeepWave = {2000, 0.1};

// A tone of `hz` for `ticks` clock ticks.
constexpr SquareWave ToneWave(double hz, double ticks) { return {hz, ticks / kTicksPerSecond}; }

// Silence between a sound and one queued right behind it, so that repeated beeps stay countable.
inline constexpr int64_t kSoundGapNanos = 20'000'000;

// Samples in `seconds` at `rate` samples per second, rounded to the nearest; 0 for seconds <= 0.
inline int64_t SampleCount(int rate, double seconds) {
  if (!(seconds > 0)) return 0;
  return std::llround(seconds * rate);
}

// Appends `count` samples of a square wave of `hz` (high half first) with peak `amplitude`.
// A frequency the output cannot carry (not above 0, or above rate / 2) gives silence.
inline void AppendSquareWave(std::vector<int16_t>& out, int rate, double hz, int64_t count,
                             int16_t amplitude) {
  if (count <= 0) return;
  out.reserve(out.size() + static_cast<size_t>(count));
  if (!(hz > 0) || hz > rate / 2.0) {
    out.insert(out.end(), static_cast<size_t>(count), int16_t{0});
    return;
  }
  const double period = rate / hz;  // samples per cycle, fractional
  for (int64_t i = 0; i < count; ++i) {
    double phase = std::fmod(static_cast<double>(i), period);
    out.push_back(phase < period / 2 ? amplitude : static_cast<int16_t>(-amplitude));
  }
}

// The queue's timeline in virtual nanoseconds: each sound starts when it is asked for, or after
// the sounds still queued, never on top of them.
class SoundTimeline {
 public:
  // A sound of `duration` asked for at `now`; `queue_empty` tells whether everything queued
  // before has been played. Returns the silence to queue in front of it.
  int64_t Add(int64_t now, int64_t duration, bool queue_empty) {
    int64_t silence = 0;
    if (queue_empty) {
      end_ = now;
    } else {
      silence = std::max(now - end_, kSoundGapNanos);
    }
    end_ += silence + std::max<int64_t>(duration, 0);
    return silence;
  }
  int64_t End() const { return end_; }

 private:
  int64_t end_ = 0;
};

}  // namespace pc98
