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
      pacer_(*this, {.refreshNanos = screen.RefreshNanos()}),
      frame_(pc98::kFramePixels),
      shown_(pc98::kFramePixels, 0xFF) {}  // no picture: the first always differs

int64_t WindowHost::RealNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WindowHost::Sync(pc98::Machine& machine) {
  pacer_.Sync(machine);
  sound_.Idle();
}

void WindowHost::Quiet(pc98::Machine& machine, int64_t until) { pacer_.Quiet(machine, until); }

bool WindowHost::WaitForInput(int64_t nanos) {
  // Whole milliseconds, rounded down: 1,999,999 ns waits 1 ms, and less than 1 ms only polls. The
  // cap keeps a huge wait such as INT64_MAX within SDL's int.
  const int64_t wait = std::min<int64_t>(nanos / kMillis, INT32_MAX);
  // A null event leaves what came in the queue, for TakeInput.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) != 0;
}

bool WindowHost::TakeInput(pc98::Machine& machine) {
  bool input = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) input = Handle(machine, event) || input;
  // A key or a click may be answered with a sound: the device is ready for it by then.
  if (input && shownFirst_) sound_.Open();
  return input;
}

int64_t WindowHost::QuietSleepLimit() {
  sound_.Idle();  // asked after each wake of a quiet stretch: the device closes when due
  return sound_.NanosUntilClose();
}

bool WindowHost::Unseen() {
  if (unseen_) sound_.Idle();  // no sync runs while unseen to close it
  return unseen_;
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
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: screen_.Redraw(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: unseen_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: unseen_ = false; break;
        default: break;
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
      // The window's own keys, which no PC-9800 key is; the program never sees them.
      if (event.key.keysym.sym == SDLK_F11 || event.key.keysym.sym == SDLK_F12) {
        if (event.key.repeat != 0) return false;
        if (event.key.keysym.sym == SDLK_F11) {
          screen_.ToggleFullScreen();
        } else if ((event.key.keysym.mod & KMOD_SHIFT) != 0) {
          screen_.ToggleExactPixels();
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

bool WindowHost::Show(pc98::Machine& machine) {
  machine.ComposeFrame(frame_.data());
  if (std::memcmp(frame_.data(), shown_.data(), frame_.size()) == 0) return false;
  shown_.swap(frame_);
  screen_.Show(shown_.data());
  if (!shownFirst_) sound_.Open();  // once the first picture is up
  shownFirst_ = true;
  return true;
}

}  // namespace window
