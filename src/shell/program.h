// The whole program, from start-up to its end.
#pragma once

// The program's title: the main form's caption and the window's. A macro so that the caption
// "  TITLE Ver1.0" can be one literal.
#define TILE9_PROGRAM_TITLE "タイルで　ひきざん"

namespace tile9 {

// The context of the window's title in the catalogues.
inline constexpr char kWindowContext[] = "window";

// Runs the program on the current machine: sets the program-wide values to their start values,
// shows the main menu and dispatches its events until the program ends (pc98::ProgramEnd is
// thrown by the end button; front ends catch it).
void RunProgram();

}  // namespace tile9
