// The machine's beep and tones on the SDL audio device, queued so that none cuts another off.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sound.h"

namespace window {

class SoundOutput {
 public:
  // Opens the default audio device; without one, runs silently after one line on stderr.
  SoundOutput();
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // A sound asked for at virtual time `now`.
  void Play(int64_t now, const pc98::SquareWave& wave);
  // Pauses the device once everything has played, so a silent program costs no audio work.
  // Call now and then (each host sync).
  void Idle(int64_t now);

 private:
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  bool paused_ = true;
  pc98::SoundTimeline timeline_;
};

}  // namespace window
