// tile9: the program in a window. It takes no command line.
//
// TILE9_SCALE=N (1-8), for tests only: open the window at N times 640x400 instead of the
// largest whole-number scale that fits the desktop, so screenshots are reproducible.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "frontends/sdl/screen_window.h"
#include "frontends/sdl/sound_output.h"
#include "frontends/sdl/window_host.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace {

constexpr char kTitle[] = "タイルで　ひきざん";

// The fixed scale of TILE9_SCALE, or 0 for the desktop's.
int TestScale() {
  const char* text = std::getenv("TILE9_SCALE");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  long scale = std::strtol(text, &end, 10);
  if (*end != '\0' || scale < 1 || scale > 8) {
    std::fprintf(stderr, "tile9: TILE9_SCALE takes a whole number from 1 to 8; ignored\n");
    return 0;
  }
  return static_cast<int>(scale);
}

// SDL falls back on its invisible drivers when there is no display; they show nobody anything.
bool HasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

int LocalSecondsOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int Run(int scale) {
  window::ScreenWindow screen;
  std::string error;
  if (!screen.Open(kTitle, scale, error)) {
    std::fprintf(stderr, "tile9: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  window::SoundOutput sound;
  window::WindowHost host(screen, sound);
  pc98::Machine machine(&host);
  machine.SetClockStart(LocalSecondsOfDay());
  machine.SetNextSync(0);
  pc98::MachineScope scope(machine);
  try {
    tile9::RunProgram();
  } catch (const pc98::ProgramEnd&) {
  }
  return 0;
}

}  // namespace

int main() {
  SDL_SetMainReady();
  const int scale = TestScale();
  // A click that brings the window to the front also counts as a click on the program.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tile9: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  if (!HasDisplay()) {
    std::fprintf(stderr, "tile9: cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY)\n");
    SDL_Quit();
    return 1;
  }
  const int code = Run(scale);
  SDL_Quit();
  return code;
}
