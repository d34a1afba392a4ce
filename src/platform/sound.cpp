#include "platform/sound.h"

#include <algorithm>
#include <cassert>

namespace pc98 {

namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;

// Whether the output can carry a square wave of `hz`: above 0 and at most half the rate.
bool Playable(int rate, double hz) { return hz > 0 && hz <= rate / 2.0; }

// Sample `i` of a square wave of `hz` that starts with its high half at sample 0.
int16_t SquareSample(int rate, double hz, int64_t i, int16_t amplitude) {
  const double period = rate / hz;  // samples per cycle, fractional
  const double phase = std::fmod(static_cast<double>(i), period);
  return phase < period / 2 ? amplitude : static_cast<int16_t>(-amplitude);
}

}  // namespace

int64_t SampleAt(int rate, int64_t nanos) {
  assert(nanos >= 0 && "virtual time starts at 0");
  const int64_t seconds = nanos / kNanosPerSecond;
  const int64_t rest = nanos % kNanosPerSecond;
  return seconds * rate + (rest * rate + kNanosPerSecond / 2) / kNanosPerSecond;
}

void AppendSquareWave(std::vector<int16_t>& out, int rate, double hz, int64_t count,
                      int16_t amplitude) {
  if (count <= 0) return;
  out.reserve(out.size() + static_cast<size_t>(count));
  if (!Playable(rate, hz)) {
    out.insert(out.end(), static_cast<size_t>(count), int16_t{0});
    return;
  }
  for (int64_t i = 0; i < count; ++i) out.push_back(SquareSample(rate, hz, i, amplitude));
}

SoundTrack::SoundTrack(int rate, int64_t latency, int64_t slack)
    : rate_(rate), latency_(latency), slack_(slack) {
  assert(rate > 0 && latency >= 0 && slack >= 0 && "a sound track needs a rate and room ahead");
}

PlacedSound SoundTrack::Add(int64_t now, int64_t played, const SquareWave& wave) {
  const int64_t at = SampleAt(rate_, now);
  int64_t start = at + offset_;
  if (!mapped_ || start < played || start > played + latency_ + slack_) {
    offset_ = played + latency_ - at;
    start = played + latency_;
    mapped_ = true;
  }
  // One beeper: the new sound cuts off whatever would still sound from its start on.
  while (!sounds_.empty() && sounds_.back().end > start) {
    if (sounds_.back().start >= start) {
      sounds_.pop_back();
    } else {
      sounds_.back().end = start;
    }
  }
  PlacedSound placed{start, start + SampleCount(rate_, wave.seconds), wave.hz};
  if (placed.end > placed.start) sounds_.push_back(placed);
  end_ = placed.end;  // everything after its start was cut off
  return placed;
}

void SoundTrack::Forget(int64_t played) {
  while (!sounds_.empty() && sounds_.front().end <= played) sounds_.pop_front();
}

void SoundTrack::Render(int64_t first, int16_t amplitude, int16_t* out, size_t count) const {
  std::fill(out, out + count, int16_t{0});
  const int64_t last = first + static_cast<int64_t>(count);
  for (const PlacedSound& s : sounds_) {
    if (s.end <= first) continue;
    if (s.start >= last) break;
    if (!Playable(rate_, s.hz)) continue;
    for (int64_t k = std::max(s.start, first); k < std::min(s.end, last); ++k) {
      out[k - first] = SquareSample(rate_, s.hz, k - s.start, amplitude);
    }
  }
}

}  // namespace pc98
