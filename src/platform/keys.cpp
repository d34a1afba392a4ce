/*
 * Maps key codes to names and back by searching one table, then letting a printable ASCII
 * character stand for itself, so each non-empty name from KeyName turns back into the same code in
 * KeyCode.
 */
#include "platform/keys.h"

namespace pc98 {

namespace {

struct NamedKey {
  const char* name;
  int code;
};

// The keys without a character of their own; a printable key is named by its character.
constexpr NamedKey kNamedKeys[] = {
    {"Return", kKeyReturn}, {"Esc", kKeyEsc},   {"Space", kKeySpace}, {"Tab", kKeyTab},
    {"BackSpace", kKeyBackSpace},
    {"Up", kKeyUp},         {"Down", kKeyDown}, {"Left", kKeyLeft},   {"Right", kKeyRight},
    {"F1", FunctionKey(1)}, {"F2", FunctionKey(2)}, {"F3", FunctionKey(3)},
    {"F4", FunctionKey(4)}, {"F5", FunctionKey(5)}, {"F6", FunctionKey(6)},
    {"F7", FunctionKey(7)}, {"F8", FunctionKey(8)}, {"F9", FunctionKey(9)},
    {"F10", FunctionKey(10)},
};

// 33 to 126: space is left out because the table names it "Space".
bool Printable(int code) { return code > 32 && code < 127; }

}  // namespace

// Each printable code has its own static slot, so a returned pointer stays valid after later
// calls; the untouched second byte is the terminating zero.
const char* KeyName(int code) {
  static char printable[128][2];
  for (const NamedKey& k : kNamedKeys) {
    if (k.code == code) return k.name;
  }
  if (!Printable(code)) return "";
  printable[code][0] = static_cast<char>(code);
  return printable[code];
}

int KeyCode(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.code;
  }
  if (name.size() == 1 && Printable(name[0])) return name[0];
  return -1;
}

}  // namespace pc98
