// The window front end's side of the virtual machine: at every sync it delivers the window's
// keys and clicks, presents the picture when it changed, and keeps virtual time in step with
// real time by sleeping. While the program only counts or waits for input it blocks until
// the next moment anything is due. The sound device opens after the first picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontends/pacing.h"
#include "frontends/sdl/key_translation.h"
#include "frontends/sdl/screen_window.h"
#include "frontends/sdl/sound_output.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace window {

class WindowHost final : public pc98::Host {
 public:
  static constexpr int64_t kSyncNanos = frontends::kSyncNanos;
  static constexpr int64_t kMaxLagNanos = frontends::kMaxLagNanos;

  WindowHost(ScreenWindow& screen, SoundOutput& sound);

  // Throws pc98::ProgramEnd once the window is closed.
  void Sync(pc98::Machine& machine) override;
  // Blocks on the window's events until one comes or real time reaches `until` (sooner for a
  // picture held back by the refresh limit or a sound device to pause), so a program that
  // waits costs no wake-ups; the next sync goes where it woke.
  void Quiet(pc98::Machine& machine, int64_t until) override;
  void Beep(pc98::Machine& machine) override;
  void Tone(pc98::Machine& machine, double hz, double ticks) override;

 private:
  // Handles one SDL event; true when it gave the program a key or a click.
  bool Handle(pc98::Machine& machine, const SDL_Event& event);
  void Present(pc98::Machine& machine);
  // Sleeps while virtual time is ahead of real time, taking the window's events meanwhile and
  // waking early for input. False when there was no time to sleep (no events taken).
  bool Pace(pc98::Machine& machine);
  static int64_t RealNanos();

  ScreenWindow& screen_;
  SoundOutput& sound_;
  KeyTranslation keys_;
  std::vector<pc98::KeyEvent> translated_;

  bool started_ = false;
  int64_t offset_ = 0;  // virtual minus real time while the two are in step
  int64_t refreshNanos_;
  int64_t lastPresent_ = INT64_MIN / 2;
  uint64_t shownVersion_ = 0;
  std::vector<uint8_t> frame_;  // the machine's picture, composed when its version moved
  std::vector<uint8_t> shown_;  // the picture on the screen
};

}  // namespace window
