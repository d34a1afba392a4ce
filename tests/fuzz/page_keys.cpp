// The page's key translation: any key and code names, with any modifiers, give no key or a key
// the program knows; so does any tap on the row of touch keys.
#include <string>

#include "frontends/web/key_translation.h"
#include "fuzz_target.h"

using tile9fuzz::Require;

TILE9_FUZZ_TARGET(page_keys) {
  tile9fuzz::Input in(data, size);
  webfront::TouchKeys touch;
  while (!in.Empty()) {
    const uint8_t flags = in.Byte();
    const std::string key(in.Bytes(in.Below(12)));
    const std::string code(in.Bytes(in.Below(12)));
    webfront::KeyPress press{key, code, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
                             (flags & 8) != 0};
    const webfront::Translated t = webfront::TranslateKey(press);
    if (t.action == webfront::Translated::kProgramKey) {
      Require(*pc98::KeyName(t.key.code) != '\0', "a key the program does not know");
      Require(t.taken, "a program key the browser acts on as well");
    }
    Require(!(press.ctrl || press.meta) || t.action == webfront::Translated::kNone,
            "a key with Ctrl or Meta taken from the browser");
    pc98::KeyEvent tapped;
    if (touch.Tap(key, tapped)) {
      Require(*pc98::KeyName(tapped.code) != '\0', "a touch key the program does not know");
    }
  }
  return 0;
}
