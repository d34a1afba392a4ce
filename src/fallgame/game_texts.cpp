#include "fallgame/game_texts.h"

#include "platform/pc98.h"

namespace tile9 {

void PrintAt(const PlacedText& t) {
  pc98::Locate(t.row, t.col);
  pc98::Print(t.text);
}

}  // namespace tile9
