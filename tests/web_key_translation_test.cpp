// The browser's keyboard events as the program's keys, and the page's touch keys.
#include <gtest/gtest.h>

#include <string>

#include "frontends/web/key_translation.h"

namespace {

using webfront::KeyPress;
using webfront::Translated;

// Checks two ways into the program's keys with tables of expected results. Browser key presses go
// one at a time through TranslateKey, and each row states the action, the key code with its GRPH
// flag, and whether the page takes the event from the browser. Touch keys go by name through one
// TouchKeys object that carries GRPH from tap to tap, so the rows of that table depend on their
// order, while the rows of the first stand alone.
struct KeyCase {
  const char* what;
  // Filled by position: key, code, then the flags for Alt, Ctrl, Meta, held and Shift. A row that
  // needs a late flag spells out the earlier ones as false, so a new field in the middle of
  // KeyPress would shift the meaning of the rows.
  KeyPress press;
  Translated::Action action;
  int code;  // for a program key
  bool grph;
  // Independent of the action: Alt alone gives kNone yet is taken, while Ctrl+R gives kNone and is
  // left to the browser.
  bool taken;
};

TEST(WebKeys, EachPressGivesOneProgramKeyOrStaysTheBrowsers) {
  constexpr auto kKey = Translated::kProgramKey;
  constexpr auto kNone = Translated::kNone;
  // Names for bare booleans in the rows; kAlt fits only the third place of a press and kHeld only
  // the sixth.
  constexpr bool kAlt = true, kHeld = true;
  const int kF1 = pc98::FunctionKey(1), kF5 = pc98::FunctionKey(5), kF10 = pc98::kKeyF10;
  const int kReturn = pc98::kKeyReturn;
  // clang-format off
  const KeyCase cases[] = {
      {"f·5, not a reload", {"F5", "F5"}, kKey, kF5, false, true},
      {"f·1, not help", {"F1", "F1"}, kKey, kF1, false, true},
      {"f·10, not the menu bar", {"F10", "F10"}, kKey, kF10, false, true},
      {"Return", {"Enter", "Enter"}, kKey, kReturn, false, true},
      {"keypad Enter", {"Enter", "NumpadEnter"}, kKey, kReturn, false, true},
      {"Esc", {"Escape", "Escape"}, kKey, pc98::kKeyEsc, false, true},
      {"cursor left, not a scroll", {"ArrowLeft", "ArrowLeft"}, kKey, pc98::kKeyLeft, false, true},
      {"cursor down", {"ArrowDown", "ArrowDown"}, kKey, pc98::kKeyDown, false, true},
      {"Tab, not the focus", {"Tab", "Tab"}, kKey, pc98::kKeyTab, false, true},
      {"a digit", {"7", "Digit7"}, kKey, '7', false, true},
      {"a letter as typed", {"a", "KeyA"}, kKey, 'a', false, true},
      {"Shift honoured", {"A", "KeyA"}, kKey, 'A', false, true},
      {"the layout honoured", {"z", "KeyY"}, kKey, 'z', false, true},
      {"full-width folded", {"\xEF\xBC\x93", "Digit3"}, kKey, '3', false, true},
      {"Space, not a scroll", {" ", "Space"}, kKey, ' ', false, true},
      {"keypad digit without NumLock", {"End", "Numpad1"}, kKey, '1', false, true},
      {"GRPH with a digit", {"2", "Digit2", kAlt}, kKey, '2', true, true},
      {"GRPH with a letter, capital", {"p", "KeyP", kAlt}, kKey, 'P', true, true},
      {"GRPH by place, not the layout's", {"\xC3\xA6", "KeyA", kAlt}, kKey, 'A', true, true},
      {"GRPH with a keypad digit", {"3", "Numpad3", kAlt}, kKey, '3', true, true},
      {"GRPH with a sign", {"-", "Minus", kAlt}, kKey, '-', true, true},
      {"GRPH goes with characters only", {"Enter", "Enter", kAlt}, kKey, kReturn, false, true},
      {"Alt alone: no key, no menu", {"Alt", "AltLeft", kAlt}, kNone, 0, false, true},
      {"Alt let go: no menu either", {"Alt", "AltRight"}, kNone, 0, false, true},
      {"GRPH with a key of no character", {"Home", "Home", kAlt}, kNone, 0, false, false},
      {"F11: full screen", {"F11", "F11"}, Translated::kFullScreen, 0, false, true},
      {"F12: 4:3", {"F12", "F12"}, Translated::kAspect, 0, false, true},
      {"F12 held: once", {"F12", "F12", false, false, false, kHeld}, kNone, 0, false, true},
      {"Shift+F12: exact pixels", {"F12", "F12", false, false, false, false, true},
       Translated::kExactPixels, 0, false, true},
      {"Shift+F11: full screen still", {"F11", "F11", false, false, false, false, true},
       Translated::kFullScreen, 0, false, true},
      {"a held key repeats", {"ArrowRight", "ArrowRight", false, false, false, kHeld}, kKey,
       pc98::kKeyRight, false, true},
      {"a held digit repeats", {"4", "Digit4", false, false, false, kHeld}, kKey, '4', false, true},
      {"f·1 held: once, not a reload either", {"F1", "F1", false, false, false, kHeld}, kNone, 0,
       false, true},
      {"f·6 held: once", {"F6", "F6", false, false, false, kHeld}, kNone, 0, false, true},
      {"f·10 held: once", {"F10", "F10", false, false, false, kHeld}, kNone, 0, false, true},
      {"Ctrl+R stays the browser's", {"r", "KeyR", false, true}, kNone, 0, false, false},
      {"Meta+Q stays the browser's", {"q", "KeyQ", false, false, true}, kNone, 0, false, false},
      {"Shift alone", {"Shift", "ShiftLeft"}, kNone, 0, false, false},
      {"an input method at work", {"Process", "KeyA"}, kNone, 0, false, false},
      {"a dead key", {"Dead", "BracketLeft"}, kNone, 0, false, false},
      {"no f·11 and up", {"F13", "F13"}, kNone, 0, false, false},
      {"a character beyond ASCII", {"\xC3\xA9", "Digit2"}, kNone, 0, false, false},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    const Translated t = webfront::TranslateKey(c.press);
    EXPECT_EQ(t.action, c.action) << c.what;
    EXPECT_EQ(t.taken, c.taken) << c.what;
    // Rows with another action carry 0 and false for code and grph, which are not compared.
    if (c.action == Translated::kProgramKey) {
      // Case matters here: "a" from KeyA must give 'a', but "p" from KeyP with Alt must give 'P'
      // with grph set.
      EXPECT_EQ(t.key.code, c.code) << c.what;
      EXPECT_EQ(t.key.grph, c.grph) << c.what;
    }
  }
}

TEST(WebKeys, TouchKeysNameTheirKeysAndGrphHoldsForTheNextOne) {
  // Shared by all the taps below, since the GRPH state under test lives between calls.
  webfront::TouchKeys keys;
  pc98::KeyEvent key;
  struct Tap {
    const char* name;
    bool gives;
    // Read only when gives is true, as is grph.
    int code;
    bool grph;
    bool held_after;
  };
  // Inserting or moving a row changes what later rows should expect: the first 7 follows a GRPH
  // tap and carries grph, the second finds it released and does not.
  const Tap taps[] = {
      {"Return", true, pc98::kKeyReturn, false, false},
      {"F5", true, pc98::FunctionKey(5), false, false},
      {"Left", true, pc98::kKeyLeft, false, false},
      {"GRPH", false, 0, false, true},
      {"7", true, '7', true, false},  // GRPH+7, then let go
      {"7", true, '7', false, false},
      {"GRPH", false, 0, false, true},
      {"GRPH", false, 0, false, false},  // a second tap lets go
      {"Esc", true, pc98::kKeyEsc, false, false},
      {"GRPH", false, 0, false, true},
      {"Mystery", false, 0, false, true},  // no such key: GRPH stays held
      {"E", true, 'E', true, false},
  };
  for (const Tap& t : taps) {
    // Cleared before each tap, so a code left by the row before cannot pass for a fresh one, as it
    // could with the two 7s in a row.
    key = {};
    EXPECT_EQ(keys.Tap(t.name, key), t.gives) << t.name;
    if (t.gives) {
      EXPECT_EQ(key.code, t.code) << t.name;
      EXPECT_EQ(key.grph, t.grph) << t.name;
    }
    // Checked even when the tap gave no key, because GRPH itself and an unknown name show their
    // effect only here.
    EXPECT_EQ(keys.GrphHeld(), t.held_after) << t.name;
  }
}

}  // namespace
