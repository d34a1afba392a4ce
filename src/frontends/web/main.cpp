// tile9 in a web page: the program compiled to WebAssembly, on the page's canvas (web/).
// The page's keyboard, mouse and touches come in through Emscripten's html5 callbacks, the
// touch keys through tile9_touch_key; the program keeps its blocking style, its waits handed
// to the browser by Asyncify (WebHost).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frontends/layout.h"
#include "frontends/web/key_translation.h"
#include "frontends/web/page.h"
#include "frontends/web/practice_page.h"
#include "frontends/web/web_host.h"
#include "i18n/translate.h"
#include "kit/record.h"
#include "platform/machine.h"
#include "platform/state.h"
#include "shell/program.h"

namespace {

constexpr char kStage[] = "#stage";    // the room the picture may take
constexpr char kCanvas[] = "#screen";  // the picture, 640x400 canvas pixels

webfront::WebHost g_host;
pc98::Machine g_machine(&g_host);
webfront::TouchKeys g_touchKeys;
frontends::Aspect g_aspect = frontends::Aspect::kSquare;
frontends::Pixels g_pixels = frontends::Pixels::kFill;  // the page's remembered choice
frontends::Rect g_picture;  // the canvas on the screen, in device pixels
double g_pixelRatio = 1;    // device pixels per CSS pixel
bool g_ended = false;       // the program has ended: the keys are the page's again

// Sizes the canvas to the largest sharp picture that fits the stage: whole-number scales of
// device pixels, as the window does, centred, black around it. A whole-number scale under one
// CSS pixel a pixel (a phone), or one filling less than half the stage (1x on a small laptop),
// gives way to the largest picture that fits, nearest-neighbour, unless exact pixels are
// chosen.
void Fit() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kStage, &w, &h);
  g_pixelRatio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  g_picture = frontends::PictureRect(static_cast<int>(std::floor(w * g_pixelRatio + 0.01)),
                                     static_cast<int>(std::floor(h * g_pixelRatio + 0.01)),
                                     g_aspect, g_pixels, g_pixelRatio);
  webfront::page::PlacePicture(g_picture.x, g_picture.y, g_picture.w, g_picture.h, g_pixelRatio);
}

void ToggleAspect() {
  g_aspect = g_aspect == frontends::Aspect::kSquare ? frontends::Aspect::kFourThree
                                                    : frontends::Aspect::kSquare;
  webfront::page::Relayout();
}

// A press at (x, y) CSS pixels from the canvas's top left corner, on the cell under it.
void ClickAt(long x, long y) {
  frontends::Cell cell;
  const frontends::Rect shown{0, 0, g_picture.w, g_picture.h};
  if (frontends::CellAt(shown, (x + 0.5) * g_pixelRatio, (y + 0.5) * g_pixelRatio, cell)) {
    g_host.QueueClick(cell.row, cell.col);
  }
}

webfront::KeyPress PressOf(const EmscriptenKeyboardEvent& e) {
  return {e.key,         e.code,         e.altKey != 0,  e.ctrlKey != 0,
          e.metaKey != 0, e.repeat != 0, e.shiftKey != 0};
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  if (g_ended) return false;
  const webfront::Translated t = webfront::TranslateKey(PressOf(*event));
  switch (t.action) {
    case webfront::Translated::kProgramKey: g_host.QueueKey(t.key); break;
    case webfront::Translated::kFullScreen: webfront::page::ToggleFullScreen(); break;
    case webfront::Translated::kAspect: ToggleAspect(); break;
    case webfront::Translated::kExactPixels: webfront::page::ToggleExactPixels(); break;
    case webfront::Translated::kNone: break;
  }
  return t.taken;
}

// Letting go of a key the page took is the page's too (Alt or F10 would open the menu bar).
EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
  if (g_ended) return false;
  webfront::KeyPress press = PressOf(*event);
  press.repeat = false;
  return webfront::TranslateKey(press).taken;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* event, void*) {
  if (event->button != 0) return false;
  ClickAt(event->targetX, event->targetY);
  return true;
}

// Each finger put on the picture is a click; the browser neither scrolls nor zooms for it.
EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* event, void*) {
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (touch.isChanged) ClickAt(touch.targetX, touch.targetY);
  }
  return true;
}

// Hidden or shown again: the program's clock stops or goes on (WebHost::Unseen), at once.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent*, void*) {
  webfront::page::WakeProgram();
  return false;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  webfront::page::Relayout();
  return false;
}

}  // namespace

// Called by the page (web/page.js).
extern "C" {

// A tap on a touch key, named as in the harness's scripts ("Return", "F5", "7", "GRPH").
EMSCRIPTEN_KEEPALIVE void tile9_touch_key(const char* name) {
  pc98::KeyEvent key;
  if (g_touchKeys.Tap(name, key)) g_host.QueueKey(key);
  webfront::page::ShowGrphHeld(g_touchKeys.GrphHeld());
}

EMSCRIPTEN_KEEPALIVE void tile9_toggle_aspect() { ToggleAspect(); }

// Exact pixels (whole-number scales only) or not, as the page remembers the choice.
EMSCRIPTEN_KEEPALIVE void tile9_set_exact_pixels(int exact) {
  g_pixels = exact != 0 ? frontends::Pixels::kExact : frontends::Pixels::kFill;
  webfront::page::Relayout();
}

// The program's language: "" for Japanese, or a catalogue's name ("en").
EMSCRIPTEN_KEEPALIVE const char* tile9_language() { return i18n::CurrentLanguage().data(); }

// The page's layout changed the stage (the touch keys or the control bar came or went).
EMSCRIPTEN_KEEPALIVE void tile9_fit() { Fit(); }

// For the page's tests: the machine's state as the harness reports it, the host's record of
// input and pictures, and the event log (WebHost).
EMSCRIPTEN_KEEPALIVE const char* tile9_state() {
  static std::string json;
  pc98::StateWriter out;
  g_machine.WriteState(out);
  json = out.Json();
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tile9_record() {
  static std::string json;
  json = g_host.RecordJson(g_machine);
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tile9_log() {
  static std::string json;
  json = g_host.LogJson();
  return json.c_str();
}

}  // extern "C"

int main() {
  // The page's languages stand where gettext reads LANGUAGE.
  const std::string languages = webfront::page::Languages();
  i18n::UseLanguages(i18n::ChooseLanguages([&](const char* variable) -> const char* {
    const std::string_view name = variable;
    return name == "LANGUAGE" || name == "LANG" ? languages.c_str() : nullptr;
  }));
  g_machine.SetClockStart(webfront::page::LocalSecondsOfDay());
  g_machine.SetLogger([](int64_t nanos, const std::string& line) { g_host.Log(nanos, line); });
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyUp);
  emscripten_set_mousedown_callback(kCanvas, nullptr, true, OnMouseDown);
  emscripten_set_touchstart_callback(kCanvas, nullptr, true, OnTouchStart);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, OnResize);
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibilityChange);
  if (webfront::page::ExactPixelsChosen()) g_pixels = frontends::Pixels::kExact;
  Fit();
  g_machine.SetNextSync(0);
  pc98::MachineScope scope(g_machine);
  const tile9::RecordSinkScope recording(webfront::practice_page::Sink());
  try {
    tile9::RunProgram();
  } catch (const pc98::ProgramEnd&) {
  }
  g_ended = true;
  webfront::page::ProgramEnded();
  return 0;
}
