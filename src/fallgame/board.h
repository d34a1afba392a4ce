// The falling-tile game's board: the well with its base stacks, the panels and texts, and one
// fall step of the bar.
#pragma once

namespace tile9 {

// The red background, the black well and speed field, the white digit panel and score bar,
// the base stacks, then the speed line, its keys and the title.
void DrawGameBoard();

// The stacks of 1, 2, 3 and 4 tiles hanging below the landing line in columns 0, 4, 8, 12.
void DrawBaseStacks();

// One fall step: FallStep + 1, then the bar's tiles from the bottom up, each in BarColumn as
// read for that tile, with the well blacked out above it and the keyboard read after it.
// True when ESC was read (the step ends there); other keys are dropped.
bool DropBarStep();

}  // namespace tile9
