// The window's key translation: any sequence of SDL key and text events gives keys the program
// knows, at most one for a key press.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontends/sdl/key_translation.h"
#include "fuzz_target.h"

using tile9fuzz::Require;

namespace {

// Key symbols worth trying, besides raw numbers.
constexpr SDL_Keycode kSymbols[] = {
    SDLK_ESCAPE, SDLK_RETURN, SDLK_RETURN2, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_TAB,   SDLK_UP,
    SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,   SDLK_F1,       SDLK_F10,       SDLK_F11,   SDLK_F12,
    SDLK_KP_0,   SDLK_KP_1,   SDLK_KP_9,    SDLK_a,        SDLK_z,         SDLK_SPACE, SDLK_1,
    SDLK_DELETE, SDLK_LALT,   SDLK_LSHIFT,  SDLK_PERIOD,   SDLK_KP_PERIOD,
};

}  // namespace

TILE9_FUZZ_TARGET(window_keys) {
  tile9fuzz::Input in(data, size);
  // One translation serves the whole input, so whatever it keeps from one event meets the next
  // ones.
  window::KeyTranslation translation;
  std::vector<pc98::KeyEvent> keys;
  while (!in.Empty()) {
    SDL_Event event{};
    const uint8_t kind = in.Byte();
    // The remainder picks the event: 0 key down, 1 key up, 2 text, 3 a mouse move, which stands
    // for events that are not about keys.
    if (kind % 4 == 0 || kind % 4 == 1) {
      event.type = kind % 4 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
      const uint8_t pick = in.Byte();
      // Half of the picks take one of the 26 listed symbols, so 27 gives entry 1, SDLK_RETURN; the
      // others build a raw 32-bit number.
      event.key.keysym.sym = pick < 128 ? kSymbols[pick % std::size(kSymbols)]
                                        : static_cast<SDL_Keycode>(in.Byte() | in.Byte() << 8 |
                                                                   in.Byte() << 16 | in.Byte() << 24);
      event.key.keysym.mod = static_cast<uint16_t>(in.Byte() | in.Byte() << 8);
      event.key.repeat = in.Byte() & 1;
    } else if (kind % 4 == 2) {
      event.type = SDL_TEXTINPUT;
      const std::string_view text = in.Bytes(in.Below(sizeof event.text.text));
      // The event starts zeroed, so the bytes after the copied text stay zero and end the string.
      std::memcpy(event.text.text, text.data(), text.size());
    } else {
      event.type = SDL_MOUSEMOTION;
    }
    keys.clear();
    translation.Translate(event, keys);
    // A text event is left out because its text can hold several characters.
    if (event.type != SDL_TEXTINPUT) Require(keys.size() <= 1, "two keys for one key press");
    for (const pc98::KeyEvent& key : keys) {
      Require(*pc98::KeyName(key.code) != '\0', "a key the program does not know");
      // GRPH goes only with codes 33 to 126, so a space is refused too.
      Require(!key.grph || (key.code > ' ' && key.code < 0x7f), "GRPH with a key of no character");
    }
  }
  return 0;
}
