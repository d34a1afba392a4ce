// The subtraction drills' entry (module HIKI9): the five question rules and the drill that runs
// them.
#pragma once

namespace tile9 {

enum class SubtractionDrillKind { UpTo9, NineMinusTwo, NineMinusSeven, SevenMinusThree, AllTypes };

// The question loop of the drill of `kind`; returns when the child presses ESC at a wait.
void RunSubtractionDrill(SubtractionDrillKind kind);

}  // namespace tile9
