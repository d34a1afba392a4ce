// SDL keyboard events into the program's keys: each key press gives exactly one program key.
//
// Printable characters come from SDL_TEXTINPUT, so the keyboard layout and Shift are honoured.
// Everything else comes from SDL_KEYDOWN: Esc, Return and keypad Enter, BackSpace, Tab, the
// cursor keys, f·1-f·10, the keypad digits (whatever the NumLock state), and any character key
// with either Alt held, which is GRPH (the non-character keys ignore it, so that Return and the
// cursor keys keep working while Alt is held). A key press that was delivered from SDL_KEYDOWN
// swallows the text event the same press may bring, so nothing arrives twice.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/keys.h"

namespace window {

class KeyTranslation {
 public:
  // Appends the program keys of one SDL event (none for most events).
  void Translate(const SDL_Event& event, std::vector<pc98::KeyEvent>& out);

 private:
  bool swallowText_ = false;
};

}  // namespace window
