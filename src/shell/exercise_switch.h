// The switch between the forms and an exercise's own screen.
#pragma once

namespace tile9 {

// Runs `exercise` outside the forms: hides the forms layer, selects screen mode 1, calls the
// exercise (reported as `name` in the state while it runs), selects mode 82 and shows the forms
// that were visible before.
void RunGraphicsExercise(const char* name, void (*exercise)());

}  // namespace tile9
