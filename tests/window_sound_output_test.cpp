// The window's sound device is open only around sounds: each sound lands at its virtual time on
// the device open when it is asked for, whole, also across a close and a reopen; the device
// closes once quiet, when the host is told to look; no device is said once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontends/sdl/sound_output.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;
constexpr int64_t kLatency = 2 * kBuffer;  // sounds go two buffers ahead of the play position
constexpr int64_t kMillis = 1'000'000;
constexpr int kBeepSamples = 1920;  // 0.04 s

// What the test sees of its device once the output owns it.
struct DeviceLog {
  bool fails = false;
  int opens = 0;
  int closes = 0;
  bool open = false;
  window::AudioDevice::FillFunction fill = nullptr;
  void* user = nullptr;
};

// A device played by the test: its samples come when the test asks for them.
class TestDevice final : public window::AudioDevice {
 public:
  explicit TestDevice(DeviceLog& log) : log_(log) {}
  bool Open(FillFunction fill, void* user, int& rate, int& bufferSamples,
            std::string& why) override {
    ++log_.opens;
    if (log_.fails) {
      why = "no card";
      return false;
    }
    EXPECT_FALSE(log_.open) << "opened twice";
    log_.open = true;
    log_.fill = fill;
    log_.user = user;
    rate = kRate;
    bufferSamples = kBuffer;
    return true;
  }
  void Close() override {
    EXPECT_TRUE(log_.open) << "closed while closed";
    ++log_.closes;
    log_.open = false;
  }
  bool Settle() override { return false; }
  void Lock() override {}
  void Unlock() override {}

 private:
  DeviceLog& log_;
};

// A stretch of sound in what the device played: its first sample and its length.
struct Sounded {
  int64_t start;
  int64_t length;
  bool operator==(const Sounded&) const = default;
};

std::vector<Sounded> Runs(const std::vector<int16_t>& samples) {
  std::vector<Sounded> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (!runs.empty() && runs.back().start + runs.back().length == static_cast<int64_t>(i)) {
      ++runs.back().length;
    } else {
      runs.push_back({static_cast<int64_t>(i), 1});
    }
  }
  return runs;
}

// Plays the open device buffer by buffer, the host's Idle after each, until the output closes
// it; what it played from its sample 0.
std::vector<int16_t> PlayUntilClosed(DeviceLog& log, window::SoundOutput& out,
                                     std::vector<int16_t> played = {}) {
  for (int i = 0; i < 1000 && out.IsOpen(); ++i) {
    EXPECT_TRUE(log.open);
    played.resize(played.size() + kBuffer);
    log.fill(log.user, played.data() + played.size() - kBuffer, kBuffer);
    out.Idle();
  }
  EXPECT_FALSE(out.IsOpen()) << "the device never closed";
  EXPECT_FALSE(log.open);
  return played;
}

