// The complement-of-five exercises' entry (module HOSUU5A).
#pragma once

namespace tile9 {

void ComplementWithTiles();
void ComplementWithNumbers();

}  // namespace tile9
