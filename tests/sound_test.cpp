// The sounds as front ends play them: the beep and tones, square-wave samples, and where the
// beeper's track puts each sound on the output's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/sound.h"
#include "scripted_host.h"
#include "kit/timing.h"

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
constexpr int kRate = 48000;
constexpr int64_t kLatency = 4096;  // samples
constexpr int64_t kSlack = 12000;

TEST(SoundTrack, SampleOfAVirtualTimeIsExactAtAnyTime) {
  EXPECT_EQ(pc98::SampleAt(kRate, 0), 0);
  EXPECT_EQ(pc98::SampleAt(kRate, 125'500'000), 6024);  // the fanfare's longer pause
  EXPECT_EQ(pc98::SampleAt(44100, 10'000), 0);          // 0.441 rounds down
  EXPECT_EQ(pc98::SampleAt(44100, 20'000), 1);          // 0.882 rounds up
  // Three hundred hours: no overflow, no rounding drift.
  EXPECT_EQ(pc98::SampleAt(kRate, 300LL * 3600 * 1'000'000'000 + 250'000),
            300LL * 3600 * kRate + 12);
}

// The output's play position while the program runs in step with real time: what the output
// has rendered, whole buffers of 2048 samples, a little behind virtual time.
int64_t PlayedAt(int64_t now) {
  return std::max<int64_t>(0, (pc98::SampleAt(kRate, now) - 1500) / 2048 * 2048);
}

// The silent gaps and sounding segments of rendered samples: {start, length} of each segment.
std::vector<std::pair<int64_t, int64_t>> Segments(const std::vector<int16_t>& s) {
  std::vector<std::pair<int64_t, int64_t>> out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) continue;
    size_t j = i;
    while (j < s.size() && s[j] != 0) ++j;
    out.emplace_back(static_cast<int64_t>(i), static_cast<int64_t>(j - i));
    i = j;
  }
  return out;
}

TEST(SoundTrack, FanfareIsHeardAsTheProgramTimesIt) {
  // Two fanfares as the drills play them, on the machine's own clock.
  tile9test::ScriptedHost host;
  pc98::Machine machine(&host);
  pc98::MachineScope scope(machine);
  machine.SetNextSync(0);
  tile9::DoubleBeepPause();
  tile9::DoubleBeepPause();
  const auto& asked = host.Sounds();
  ASSERT_EQ(asked.size(), 8u);

  pc98::SoundTrack track(kRate, kLatency, kSlack);
  std::vector<int64_t> starts;
  for (const auto& sound : asked) {
    starts.push_back(track.Add(sound.at, PlayedAt(sound.at), sound.wave).start);
  }
  std::vector<int16_t> out(static_cast<size_t>(track.End()) + 1000);
  track.Render(0, kPeak, out.data(), out.size());

  // Eight whole beeps, each where the program asked for it: from one to the next as far as
  // virtual time went, 125.5 ms and 75.5 ms, never shifted by the output's buffering.
  const auto segments = Segments(out);
  ASSERT_EQ(segments.size(), 8u);
  const int64_t beep = pc98::SampleCount(kRate, pc98::kBeepWave.seconds);
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].first, starts[i]) << i;
    EXPECT_EQ(segments[i].second, beep) << i;
    if (i == 0) continue;
    EXPECT_EQ(starts[i] - starts[i - 1],
              pc98::SampleAt(kRate, asked[i].at) - pc98::SampleAt(kRate, asked[i - 1].at))
        << i;
    // Each pause is heard: at least 30 ms of silence before the next beep.
    EXPECT_GE(segments[i].first - (segments[i - 1].first + segments[i - 1].second),
              30 * kRate / 1000)
        << i;
  }
  EXPECT_EQ(starts[1] - starts[0], 6024);
  EXPECT_EQ(starts[2] - starts[1], 3624);
}

TEST(SoundTrack, MappingIsSetAfreshOnlyWhenASoundWouldBeUnplayable) {
  struct Step {
    const char* what;
    int64_t now;     // virtual time, ms
    int64_t played;  // the output's play position, samples
    int64_t start;   // where the sound goes
  };
  const Step steps[] = {
      {"the first sound sets the mapping", 1000, 10'000, 10'000 + kLatency},
      {"later sounds keep to it", 1500, 30'000, 10'000 + kLatency + 24'000},
      {"even with the output's rendering nearly up to it", 1600, 42'800,
       10'000 + kLatency + 28'800},
      {"the program fell behind: set afresh", 2000, 70'000, 70'000 + kLatency},
      {"and kept from there", 2100, 72'000, 70'000 + kLatency + 4800},
      {"the output stood still: set afresh", 9000, 80'000, 80'000 + kLatency},
  };
  pc98::SoundTrack track(kRate, kLatency, kSlack);
  for (const Step& s : steps) {
    EXPECT_EQ(track.Add(s.now * kMs, s.played, {440, 0.01}).start, s.start) << s.what;
  }
}

TEST(SoundTrack, ANewSoundCutsOffTheOneStillPlaying) {
  pc98::SoundTrack track(kRate, 0, kSlack);
  const pc98::PlacedSound tone = track.Add(0, 0, pc98::ToneWave(98, 20));  // 1.1 s
  EXPECT_EQ(tone, (pc98::PlacedSound{0, 52747, 98}));
  const pc98::PlacedSound beep = track.Add(500 * kMs, 20'000, pc98::kBeepWave);
  EXPECT_EQ(beep, (pc98::PlacedSound{24'000, 25'920, 2000}));
  ASSERT_EQ(track.Sounds().size(), 2u);
  EXPECT_EQ(track.Sounds()[0], (pc98::PlacedSound{0, 24'000, 98}));  // cut where the beep starts
  EXPECT_EQ(track.End(), 25'920);
  // Played out: forgotten.
  track.Forget(24'000);
  ASSERT_EQ(track.Sounds().size(), 1u);
  EXPECT_EQ(track.Sounds()[0], beep);
  track.Forget(25'920);
  EXPECT_TRUE(track.Sounds().empty());
}

TEST(SoundTrack, RenderingInPiecesGivesEachSoundWholeFromItsOwnStart) {
  pc98::SoundTrack track(44100, 100, kSlack);
  track.Add(0, 0, {98, 0.05});            // samples 100 to 2305
  track.Add(60 * kMs, 0, {3000, 0.01});   // samples 2746 to 3187
  track.Add(70 * kMs, 0, {30000, 0.01});  // too high for the rate: silence
  std::vector<int16_t> want(4000, 0);
  std::vector<int16_t> wave;
  pc98::AppendSquareWave(wave, 44100, 98, 2205, kPeak);
  std::copy(wave.begin(), wave.end(), want.begin() + 100);
  wave.clear();
  pc98::AppendSquareWave(wave, 44100, 3000, 441, kPeak);
  std::copy(wave.begin(), wave.end(), want.begin() + 2746);

  std::vector<int16_t> got(4000, 7);
  for (size_t at = 0, piece = 1; at < got.size(); at += piece, piece = piece * 3 + 1) {
    const size_t n = std::min(piece, got.size() - at);
    track.Render(static_cast<int64_t>(at), kPeak, got.data() + at, n);
  }
  EXPECT_EQ(got, want);
}

}  // namespace
