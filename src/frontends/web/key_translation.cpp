#include "frontends/web/key_translation.h"

#include <string>

#include "frontends/typed_character.h"
#include "platform/text.h"

namespace webfront {

namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

// The keys the program uses that type no character, by their DOM names.
constexpr NamedKey kSpecialKeys[] = {
    {"Escape", pc98::kKeyEsc},       {"Esc", pc98::kKeyEsc},
    {"Enter", pc98::kKeyReturn},     {"Backspace", pc98::kKeyBackSpace},
    {"Tab", pc98::kKeyTab},          {"ArrowUp", pc98::kKeyUp},
    {"ArrowDown", pc98::kKeyDown},   {"ArrowLeft", pc98::kKeyLeft},
    {"ArrowRight", pc98::kKeyRight}, {"Up", pc98::kKeyUp},
    {"Down", pc98::kKeyDown},        {"Left", pc98::kKeyLeft},
    {"Right", pc98::kKeyRight},
};

int SpecialKey(std::string_view key) {
  for (const NamedKey& k : kSpecialKeys) {
    if (key == k.name) return k.code;
  }
  for (int n = 1; n <= 10; ++n) {
    if (key == "F" + std::to_string(n)) return pc98::FunctionKey(n);
  }
  return pc98::kKeyNone;
}

// The character at a key's place: "KeyA" is 'a', "Digit2" and "Numpad2" are '2'.
int PlaceCharacter(std::string_view code) {
  auto suffix = [&](std::string_view prefix) -> int {
    if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return 0;
    return code.back();
  };
  if (int c = suffix("Key"); c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (int c = suffix("Digit"); c >= '0' && c <= '9') return c;
  if (int c = suffix("Numpad"); c >= '0' && c <= '9') return c;
  return pc98::kKeyNone;
}

bool IsKeypadDigit(std::string_view code) {
  return code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9';
}

// The one character `key` types, or U+0000 when it names a key rather than a character.
char32_t SingleCharacter(std::string_view key) {
  const std::u32string chars = pc98::DecodeUtf8(key);
  return chars.size() == 1 ? chars[0] : U'\0';
}

Translated ProgramKey(int code, bool grph) { return {Translated::kProgramKey, {code, grph}, true}; }

}  // namespace

Translated TranslateKey(const KeyPress& press) {
  if (press.ctrl || press.meta) return {};
  // Alt is GRPH: taken down and up, so that letting it go does not open the browser's menu.
  if (press.key == "Alt") return {Translated::kNone, {}, true};
  if (press.key == "F11" || press.key == "F12") {
    if (press.repeat) return {Translated::kNone, {}, true};
    if (press.key == "F11") return {Translated::kFullScreen, {}, true};
    return {press.shift ? Translated::kExactPixels : Translated::kAspect, {}, true};
  }
  if (int code = SpecialKey(press.key); code != pc98::kKeyNone) {
    // A held f-key counts once: each of f·1 to f·10 is a setting or a command, not typing.
    if (press.repeat && pc98::IsFunctionKey(code)) return {Translated::kNone, {}, true};
    return ProgramKey(code, false);
  }
  if (IsKeypadDigit(press.code)) return ProgramKey(PlaceCharacter(press.code), press.alt);
  if (press.alt) {
    int ch = PlaceCharacter(press.code);
    if (ch == pc98::kKeyNone) ch = SingleCharacter(press.key);
    ch = frontends::GrphCharacter(static_cast<char32_t>(ch));
    if (ch == pc98::kKeyNone) return {};
    return ProgramKey(ch, true);
  }
  const int ch = frontends::TypedCharacter(SingleCharacter(press.key));
  if (ch != pc98::kKeyNone) return ProgramKey(ch, false);
  return {};
}

bool TouchKeys::Tap(std::string_view name, pc98::KeyEvent& key) {
  if (name == "GRPH") {
    grph_ = !grph_;
    return false;
  }
  const int code = pc98::KeyCode(name);
  if (code < 0) return false;
  key = {code, grph_};
  grph_ = false;
  return true;
}

}  // namespace webfront
