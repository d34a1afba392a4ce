#include "fallgame/game_texts.h"

#include "i18n/translate.h"
#include "platform/pc98.h"

namespace tile9 {

void PrintAt(const PlacedText& t) {
  pc98::Locate(t.row, t.col);
  pc98::Print(i18n::Translate(kGameTextsContext, t.text));
}

}  // namespace tile9
