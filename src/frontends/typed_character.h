// Characters as the program's keys, the same in every front end with a keyboard: a typed
// character, and the character a key gives with GRPH held.
#pragma once

#include "platform/keys.h"

namespace frontends {

// A character typed as text: printable ASCII, with full-width forms (an input method in
// full-width mode) folded to their ASCII twins. kKeyNone for anything else.
inline int TypedCharacter(char32_t ch) {
  if (ch == U'\u3000') return ' ';
  if (ch >= U'\uFF01' && ch <= U'\uFF5E') ch = ch - U'\uFF01' + U'!';
  if (ch >= U' ' && ch < 0x7F) return static_cast<int>(ch);
  return pc98::kKeyNone;
}

// The character of a key pressed with GRPH: the key's own character, letters in capitals as
// the access keys are shown in the captions. kKeyNone for a key without one.
inline int GrphCharacter(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') return static_cast<int>(ch - U'a' + U'A');
  if (ch > U' ' && ch < 0x7F) return static_cast<int>(ch);
  return pc98::kKeyNone;
}

}  // namespace frontends
