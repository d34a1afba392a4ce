// The window front end's side of the virtual machine: it translates the window's keys and
// clicks for the machine and shows its pictures, paced in real time by the front ends' pacer
// (frontends/pacing.h), which blocks on the window's events while the program only counts or
// waits for input. The sound device opens after the first picture and then on each key or
// click, closing again once it has been quiet for a moment (sound_output.h).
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

class WindowHost final : public pc98::Host, private frontends::RealTimeHost {
 public:
  WindowHost(ScreenWindow& screen, SoundOutput& sound);

  // Throws pc98::ProgramEnd once the window is closed.
  void Sync(pc98::Machine& machine) override;
  // Sleeps also no longer than until the sound device may close.
  void Quiet(pc98::Machine& machine, int64_t until) override;
  void Beep(pc98::Machine& machine) override;
  void Tone(pc98::Machine& machine, double hz, double ticks) override;

 private:
  int64_t RealNanos() override;
  // Waits on the window's events, leaving them in the queue.
  bool WaitForInput(int64_t nanos) override;
  // Handles every event in the window's queue.
  bool TakeInput(pc98::Machine& machine) override;
  bool Show(pc98::Machine& machine) override;
  // Closes the sound device when it is due (the pacer asks after each wake): until it is next due.
  int64_t QuietSleepLimit() override;
  // While the window is minimized or hidden; the sound device closes meanwhile once quiet.
  bool Unseen() override;
  // Handles one SDL event; true when it gave the program a key or a click.
  bool Handle(pc98::Machine& machine, const SDL_Event& event);

  ScreenWindow& screen_;
  SoundOutput& sound_;
  KeyTranslation keys_;
  std::vector<pc98::KeyEvent> translated_;
  frontends::Pacer pacer_;
  bool unseen_ = false;
  bool shownFirst_ = false;  // the first picture is up

  std::vector<uint8_t> frame_;  // the machine's picture, composed when its version moved
  std::vector<uint8_t> shown_;  // the picture on the screen
};

}  // namespace window
