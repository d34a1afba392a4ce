#include "frontends/sdl/sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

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
#if defined(__linux__)
void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card alsa-lib reports the failure on stderr itself, line after line, before
// SDL gives up; the program says it once. SDL loads the same library, so its reports go quiet.
void QuietAlsa() {
  static bool quieted = false;
  if (quieted) return;
  quieted = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // stays loaded
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(IgnoreAlsaReport);
}
#else
void QuietAlsa() {}
#endif

// TILE9_AUDIO_LOG=FILE, for benchmarks only: each open of the device adds a line to FILE, the
// name of SDL's audio driver it opened with, or "none" when it did not open.
void LogOpen(const char* driver) {
  const char* path = std::getenv("TILE9_AUDIO_LOG");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", driver);
    std::fclose(log);
  }
}

// SDL's default device. SDL's audio is initialized for each open and ended once that device
// has gone: some drivers keep a thread of their own (ALSA's and PulseAudio's hotplug watch)
// while it is. SDL counts the initializations, so a device opened while another still goes
// keeps it.
class SdlAudio final : public AudioDevice {
 public:
  ~SdlAudio() override { Settle(true); }
  bool Open(FillFunction fill, void* user, int& rate, int& bufferSamples,
            std::string& why) override {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      LogOpen("none");
      return false;
    }
    stream_ = std::make_unique<Stream>(Stream{fill, user, false});
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &SdlAudio::Callback;
    want.userdata = stream_.get();
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0 && !closers_.empty()) {
      // A driver of one device at a time (SDL's dummy and disk drivers): once the last has gone.
      Settle(true);
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device_ == 0) {
      why = SDL_GetError();
      LogOpen("none");
      stream_.reset();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    LogOpen(SDL_GetCurrentAudioDriver());
    rate = have.freq;
    bufferSamples = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  void Close() override {
    // SDL calls the callback under the device's lock: none comes after this.
    SDL_LockAudioDevice(device_);
    stream_->closing = true;
    SDL_UnlockAudioDevice(device_);
    auto done = std::make_shared<std::atomic<bool>>(false);
    closers_.push_back({std::thread([device = device_, stream = std::move(stream_), done]() {
                          SDL_CloseAudioDevice(device);
                          done->store(true);
                        }),
                        done});
    device_ = 0;
  }
  bool Settle() override { return Settle(false); }
  // With `wait`, waits for every closed device to go.
  bool Settle(bool wait) {
    for (auto closer = closers_.begin(); closer != closers_.end();) {
      if (!wait && !closer->done->load()) {
        ++closer;
        continue;
      }
      closer->thread.join();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      closer = closers_.erase(closer);
    }
    return !closers_.empty();
  }
  void Lock() override { SDL_LockAudioDevice(device_); }
  void Unlock() override { SDL_UnlockAudioDevice(device_); }

 private:
  // What the callback of one open device plays.
  struct Stream {
    FillFunction fill;
    void* user;
    bool closing;  // silence from now on
  };
  // A closed device going on its own thread.
  struct Closer {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  static void Callback(void* self, Uint8* bytes, int count) {
    auto& stream = *static_cast<Stream*>(self);
    if (stream.closing) {
      std::fill(bytes, bytes + count, Uint8{0});
      return;
    }
    stream.fill(stream.user, reinterpret_cast<int16_t*>(bytes),
                static_cast<size_t>(count) / sizeof(int16_t));
  }

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<Stream> stream_;
  std::vector<Closer> closers_;
};

}  // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice() { return std::make_unique<SdlAudio>(); }

SoundOutput::SoundOutput(std::string noDevice, std::unique_ptr<AudioDevice> device)
    : noDevice_(std::move(noDevice)), device_(std::move(device)) {}

SoundOutput::~SoundOutput() {
  if (open_) device_->Close();  // the device waits for what is still going
}

void SoundOutput::Open() {
  if (failed_) return;
  if (open_) {
    device_->Lock();
    readyAt_ = played_;
    device_->Unlock();
    return;
  }
  // Not yet playing: nothing shares the track until the device is open.
  played_ = 0;
  readyAt_ = 0;
  int bufferSamples = 0;
  std::string why;
  if (!device_->Open(&SoundOutput::Fill, this, rate_, bufferSamples, why)) {
    failed_ = true;
    const std::string_view reason = why;
    std::fprintf(stderr, "tile9: %s\n", window::Fill(noDevice_, std::span(&reason, 1)).c_str());
    return;
  }
  open_ = true;
  device_->Lock();
  track_.emplace(rate_, int64_t{kLatencyBuffers} * bufferSamples,
                 static_cast<int64_t>(kSlackSeconds * rate_));
  device_->Unlock();
}

void SoundOutput::Play(int64_t now, const pc98::SquareWave& wave) {
  if (!open_) Open();
  if (!open_) return;
  device_->Lock();
  track_->Add(now, played_, wave);
  device_->Unlock();
}

int64_t SoundOutput::QuietFrom() const { return std::max(track_->End(), readyAt_); }

int64_t SoundOutput::NanosUntilClose() const {
  if (!open_) return settling_ ? kSettleNanos : INT64_MAX;
  device_->Lock();
  const int64_t samples =
      QuietFrom() + static_cast<int64_t>(kCloseAfterSeconds * rate_) + 1 - played_;
  device_->Unlock();
  return std::max<int64_t>(0, samples) * 1'000'000'000 / rate_;
}

void SoundOutput::Idle() {
  if (settling_) settling_ = device_->Settle();
  if (!open_) return;
  device_->Lock();
  const bool quiet = played_ - QuietFrom() > static_cast<int64_t>(kCloseAfterSeconds * rate_);
  device_->Unlock();
  if (!quiet) return;
  device_->Close();
  open_ = false;
  track_.reset();
  settling_ = device_->Settle();
}

void SoundOutput::Fill(void* self, int16_t* samples, size_t count) {
  auto& out = *static_cast<SoundOutput*>(self);
  if (!out.track_) {  // the device plays before Open has set up the track: silence
    std::fill(samples, samples + count, int16_t{0});
    out.played_ += static_cast<int64_t>(count);
    return;
  }
  out.track_->Render(out.played_, pc98::kSquareAmplitude, samples, count);
  out.played_ += static_cast<int64_t>(count);
  out.track_->Forget(out.played_);
}

}  // namespace window
