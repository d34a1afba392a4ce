// The switch between the forms and an exercise's own screen.
#pragma once

#include <string_view>

namespace tile9 {

// Runs `exercise` outside the forms: hides the forms layer, selects screen mode 1, calls the
// exercise (reported as `name` in the state while it runs), selects mode 82 and shows the forms
// that were visible before.
void RunGraphicsExercise(std::string_view name, void (*exercise)());

}  // namespace tile9