TEST(WindowSound, SoundsLandAtTheirVirtualTimesOnEachOpenOfTheDevice) {
  DeviceLog log;
  window::SoundOutput out("{1}", std::make_unique<TestDevice>(log));
  // The first picture readies the device; it plays three buffers before the first sound.
  out.Open();
  ASSERT_TRUE(out.IsOpen());
  std::vector<int16_t> played(3 * kBuffer);
  log.fill(log.user, played.data(), played.size());
  out.Play(1000 * kMillis, pc98::kBeepWave);
  out.Play(1075 * kMillis, pc98::kBeepWave);
  out.Play(1200 * kMillis, pc98::ToneWave(440, 2));
  played = PlayUntilClosed(log, out, played);
  const int64_t first = 3 * kBuffer + kLatency;
  const int64_t toneEnd = first + 9600 + 5275;
  EXPECT_EQ(Runs(played),
            (std::vector<Sounded>{{first, kBeepSamples}, {first + 3600, kBeepSamples},
                              {first + 9600, 5275}}));
  // Closed only after the last sound and the quiet after it had played.
  EXPECT_GT(static_cast<int64_t>(played.size()),
            toneEnd + static_cast<int64_t>(window::SoundOutput::kCloseAfterSeconds * kRate));
  EXPECT_EQ(log.closes, 1);

  // Sounds while it is closed open it again: its play position starts at 0, and the sounds
  // keep to their virtual times from the first on.
  out.Play(10'000 * kMillis, pc98::kBeepWave);
  ASSERT_TRUE(out.IsOpen());
  out.Play(10'075 * kMillis, pc98::kBeepWave);
  EXPECT_EQ(Runs(PlayUntilClosed(log, out)),
            (std::vector<Sounded>{{kLatency, kBeepSamples}, {kLatency + 3600, kBeepSamples}}));

  // A key readies it again; the sound that answers it, a little later, goes where the device
  // is by then.
  out.Open();
  played.assign(5 * kBuffer, 0);
  log.fill(log.user, played.data(), played.size());
  out.Play(10'500 * kMillis, pc98::kBeepWave);
  EXPECT_EQ(Runs(PlayUntilClosed(log, out, played)),
            (std::vector<Sounded>{{5 * kBuffer + kLatency, kBeepSamples}}));
  EXPECT_EQ(log.opens, 3);
  EXPECT_EQ(log.closes, 3);
}

TEST(WindowSound, TheDeviceClosesWhenTheHostIsToldToLookAndNoSooner) {
  const int64_t after = static_cast<int64_t>(window::SoundOutput::kCloseAfterSeconds * kRate);
  struct Case {
    const char* what;
    int64_t soundAt;      // virtual time of a beep once the device is readied; -1: none
    int readyAgainAfter;  // buffers played before a key readies it again; -1: none
    int64_t closesAt;     // the play position from which it closes
  };
  const Case cases[] = {
      {"readied only", -1, -1, after + 1},
      {"a beep", 0, -1, kLatency + kBeepSamples + after + 1},
      {"readied again", -1, 10, 10 * kBuffer + after + 1},
      {"a beep, then readied again before it ends", 0, 1, kLatency + kBeepSamples + after + 1},
      {"a beep, then readied again after it", 0, 4, 4 * kBuffer + after + 1},
  };
  for (const Case& c : cases) {
    DeviceLog log;
    window::SoundOutput out("{1}", std::make_unique<TestDevice>(log));
    EXPECT_EQ(out.NanosUntilClose(), INT64_MAX) << c.what;
    out.Open();
    if (c.soundAt >= 0) out.Play(c.soundAt, pc98::kBeepWave);
    std::vector<int16_t> samples(static_cast<size_t>(c.closesAt));
    int64_t played = 0;
    const auto play = [&](int64_t count) {
      log.fill(log.user, samples.data() + played, static_cast<size_t>(count));
      played += count;
    };
    if (c.readyAgainAfter >= 0) {
      play(int64_t{c.readyAgainAfter} * kBuffer);
      out.Idle();
      ASSERT_TRUE(out.IsOpen()) << c.what;
      out.Open();
    }
    // The host sleeps as long as NanosUntilClose says: the device has then played up to where
    // it closes, and not one sample less.
    const int64_t left = out.NanosUntilClose();
    EXPECT_EQ(played + (left * kRate + 999'999'999) / 1'000'000'000, c.closesAt) << c.what;
    play(c.closesAt - 1 - played);
    out.Idle();
    EXPECT_TRUE(out.IsOpen()) << c.what << ": closed a sample early";
    EXPECT_GT(out.NanosUntilClose(), 0) << c.what;
    play(1);
    EXPECT_EQ(out.NanosUntilClose(), 0) << c.what;
    out.Idle();
    EXPECT_FALSE(out.IsOpen()) << c.what;
    EXPECT_EQ(out.NanosUntilClose(), INT64_MAX) << c.what;
    EXPECT_EQ(log.opens, 1) << c.what;
    EXPECT_EQ(log.closes, 1) << c.what;
  }
}

TEST(WindowSound, NoDeviceIsSaidOnceAndNotLookedForAgain) {
  // The device is missing from the start, or goes missing after it had played and closed.
  for (const bool playedBefore : {false, true}) {
    DeviceLog log;
    window::SoundOutput out("no sound ({1}); running silently", std::make_unique<TestDevice>(log));
    if (playedBefore) {
      out.Play(0, pc98::kBeepWave);
      ASSERT_TRUE(out.IsOpen());
      PlayUntilClosed(log, out);
    }
    log.fails = true;
    testing::internal::CaptureStderr();
    out.Open();
    out.Play(0, pc98::kBeepWave);
    out.Open();
    out.Play(1000 * kMillis, pc98::kBeepWave);
    out.Idle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tile9: no sound (no card); running silently\n")
        << "played before: " << playedBefore;
    EXPECT_EQ(log.opens, playedBefore ? 2 : 1);
    EXPECT_EQ(log.closes, playedBefore ? 1 : 0);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.NanosUntilClose(), INT64_MAX);
  }
}

// With SDL's ALSA driver and an ALSA configuration whose card cannot be found, alsa-lib's own
// reports of it stay quiet: the one line is the program's.
TEST(WindowSound, NoSdlDeviceIsOneLine) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  const std::string config = testing::TempDir() + "tile9-no-card.conf";
  std::FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("pcm.!default { type hw card tile9_no_card }\n", file);
  std::fclose(file);
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  window::SoundOutput out("no sound ({1})");
  testing::internal::CaptureStderr();
  out.Play(0, pc98::kBeepWave);
  out.Play(1000 * kMillis, pc98::kBeepWave);
  const std::string said = testing::internal::GetCapturedStderr();
  std::remove(config.c_str());
  EXPECT_FALSE(out.IsOpen());
  ASSERT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("tile9: no sound (", 0), 0u) << said;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

size_t Threads() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// The threads once those that were joined have left: a joined thread can still be exiting
// (under qemu-user the emulated thread's host thread ends after the join returns).
size_t ThreadsOnceJoinedHaveLeft(size_t alone) {
  for (int i = 0; Threads() > alone && i < 1000; ++i) SDL_Delay(10);
  return Threads();
}

// SDL's dummy driver plays in real time on a thread of its own, and its close waits for it:
// the device goes on a thread of the output's, SDL's audio ends once it has gone, and a sound
// meanwhile opens another device.
TEST(WindowSound, ClosingTheSdlDeviceEndsItsThreadAndSdlsAudio) {
  if (!std::filesystem::exists("/proc/self/task")) GTEST_SKIP() << "no /proc/self/task";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Each open names its driver there, for the benchmarks.
  const std::string log = testing::TempDir() + "tile9-audio-log.txt";
  std::remove(log.c_str());
  setenv("TILE9_AUDIO_LOG", log.c_str(), 1);
  const size_t alone = Threads();
  window::SoundOutput out("{1}");
  // As the host waits: no longer than NanosUntilClose says, however slow the machine is.
  const auto wait = [&](const auto& until) {
    for (int i = 0; !until() && i < 3000; ++i) {
      SDL_Delay(static_cast<Uint32>(std::min<int64_t>(out.NanosUntilClose() / kMillis + 1, 10)));
      out.Idle();
    }
  };
  for (int round = 0; round < 2; ++round) {
    out.Play(round * 1000 * kMillis, pc98::kBeepWave);
    ASSERT_TRUE(out.IsOpen()) << SDL_GetError();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_GT(Threads(), alone);
    wait([&] { return !out.IsOpen(); });
    EXPECT_FALSE(out.IsOpen()) << "round " << round;
    if (round == 0) {
      // The closed device is still going: a sound now opens another one.
      EXPECT_EQ(out.NanosUntilClose(), window::SoundOutput::kSettleNanos);
      out.Play(500 * kMillis, pc98::kBeepWave);
      ASSERT_TRUE(out.IsOpen());
      wait([&] { return !out.IsOpen(); });
    }
    wait([&] { return out.NanosUntilClose() == INT64_MAX; });
    EXPECT_EQ(out.NanosUntilClose(), INT64_MAX) << "round " << round;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "round " << round;
    EXPECT_EQ(ThreadsOnceJoinedHaveLeft(alone), alone) << "round " << round;
  }
  // The program ends with its device open, or with a closed one still going: the output waits
  // for it, and leaves neither a thread nor SDL's audio.
  for (const bool closed : {false, true}) {
    {
      window::SoundOutput ending("{1}");
      ending.Play(0, pc98::kBeepWave);
      ASSERT_TRUE(ending.IsOpen());
      if (closed) {
        for (int i = 0; ending.IsOpen() && i < 3000; ++i) {
          SDL_Delay(10);
          ending.Idle();
        }
        ASSERT_FALSE(ending.IsOpen());
      }
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closed: " << closed;
    EXPECT_EQ(ThreadsOnceJoinedHaveLeft(alone), alone) << "closed: " << closed;
  }
  std::ifstream opened(log);
  std::string lines((std::istreambuf_iterator<char>(opened)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lines, "dummy\ndummy\ndummy\ndummy\ndummy\n");
  std::remove(log.c_str());
}

}  // namespace
