#include "frontends/sdl/sound_output.h"

#include <cstdio>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace window {

namespace {
constexpr int16_t kAmplitude = 6000;  // square waves are loud: about a fifth of full scale
constexpr double kMaxQueuedSeconds = 30;  // beyond this a new sound is dropped, not queued
constexpr int64_t kPauseAfterNanos = 500'000'000;  // of silence before the device is paused
#if defined(__linux__)
void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card alsa-lib reports the failure on stderr itself, line after line, before
// SDL gives up; the program says it once. SDL loads the same library, so its reports go quiet.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // stays loaded
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(IgnoreAlsaReport);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

SoundOutput::SoundOutput() {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "tile9: no sound device (%s); running without sound\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 2048;  // fewer wake-ups of the audio thread; a beep may start 40 ms late
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "tile9: no sound device (%s); running without sound\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
}

SoundOutput::~SoundOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Play(int64_t now, const pc98::SquareWave& wave) {
  if (device_ == 0) return;
  const uint32_t queued = SDL_GetQueuedAudioSize(device_);
  if (queued / sizeof(int16_t) > kMaxQueuedSeconds * rate_) return;
  const int64_t duration = static_cast<int64_t>(wave.seconds * 1e9);
  const int64_t silence = timeline_.Add(now, duration, queued == 0);
  std::vector<int16_t> samples;
  pc98::AppendSquareWave(samples, rate_, 0, pc98::SampleCount(rate_, silence / 1e9), 0);
  pc98::AppendSquareWave(samples, rate_, wave.hz, pc98::SampleCount(rate_, wave.seconds),
                         kAmplitude);
  if (samples.empty()) return;
  SDL_QueueAudio(device_, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
  if (paused_) {
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
  }
}

void SoundOutput::Idle(int64_t now) {
  if (device_ == 0 || paused_) return;
  if (now - timeline_.End() > kPauseAfterNanos && SDL_GetQueuedAudioSize(device_) == 0) {
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
  }
}

}  // namespace window
