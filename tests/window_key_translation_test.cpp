// The window's SDL key events as the program's keys: a held key repeats, except an f-key.
#include <gtest/gtest.h>

#include <vector>

#include "frontends/sdl/key_translation.h"

namespace {

SDL_Event KeyDown(SDL_Keycode sym, bool held) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.repeat = held ? 1 : 0;
  return event;
}

TEST(WindowKeys, AHeldKeyRepeatsButAHeldFKeyCountsOnce) {
  struct Case {
    const char* what;
    SDL_Keycode sym;
    int code;  // the program key of the first press and of each repeat, or kKeyNone
    int repeatCode;
  };
  const Case cases[] = {
      {"f·1", SDLK_F1, pc98::FunctionKey(1), pc98::kKeyNone},
      {"f·6", SDLK_F6, pc98::FunctionKey(6), pc98::kKeyNone},
      {"f·10", SDLK_F10, pc98::kKeyF10, pc98::kKeyNone},
      {"cursor right", SDLK_RIGHT, pc98::kKeyRight, pc98::kKeyRight},
      {"keypad 4", SDLK_KP_4, '4', '4'},
      {"BackSpace", SDLK_BACKSPACE, pc98::kKeyBackSpace, pc98::kKeyBackSpace},
  };
  for (const Case& c : cases) {
    window::KeyTranslation keys;
    std::vector<pc98::KeyEvent> out;
    keys.Translate(KeyDown(c.sym, false), out);
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].code, c.code) << c.what;
    out.clear();
    keys.Translate(KeyDown(c.sym, true), out);
    if (c.repeatCode == pc98::kKeyNone) {
      EXPECT_TRUE(out.empty()) << c.what << " held";
    } else {
      ASSERT_EQ(out.size(), 1u) << c.what << " held";
      EXPECT_EQ(out[0].code, c.repeatCode) << c.what << " held";
    }
  }
}

}  // namespace
