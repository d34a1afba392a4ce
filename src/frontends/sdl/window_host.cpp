#include "frontends/sdl/window_host.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace window {

namespace {
constexpr int64_t kMillis = 1'000'000;
}

WindowHost::WindowHost(ScreenWindow& screen, SoundOutput& sound)
    : screen_(screen),
      sound_(sound),
      refreshNanos_(screen.RefreshNanos()),
      frame_(pc98::kFramePixels),
      shown_(pc98::kFramePixels, 0xFF) {}  // no picture: the first always differs

int64_t WindowHost::RealNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WindowHost::Sync(pc98::Machine& machine) {
  if (!started_) {
    offset_ = machine.Now() - RealNanos();
    started_ = true;
  }
  Present(machine);
  // Pace takes the window's events while it sleeps; when there is no time to sleep, take them
  // here. One look at the event queue per sync is enough.
  if (!Pace(machine)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(machine, event);
  }
  sound_.Idle();
  machine.SetNextSync(machine.Now() + kSyncNanos);
}

void WindowHost::Quiet(pc98::Machine& machine, int64_t until) {
  if (!started_) return;  // real time is not tied to virtual time before the first sync
  Present(machine);
  for (;;) {
    const int64_t real = RealNanos();
    int64_t deadline = until - offset_;
    if (machine.FrameVersion() != shownVersion_) {
      deadline = std::min(deadline, lastPresent_ + refreshNanos_);
    }
    const int64_t pause = sound_.NanosUntilPause();
    if (pause != INT64_MAX) deadline = std::min(deadline, real + pause);
    if (deadline - real < kMillis) break;
    const int64_t wait = std::min<int64_t>((deadline - real) / kMillis, INT32_MAX);
    // A null event leaves what came in the queue, for the sync to take.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) != 0) break;
    Present(machine);
  }
  const int64_t reached = RealNanos() + offset_;
  machine.SetNextSync(std::clamp(reached, machine.Now() + pc98::Machine::kStepNanos, until));
}

void WindowHost::Beep(pc98::Machine& machine) {
  sound_.Play(machine.Now(), pc98::kBeepWave);
}

void WindowHost::Tone(pc98::Machine& machine, double hz, double ticks) {
  sound_.Play(machine.Now(), pc98::ToneWave(hz, ticks));
}

bool WindowHost::Handle(pc98::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw pc98::ProgramEnd{};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screen_.Redraw();
      }
      return false;
    case SDL_MOUSEBUTTONDOWN: {
      Cell cell;
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      if (!screen_.CellAt(event.button.x, event.button.y, cell)) return false;
      machine.PushClick(cell.row, cell.col);
      return true;
    }
    case SDL_KEYDOWN:
      // The window's own keys; the program never sees them.
      if (event.key.keysym.sym == SDLK_F11 || event.key.keysym.sym == SDLK_F12) {
        if (event.key.repeat != 0) return false;
        if (event.key.keysym.sym == SDLK_F11) {
          screen_.ToggleFullScreen();
        } else {
          screen_.ToggleAspect();
        }
        return false;
      }
      break;
    default:
      break;
  }
  translated_.clear();
  keys_.Translate(event, translated_);
  for (const pc98::KeyEvent& key : translated_) machine.PushKey(key);
  return !translated_.empty();
}

void WindowHost::Present(pc98::Machine& machine) {
  // The first picture is the program's first screen, once it waits for input; the window is
  // black until then.
  if (!machine.HasIdled() || machine.FrameVersion() == shownVersion_) return;
  const int64_t now = RealNanos();
  // At most once per display refresh (with a little slack for the sync grid).
  if (now - lastPresent_ < refreshNanos_ - kMillis) return;
  shownVersion_ = machine.FrameVersion();
  machine.ComposeFrame(frame_.data());
  if (std::memcmp(frame_.data(), shown_.data(), frame_.size()) == 0) return;
  shown_.swap(frame_);
  screen_.Show(shown_.data());
  lastPresent_ = now;
  sound_.Open();  // once the first picture is up
}

bool WindowHost::Pace(pc98::Machine& machine) {
  bool slept = false;
  for (;;) {
    const int64_t real = RealNanos();
    const int64_t ahead = machine.Now() - (real + offset_);
    if (ahead < -kMaxLagNanos) offset_ = machine.Now() - real + kMaxLagNanos;
    if (ahead < kMillis) return slept;
    // A picture held back by the refresh limit is shown as soon as the limit allows.
    int64_t wait = ahead;
    if (machine.FrameVersion() != shownVersion_) {
      wait = std::clamp(lastPresent_ + refreshNanos_ - real, kMillis, ahead);
    }
    slept = true;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait / kMillis)) == 0) {
      Present(machine);
      continue;
    }
    bool input = Handle(machine, event);
    while (SDL_PollEvent(&event)) input = Handle(machine, event) || input;
    if (input) return true;  // let the program see it now
  }
}

}  // namespace window
