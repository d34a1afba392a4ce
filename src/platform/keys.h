// Key codes of the virtual keyboard, as the program reads them from the key buffer.
#pragma once

#include <string_view>

namespace pc98 {

// Printable keys are their ASCII code. The cursor keys use the PC-98's control codes; the
// function keys, which have no character, use codes above 255.
enum Key : int {
  kKeyNone = 0,
  kKeyBackSpace = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEsc = 27,
  kKeyRight = 0x1C,
  kKeyLeft = 0x1D,
  kKeyUp = 0x1E,
  kKeyDown = 0x1F,
  kKeySpace = 32,
  kKeyF1 = 0x101,  // f·1 .. f·10 are kKeyF1 + 0 .. kKeyF1 + 9
  kKeyF10 = 0x10A,
};

constexpr int FunctionKey(int n) { return kKeyF1 + (n - 1); }
constexpr bool IsFunctionKey(int code) { return code >= kKeyF1 && code <= kKeyF10; }

struct KeyEvent {
  int code = kKeyNone;
  bool grph = false;  // GRPH held (the forms layer's access keys)
};

// The one table of key names, used by replay scripts and logs ("Return", "Esc", "Space", "Tab",
// "BackSpace", "Up", "Down", "Left", "Right", "F1" to "F10", or a printable key's character).
// KeyName gives "" for a code without a name; KeyCode gives -1 for a name of no key.
const char* KeyName(int code);
int KeyCode(std::string_view name);

}  // namespace pc98
