// tile9: the program in a window, keeping the practice record; or, by its command line, the
// record's report page, its CSV export or its removal (command_line.h).
//
// TILE9_SCALE=N (1-8), for tests only: open the window at N times 640x400 instead of the
// largest whole-number scale that fits the desktop, so screenshots are reproducible.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/sdl/command_line.h"
#include "frontends/sdl/command_texts.h"
#include "frontends/sdl/practice_commands.h"
#include "frontends/sdl/screen_window.h"
#include "frontends/sdl/sound_output.h"
#include "frontends/sdl/window_host.h"
#include "i18n/translate.h"
#include "kit/record.h"
#include "platform/machine.h"
#include "practice/record_file.h"
#include "practice/wall_clock.h"
#include "shell/program.h"

namespace {

// The languages of the terminal's lines (window::TerminalLanguages), chosen once at the start.
std::vector<std::string_view>& TerminalLanguages() {
  static std::vector<std::string_view> languages;
  return languages;
}


// The fixed scale of TILE9_SCALE, or 0 for the desktop's; a refusal in the current language.
int TestScale() {
  const char* text = std::getenv("TILE9_SCALE");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  long scale = std::strtol(text, &end, 10);
  if (*end != '\0' || scale < 1 || scale > 8) {
    std::fprintf(stderr, "tile9: %s\n", window::Said(window::kBadTestScale).c_str());
    return 0;
  }
  return static_cast<int>(scale);
}

// The video driver the user named in SDL_VIDEODRIVER; empty when unset or set to nothing.
std::string ChosenVideoDriver() {
  const char* name = std::getenv("SDL_VIDEODRIVER");
  return name != nullptr ? name : "";
}

// Whether libwayland can look for a display at all: it finds a display named by a relative
// WAYLAND_DISPLAY (or wayland-0) in XDG_RUNTIME_DIR, which must be a full path, and one named
// by a full path as it stands. Otherwise probing makes it print an error line of its own.
bool WaylandPossible() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return (runtime != nullptr && runtime[0] == '/') || (display != nullptr && display[0] == '/');
}

// Only displays a person can see: SDL would otherwise fall back on its invisible drivers, and
// Wayland only where there can be a Wayland display. A driver the user named is left alone; an
// empty SDL_VIDEODRIVER counts as unset (SDL would read it as "any driver", invisible ones
// included).
void ChooseVideoDrivers() {
  if (!ChosenVideoDriver().empty()) return;
  unsetenv("SDL_VIDEODRIVER");
  const bool wayland_possible = WaylandPossible();
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !wayland_possible) continue;
    list += (list.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}

bool KnownVideoDriver(const std::string& name) {
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (SDL_strcasecmp(name.c_str(), SDL_GetVideoDriver(i)) == 0) return true;  // as SDL matches
  }
  return false;
}

// The one line on stderr when no window can be opened: a video driver the user named that SDL
// cannot load, no display, or none that answers (of the kind the named driver needs), or what
// SDL says went wrong with the window.
int NoWindow(bool found_display, const std::string& sdl_error) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string driver = ChosenVideoDriver();
  const bool displayDriver = driver.empty() || SDL_strcasecmp(driver.c_str(), "x11") == 0 ||
                             SDL_strcasecmp(driver.c_str(), "wayland") == 0;
  std::string why = sdl_error;
  if (!found_display && !driver.empty() && !KnownVideoDriver(driver)) {
    why = "SDL has no video driver '" + driver + "' (SDL_VIDEODRIVER)";
  } else if (!found_display && !displayDriver) {
    why = "the video driver '" + driver + "' (SDL_VIDEODRIVER) cannot be loaded: " + sdl_error;
  } else if (!found_display && SDL_strcasecmp(driver.c_str(), "wayland") == 0) {
    why = wayland != nullptr && !WaylandPossible()
              ? std::string("no Wayland display (XDG_RUNTIME_DIR is not set, and WAYLAND_DISPLAY=") +
                    wayland + " is not a full path)"
          : wayland != nullptr
              ? std::string("the display does not answer (WAYLAND_DISPLAY=") + wayland + ")"
              : "no Wayland display (WAYLAND_DISPLAY is not set, and SDL_VIDEODRIVER=wayland)";
  } else if (!found_display && SDL_strcasecmp(driver.c_str(), "x11") == 0) {
    why = x11 != nullptr ? std::string("the display does not answer (DISPLAY=") + x11 + ")"
                         : "no X display (DISPLAY is not set, and SDL_VIDEODRIVER=x11)";
  } else if (x11 == nullptr && wayland == nullptr) {
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  } else if (!found_display) {
    why = std::string("the display does not answer (") + (x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") +
          (x11 ? x11 : wayland) + ")";
  }
  const std::vector<std::string_view> screens(i18n::CurrentLanguages().begin(),
                                              i18n::CurrentLanguages().end());
  i18n::UseLanguages(TerminalLanguages());
  std::fprintf(stderr, "tile9: %s\n", window::Said(window::kNoWindow, {why}).c_str());
  i18n::UseLanguages(screens);
  return 1;
}

int LocalSecondsOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// The lines the window may say while the program runs on its own thread, in the screens'
// languages: translated at the start, in the terminal's.
struct RunningLines {
  std::string noSound = window::Said(window::kNoSoundDevice);
  std::string recordingStops = window::Said(window::kRecordingStops);
};

int Run(int scale, const std::string& recordPath, const std::string& child,
        const RunningLines& lines) {
  window::ScreenWindow screen;
  std::string error;
  const std::string title(i18n::Translate(tile9::kWindowContext, TILE9_PROGRAM_TITLE));
  if (!screen.Open(title.c_str(), scale, error)) return NoWindow(true, error);
  window::SoundOutput sound(lines.noSound);
  window::WindowHost host(screen, sound);
  pc98::Machine machine(&host);
  machine.SetClockStart(LocalSecondsOfDay());
  machine.SetNextSync(0);
  pc98::MachineScope scope(machine);
  // The window keeps virtual time in step with real time, and the record's wall clock with it.
  // While the record cannot be written (its first failure is on stderr), the title says so.
  // Synced on the record's own thread: a slow disk never holds up a picture.
  practice::RecordFile record(recordPath, "tile9", fdatasync, true);
  record.SetStopLine(lines.recordingStops);
  const std::string stopped =
      title + std::string(i18n::Translate(tile9::kWindowContext, practice::kRecordStoppedTitle));
  if (!recordPath.empty() && !record.Open()) screen.SetTitle(stopped.c_str());
  practice::PacedWallClock wall;
  const practice::RecordStamp stamp{practice::NewSessionId(), child};
  const tile9::RecordSinkScope recording(
      recordPath.empty() ? tile9::RecordSink()
                         : [&](int64_t nanos, const std::string& json) {
                             if (record.Failed()) return;
                             if (!record.Append(practice::StampedLine(wall.At(nanos), stamp, json))) {
                               screen.SetTitle(stopped.c_str());
                             }
                           });
  try {
    tile9::RunProgram();
  } catch (const pc98::ProgramEnd&) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The window and the record's pages speak the locale's languages; the terminal's lines too,
  // but English for a locale that gives Japanese only by default.
  const auto environment = [](const char* variable) { return std::getenv(variable); };
  const std::vector<std::string_view> screens = i18n::ChooseLanguages(environment);
  TerminalLanguages() = window::TerminalLanguages(environment);
  i18n::UseLanguages(TerminalLanguages());
  window::CommandLine line;
  if (const int code = window::AnswerCommandLine(argc, argv, line); code >= 0) return code;
  const std::string recordPath =
      line.recordPath.empty() ? practice::DefaultRecordPath() : line.recordPath;
  if (recordPath.empty() && line.action != window::CommandLine::kRun && line.records.empty()) {
    std::fprintf(stderr, "tile9: %s\n", window::Said(window::kNoDataHome).c_str());
    return 1;
  }
  switch (line.action) {
    case window::CommandLine::kReport:
      if (!line.records.empty()) return window::WriteClassReport(line.records, line.file);
      return line.file.empty() ? window::OpenReport(recordPath, line.child)
                               : window::WriteReport(recordPath, line.file, line.child);
    case window::CommandLine::kExport:
      return window::ExportRecord(recordPath, line.file, line.child);
    case window::CommandLine::kForget: return window::ForgetRecord(recordPath, line.child);
    case window::CommandLine::kRun: break;
  }
  if (recordPath.empty()) {
    std::fprintf(stderr, "tile9: %s\n", window::Said(window::kNothingRecorded).c_str());
  } else if (line.recordPath.empty()) {
    // The record's own folder is private, also where an earlier version made it 0755.
    chmod(recordPath.substr(0, recordPath.rfind('/')).c_str(), 0700);
  }
  const int scale = TestScale();
  const RunningLines lines;
  i18n::UseLanguages(screens);
  SDL_SetMainReady();
  // A click that brings the window to the front also counts as a click on the program.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  ChooseVideoDrivers();
  // A Wayland display that cannot be there is not probed for: that would print a second line.
  if (SDL_strcasecmp(ChosenVideoDriver().c_str(), "wayland") == 0 && !WaylandPossible()) {
    return NoWindow(false, "");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const int code = NoWindow(false, SDL_GetError());
    SDL_Quit();  // what the failed start left open (its D-Bus connection)
    return code;
  }
  const int code = Run(scale, recordPath, line.child, lines);
  SDL_Quit();
  return code;
}
