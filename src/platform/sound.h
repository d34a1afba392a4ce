// The machine's sounds as a front end plays them: the clock tick a tone's length is counted in,
// the beep, square-wave samples, and the beeper's track, which places every sound on the output's
// own clock. Every front end that makes sound (the window, the browser page) plays them from
// here, so the beep and the timing of sounds are defined once; no front end's types here, so it
// can be tested on its own.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pc98 {

// Tones are as long as a number of clock ticks, 18.2 to the second.
inline constexpr double kTicksPerSecond = 18.2;

// A sound as it is played: a square wave of `hz` for `seconds`.
struct SquareWave {
  double hz;
  double seconds;
};

// The beep: a short high tone, shorter than the fanfare's shorter pause (0.075 s from one beep
// to the next), so that each of its beeps is heard on its own with the pauses as timed.
inline constexpr SquareWave kBeepWave = {2000, 0.04};

// The peak of the square waves as the front ends play them: square waves are loud, so about a
// fifth of full scale.
inline constexpr int16_t kSquareAmplitude = 6000;

// A tone of `hz` for `ticks` clock ticks.
constexpr SquareWave ToneWave(double hz, double ticks) { return {hz, ticks / kTicksPerSecond}; }

// Samples in `seconds` at `rate` samples per second, rounded to the nearest; 0 for seconds <= 0.
inline int64_t SampleCount(int rate, double seconds) {
  if (!(seconds > 0)) return 0;
  return std::llround(seconds * rate);
}

// The sample at `rate` samples per second that virtual time `nanos` (>= 0) falls on, rounded
// to the nearest; exact for any time, however long the program runs.
int64_t SampleAt(int rate, int64_t nanos);

// Appends `count` samples of a square wave of `hz` (high half first) with peak `amplitude`.
// A frequency the output cannot carry (not above 0, or above rate / 2) gives silence.
void AppendSquareWave(std::vector<int16_t>& out, int rate, double hz, int64_t count,
                      int16_t amplitude);

// A sound on the output's clock: samples [start, end) of the output, counted from the first
// sample the output played.
struct PlacedSound {
  int64_t start = 0;
  int64_t end = 0;
  double hz = 0;
  bool operator==(const PlacedSound&) const = default;
};

// The machine's one beeper, on the output's clock (an audio device's count of samples, a
// browser's audio time in samples). Each sound starts at its own virtual time: the first sound
// fixes how virtual time maps onto the output's clock, and every later one keeps to that
// mapping, so sounds stay as far apart as the program timed them and never drift behind the
// picture. The mapping is set afresh only when a sound would fall into what the output has
// already played (the program fell behind real time) or too far ahead of it (the output stood
// still). A sound that starts while another still plays cuts that one off there, as a new
// tone does on a beeper.
class SoundTrack {
 public:
  // `rate`: the output's samples per second. `latency`: how far ahead of the output's play
  // position, in samples, a sound is put when the mapping is set, room for the output's
  // buffering and the host's pacing. `slack`: how much further ahead a sound may fall before the
  // mapping is set afresh.
  SoundTrack(int rate, int64_t latency, int64_t slack);

  // Places a sound asked for at virtual time `now` (nanoseconds). `played`: the output's play
  // position, the first sample still to be produced (nothing before it can change). Returns
  // where the sound went.
  PlacedSound Add(int64_t now, int64_t played, const SquareWave& wave);

  // The placed sounds not yet forgotten, in order; none overlaps the next.
  const std::deque<PlacedSound>& Sounds() const { return sounds_; }
  // Where the last sound placed ends (0 before the first): nothing sounds after it.
  int64_t End() const { return end_; }
  // Forgets the sounds that end at or before `played`.
  void Forget(int64_t played);

  // Writes output samples [first, first + count): the square waves of the placed sounds at peak
  // `amplitude`, each starting with its high half at its own first sample, silence elsewhere.
  void Render(int64_t first, int16_t amplitude, int16_t* out, size_t count) const;

  int Rate() const { return rate_; }

 private:
  int rate_;
  int64_t latency_;
  int64_t slack_;
  bool mapped_ = false;
  int64_t offset_ = 0;  // output sample minus the sample of virtual time
  int64_t end_ = 0;
  std::deque<PlacedSound> sounds_;
};

}  // namespace pc98
