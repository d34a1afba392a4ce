// The sounds as front ends play them: the beep and tones, square-wave samples and the order of
// queued sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace {

constexpr int16_t kPeak = 1000;

// Count of rising edges (low to high) in the samples.
int RisingEdges(const std::vector<int16_t>& s) {
  int edges = 0;
  for (size_t i = 1; i < s.size(); ++i) edges += s[i - 1] < 0 && s[i] > 0;
  return edges;
}

TEST(SquareWave, SampleCounts) {
  EXPECT_EQ(pc98::SampleCount(48000, 0.1), 4800);
  EXPECT_EQ(pc98::SampleCount(44100, pc98::ToneWave(98, 7).seconds), 16962);
  EXPECT_EQ(pc98::SampleCount(48000, 0), 0);
  EXPECT_EQ(pc98::SampleCount(48000, -1), 0);
  EXPECT_EQ(pc98::SampleCount(48000, NAN), 0);
}

TEST(SquareWave, BeepIsHalfHighHalfLowAtItsFrequency) {
  std::vector<int16_t> s;
  pc98::AppendSquareWave(s, 48000, 2000, 4800, kPeak);
  ASSERT_EQ(s.size(), 4800u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(s[i], i < 12 ? kPeak : -kPeak) << i;
  EXPECT_EQ(RisingEdges(s), 199);  // 200 cycles in 0.1 s
}

TEST(SquareWave, FractionalPeriodKeepsItsFrequency) {
  std::vector<int16_t> s;
  pc98::AppendSquareWave(s, 44100, 98, 44100, kPeak);
  EXPECT_EQ(RisingEdges(s), 97);  // 98 cycles in one second
  long sum = 0;
  for (int16_t v : s) sum += v;
  EXPECT_LT(std::abs(sum), 44100L * kPeak / 100);  // balanced: no offset
}

TEST(SquareWave, UnplayableFrequencyIsSilence) {
  for (double hz : {0.0, -5.0, 30000.0, static_cast<double>(NAN)}) {
    std::vector<int16_t> s = {7};
    pc98::AppendSquareWave(s, 48000, hz, 100, kPeak);
    ASSERT_EQ(s.size(), 101u) << hz;
    for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i], 0) << hz;
    EXPECT_EQ(s[0], 7);  // appends, keeps what was there
  }
}

constexpr int64_t kMs = 1'000'000;

struct TimelineStep {
  int64_t now, duration;
  bool queue_empty;
  int64_t silence, end;
};

TEST(SoundTimeline, SoundsQueueInOrderWithoutCuttingEachOtherOff) {
  // The fanfare: four 100 ms beeps asked for at 0, 125, 200 and 325 ms.
  const TimelineStep fanfare[] = {
      {0, 100 * kMs, true, 0, 100 * kMs},
      {125 * kMs, 100 * kMs, false, 25 * kMs, 225 * kMs},          // after a pause of its own
      {200 * kMs, 100 * kMs, false, pc98::kSoundGapNanos, 345 * kMs},  // behind the second
      {325 * kMs, 100 * kMs, false, pc98::kSoundGapNanos, 465 * kMs},  // still behind
      {465 * kMs, 50 * kMs, false, pc98::kSoundGapNanos, 535 * kMs},   // would touch: gap
  };
  pc98::SoundTimeline timeline;
  for (const TimelineStep& s : fanfare) {
    EXPECT_EQ(timeline.Add(s.now, s.duration, s.queue_empty), s.silence) << s.now;
    EXPECT_EQ(timeline.End(), s.end) << s.now;
  }
  // Everything played: the next sound starts when asked, whatever the timeline said.
  EXPECT_EQ(timeline.Add(300 * kMs, 50 * kMs, true), 0);
  EXPECT_EQ(timeline.End(), 350 * kMs);
}

}  // namespace
