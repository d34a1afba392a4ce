// The entry procedures of every exercise the menus start. Each module defines its own; the
// menus only need these declarations.
#pragma once

namespace tile9 {

enum class SubtractionDrillKind { UpTo9, NineMinusTwo, NineMinusSeven, SevenMinusThree, AllTypes };

void RunSubtractionDrill(SubtractionDrillKind kind);  // drills/
void ComplementWithTiles();                           // complement/
void ComplementWithNumbers();                         // complement/
void FallingTileGame();                               // fallgame/
void RunRaceGame();                                   // race/
void ShowExplanationPages();                          // explain/

}  // namespace tile9
