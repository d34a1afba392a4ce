#include "frontends/sdl/sound_output.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "frontends/sdl/command_texts.h"

namespace window {

namespace {
constexpr int kBufferSamples = 2048;  // fewer wake-ups of the audio thread
// Sounds go two buffers ahead of what the audio thread has rendered: it renders a buffer ahead
// of the speaker, and the host's pacing lets virtual time wander a little around real time.
constexpr int kLatencyBuffers = 2;
constexpr double kSlackSeconds = 0.25;
constexpr double kPauseAfterSeconds = 0.5;  // of silence before the device is paused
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

void SoundOutput::SayNoDevice() const {
  const std::string_view why = SDL_GetError();
  std::fprintf(stderr, "tile9: %s\n", window::Fill(noDevice_, std::span(&why, 1)).c_str());
}

void SoundOutput::Open() {
  if (opened_) return;
  opened_ = true;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayNoDevice();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SoundOutput::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SayNoDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
  track_.emplace(rate_, int64_t{kLatencyBuffers} * have.samples,
                 static_cast<int64_t>(kSlackSeconds * rate_));
}

SoundOutput::~SoundOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Play(int64_t now, const pc98::SquareWave& wave) {
  Open();
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  track_->Add(now, played_, wave);
  SDL_UnlockAudioDevice(device_);
  if (paused_) {
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
  }
}

int64_t SoundOutput::NanosUntilPause() const {
  if (device_ == 0 || paused_) return INT64_MAX;
  SDL_LockAudioDevice(device_);
  const int64_t samples =
      track_->End() + static_cast<int64_t>(kPauseAfterSeconds * rate_) + 1 - played_;
  SDL_UnlockAudioDevice(device_);
  return std::max<int64_t>(0, samples) * 1'000'000'000 / rate_;
}

void SoundOutput::Idle() {
  if (device_ == 0 || paused_) return;
  SDL_LockAudioDevice(device_);
  const bool silent = played_ - track_->End() > static_cast<int64_t>(kPauseAfterSeconds * rate_);
  SDL_UnlockAudioDevice(device_);
  if (silent) {
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
  }
}

void SoundOutput::Fill(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<SoundOutput*>(self);
  const size_t count = static_cast<size_t>(bytes) / sizeof(int16_t);
  out.track_->Render(out.played_, pc98::kSquareAmplitude, reinterpret_cast<int16_t*>(stream),
                     count);
  out.played_ += static_cast<int64_t>(count);
  out.track_->Forget(out.played_);
}

}  // namespace window
