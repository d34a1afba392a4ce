// The program's exercise screens as one table, read by the menus, the harness's random-input
// driver and the tests: the form and button that start each, the name the state reports while
// it runs, the key that leaves it and what wins it.
#pragma once

#include <span>
#include <vector>
#include <string_view>

#include "platform/pc98.h"

namespace tile9 {

struct ExerciseScreen {
  // The state's `exercise` while it runs; a drill adds its kind after a '/', as its state's
  // SubtractionDrillKind names it.
  std::string_view screen;
  std::string_view form;    // the form whose button starts it
  std::string_view button;  // that button
  void (*run)();            // the exercise procedure
  pc98::KeyEvent leave;     // the key that leaves it
  // A game is won once the state's member `winVariable` reaches `winAt` ("": no win).
  std::string_view winVariable;
  long winAt;
};

std::span<const ExerciseScreen> ExerciseScreens();

// The exercise of a screen name, the part before any '/'.
constexpr std::string_view ExerciseName(std::string_view screen) {
  return screen.substr(0, screen.find('/'));
}

// The access key of the screen's button (GRPH plus it presses the button).
char AccessKeyOf(const ExerciseScreen& screen);

// The actions of the buttons of `form` that start an exercise: each runs it outside the forms
// under its exercise name (RunGraphicsExercise).
std::vector<pc98::ButtonAction> ExerciseActions(std::string_view form);

}  // namespace tile9
