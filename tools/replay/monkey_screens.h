// What the random-input driver knows about the program's screens, as data: how to tell which
// screen is up, how to reach each exercise from the menus, which keys each screen favours, and
// each screen's way back to the menu with the virtual time it may take.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace replay {

// The screen now up: "menu" (the forms), "MsgBox" (a message box over an exercise), the
// running exercise by name, a subtraction drill with its kind ("RunSubtractionDrill/UpTo9"), a
// game won with "/won" ("RunRaceGame/won", its fireworks and end), or kSwitching in the few
// steps of the switch between the forms and an exercise.
std::string ScreenOf(pc98::Machine& machine);
inline constexpr std::string_view kSwitching = "switching";

// The machine's state report (the harness's `state`), and one whole-number member of it; 0
// when it has none.
std::string StateJson(pc98::Machine& machine);
long StateInt(const std::string& json, std::string_view key);

// The exercise part of a screen name ("RunSubtractionDrill" for every drill).
std::string_view ExerciseOf(std::string_view screen);

// A screen the driver steers to: the form whose button starts or shows it and that button's
// access key (GRPH plus the key). A form (the speed form) is stayed on for a while.
struct Target {
  std::string_view screen;
  std::string_view form;
  char accessKey;
  bool isForm = false;
};
std::span<const Target> Targets();

// A sub-form of the main form: the main-form button that shows it and its own back button.
struct SubForm {
  std::string_view form;
  char openKey;  // on the main form
  char backKey;  // on the sub-form
};
std::span<const SubForm> SubForms();
inline constexpr std::string_view kMainForm = "T_sum_1";
inline constexpr char kEndKey = 'E';  // ComEND

// The keys a form favours (script lines); empty for a form without any.
std::span<const std::string_view> FormKeysOf(std::string_view form);

// A screen's way back to the menu: the script line that leaves it, sent again while the screen
// stays and no key waits, first after `gap` seconds and then at gaps `growth` times longer
// each (1 for a screen that takes one key per page), and the most virtual time the way may take:
// `fixed` seconds, plus `perInterval` question intervals (SpeedOffset + 5 s) and `perFallPause`
// fall pauses of the falling-tile game (FallDelay + 501 steps), for the keys that may still
// wait ahead of the leaving key (the buffer holds 16) and the waits they start.
struct WayHome {
  std::string_view exercise;  // as ExerciseOf, or "MsgBox"
  std::string_view line;      // "" for an exercise: its leave key (LeaveLine)
  double gap;
  double growth;
  double fixed;
  double perInterval;
  double perFallPause;
  // Keys the screen reads, favoured among the random ones: script lines.
  std::span<const std::string_view> favourites;
};
// The way home from `screen`; nullptr for the menu or a screen the table lacks.
const WayHome* WayHomeOf(std::string_view screen);
// The script line that leaves a way's screen: the table of screens' leave key for an exercise.
std::string LeaveLine(const WayHome& way);

}  // namespace replay
