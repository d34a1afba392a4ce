// The machine's beep and tones on the SDL audio device: the audio thread renders the beeper's
// track (platform/sound.h), on which each sound starts at its own virtual time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/sound.h"

namespace window {

class SoundOutput {
 public:
  // Opens no device yet: the window's first picture comes first. `noDevice` is the line said
  // on stderr after "tile9: " when there is none, "{1}" standing for SDL's reason: translated
  // by the caller, as the program's thread speaks the screens' languages.
  explicit SoundOutput(std::string noDevice) : noDevice_(std::move(noDevice)) {}
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Opens the default audio device (once; Play does it if nobody did); without one, runs
  // silently after one line on stderr.
  void Open();
  // A sound asked for at virtual time `now`.
  void Play(int64_t now, const pc98::SquareWave& wave);
  // Real time until Idle would pause the playing device; INT64_MAX when none plays.
  int64_t NanosUntilPause() const;
  // Pauses the device once everything has played, so a silent program costs no audio work.
  // Call now and then (each host sync).
  void Idle();

 private:
  // The audio thread's callback: the next samples of the track.
  static void Fill(void* self, Uint8* stream, int bytes);

  // Says that there is no device, with SDL's reason.
  void SayNoDevice() const;

  std::string noDevice_;
  bool opened_ = false;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  bool paused_ = true;
  // Shared with the audio thread, under the device's lock.
  std::optional<pc98::SoundTrack> track_;
  int64_t played_ = 0;  // samples rendered so far
};

}  // namespace window
