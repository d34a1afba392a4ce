// The browser's keyboard events into the program's keys, and the page's row of touch keys.
// Pure translation of the DOM's key names, no browser types here, so it can be tested natively.
//
// A key press is named by its KeyboardEvent `key` (what it types, honouring the layout and
// Shift: "a", "A", "F5", "Enter", "ArrowLeft") and `code` (where it sits: "KeyA", "Digit2",
// "Numpad7"). f·1-f·10 are F1-F10; Alt (either) is GRPH, which goes with the characters only,
// taken from the key's place so that a layout's Alt characters do not get in the way; the
// keypad's digits count whatever the NumLock state. F11 and F12 are the page's own keys (full
// screen, 4:3). Keys with Ctrl or Meta are the browser's and stay its own, and so does any key
// the program has no use for; every other key the page takes keeps the browser from acting on
// it as well (f·5 must not reload the page, f·1 open help, Tab move the focus).
#pragma once

#include <string_view>

#include "platform/keys.h"

namespace webfront {

struct KeyPress {
  std::string_view key;
  std::string_view code;
  bool alt = false;
  bool ctrl = false;
  bool meta = false;
  bool repeat = false;  // held down: the program's keys repeat, the page's own keys do not
  bool shift = false;
};

struct Translated {
  enum Action { kNone, kProgramKey, kFullScreen, kAspect, kExactPixels } action = kNone;
  pc98::KeyEvent key;  // for kProgramKey
  bool taken = false;  // the browser must not act on the press itself
};

Translated TranslateKey(const KeyPress& press);

// The row of large on-screen keys. Each key is named as the harness names keys ("Return",
// "Esc", "Left", "F5", "7"); "GRPH" holds GRPH for the next key, as one finger cannot hold two
// keys, and a second tap on it lets go.
class TouchKeys {
 public:
  // A tap on the key `name`: true with the program's key, false for GRPH and unknown names.
  bool Tap(std::string_view name, pc98::KeyEvent& key);
  bool GrphHeld() const { return grph_; }

 private:
  bool grph_ = false;
};

}  // namespace webfront
