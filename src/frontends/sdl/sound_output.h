// The machine's beep and tones on the SDL audio device, queued so that none cuts another off.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sound.h"

namespace window {

class SoundOutput {
 public:
  // Opens no device yet: the window's first picture comes first.
  SoundOutput() = default;
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Opens the default audio device (once; Play does it if nobody did); without one, runs
  // silently after one line on stderr.
  void Open();
  // A sound asked for at virtual time `now`.
  void Play(int64_t now, const pc98::SquareWave& wave);
  // The virtual time at which Idle would pause the playing device; INT64_MAX when none plays.
  int64_t PauseDue() const;
  // Pauses the device once everything has played, so a silent program costs no audio work.
  // Call now and then (each host sync).
  void Idle(int64_t now);

 private:
  bool opened_ = false;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  bool paused_ = true;
  pc98::SoundTimeline timeline_;
};

}  // namespace window
