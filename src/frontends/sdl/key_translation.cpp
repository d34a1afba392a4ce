#include "frontends/sdl/key_translation.h"

#include <string_view>

#include "frontends/typed_character.h"
#include "platform/text.h"

namespace window {

namespace {

// The program key of a non-printable key, kKeyNone when it is not one.
int SpecialKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return pc98::kKeyEsc;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return pc98::kKeyReturn;
    case SDLK_BACKSPACE: return pc98::kKeyBackSpace;
    case SDLK_TAB: return pc98::kKeyTab;
    case SDLK_UP: return pc98::kKeyUp;
    case SDLK_DOWN: return pc98::kKeyDown;
    case SDLK_LEFT: return pc98::kKeyLeft;
    case SDLK_RIGHT: return pc98::kKeyRight;
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return pc98::FunctionKey(sym - SDLK_F1 + 1);
  return pc98::kKeyNone;
}

// The digit of a keypad digit key, kKeyNone otherwise. SDL numbers them 1-9 then 0.
int KeypadDigit(SDL_Keycode sym) {
  if (sym == SDLK_KP_0) return '0';
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
  return pc98::kKeyNone;
}

}  // namespace

void KeyTranslation::Translate(const SDL_Event& event, std::vector<pc98::KeyEvent>& out) {
  if (event.type == SDL_KEYDOWN) {
    const SDL_Keysym& key = event.key.keysym;
    const bool grph = (key.mod & KMOD_ALT) != 0;
    swallowText_ = false;
    if (int code = SpecialKey(key.sym); code != pc98::kKeyNone) {
      // A held f-key counts once: each of f·1 to f·10 is a setting or a command, not typing.
      if (event.key.repeat != 0 && pc98::IsFunctionKey(code)) return;
      out.push_back({code, false});  // GRPH goes with characters only
    } else if (int digit = KeypadDigit(key.sym); digit != pc98::kKeyNone) {
      out.push_back({digit, grph});
      swallowText_ = true;
    } else if (grph) {
      const int ch = frontends::GrphCharacter(static_cast<char32_t>(key.sym));
      if (ch != pc98::kKeyNone) out.push_back({ch, true});
      swallowText_ = true;
    }
  } else if (event.type == SDL_TEXTINPUT) {
    if (swallowText_) {
      swallowText_ = false;
      return;
    }
    for (char32_t ch : pc98::DecodeUtf8(std::string_view(event.text.text))) {
      const int code = frontends::TypedCharacter(ch);
      if (code != pc98::kKeyNone) out.push_back({code, false});
    }
  }
}

}  // namespace window
