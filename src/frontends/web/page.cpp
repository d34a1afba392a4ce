#include "frontends/web/page.h"

#include <emscripten.h>

#include "platform/frame.h"

// Sample positions cross into JavaScript as doubles: exact up to 2^53 samples.

EM_JS(double, tile9_real_millis, (), { return performance.now(); });

EM_JS(int, tile9_local_seconds_of_day, (), {
  var d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
});

EM_JS(void, tile9_show_frame, (const uint8_t* rgba, int width, int height), {
  var canvas = Module.tile9Canvas;
  if (!canvas.tile9Image) {
    canvas.tile9Context = canvas.getContext('2d', {alpha: false});
    canvas.tile9Image = canvas.tile9Context.createImageData(width, height);
  }
  canvas.tile9Image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
  canvas.tile9Context.putImageData(canvas.tile9Image, 0, 0);
  Module.tile9Page.frameShown();
});

// The one sleep that Asyncify unwinds the program's stack for (ASYNCIFY_IMPORTS). The wake-up
// of an input handler is put off until the handler has returned: the program must not resume
// inside another call into the module.
EM_JS(int, tile9_wait_for_input, (double millis), {
  return Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var timer = 0;
    function finish(woken) {
      if (done) return;
      done = true;
      clearTimeout(timer);
      Module.tile9Wake = null;
      wakeUp(woken);
    }
    timer = setTimeout(function() { finish(0); }, millis);
    Module.tile9Wake = function() { Promise.resolve().then(function() { finish(1); }); };
  });
});

EM_JS(void, tile9_wake_program, (), {
  if (Module.tile9Wake) Module.tile9Wake();
});

EM_JS(int, tile9_page_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(int, tile9_page_languages, (char* out, int size), {
  var bytes = new TextEncoder().encode(Module.tile9Page.languages()).subarray(0, size - 1);
  HEAPU8.set(bytes, out);
  HEAPU8[out + bytes.length] = 0;
  return bytes.length;
});

EM_JS(void, tile9_place_picture, (int x, int y, int w, int h, double ratio), {
  Module.tile9Page.placePicture(x, y, w, h, ratio);
});
EM_JS(void, tile9_relayout, (), { Module.tile9Page.layout(); });
EM_JS(void, tile9_toggle_full_screen, (), { Module.tile9Page.toggleFullScreen(); });
EM_JS(void, tile9_toggle_exact_pixels, (), { Module.tile9Page.toggleExactPixels(); });
EM_JS(int, tile9_exact_pixels_chosen, (), { return Module.tile9Page.exactPixels() ? 1 : 0; });
EM_JS(void, tile9_show_grph_held, (int held), { Module.tile9Page.showGrphHeld(!!held); });
EM_JS(void, tile9_program_ended, (), { Module.tile9Page.programEnded(); });

// The audio context is the page's (page.js): sound is allowed from the first key, click or
// touch on; the page opens a context for a sound when none is open and closes it once it has
// been quiet for a while.
EM_JS(int, tile9_open_audio, (), {
  var page = Module.tile9Page;
  return page.openAudio() ? page.audioContexts : 0;
});

EM_JS(int, tile9_audio_rate, (), {
  var audio = Module.tile9Page.audio;
  return audio ? audio.sampleRate : 0;
});

EM_JS(double, tile9_audio_played, (), {
  var audio = Module.tile9Page.audio;
  return audio ? Math.floor(audio.currentTime * audio.sampleRate) : 0;
});

EM_JS(void, tile9_play_samples, (double start, double played, const int16_t* samples, int count), {
  var audio = Module.tile9Page.audio;
  if (!audio || count <= 0) return;
  var buffer = audio.createBuffer(1, count, audio.sampleRate);
  var data = buffer.getChannelData(0);
  var first = samples >> 1;
  for (var i = 0; i < count; i++) data[i] = HEAP16[first + i] / 32768;
  var source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.destination);
  var when = start / audio.sampleRate;
  if (Module.tile9Sounding && Module.tile9Sounding.context === audio) {
    try {
      Module.tile9Sounding.stop(when);
    } catch (e) {
    }
  }
  source.start(when);
  Module.tile9Sounding = source;
  Module.tile9Page.soundPlayed(start, count, audio.sampleRate, played);
});

EM_JS(void, tile9_waiting_for_input, (int waits), { Module.tile9Page.waitForInput(!!waits); });

namespace webfront::page {

double RealMillis() { return tile9_real_millis(); }
int LocalSecondsOfDay() { return tile9_local_seconds_of_day(); }
void ShowFrame(const uint8_t* rgba) {
  tile9_show_frame(rgba, pc98::kFrameWidth, pc98::kFrameHeight);
}
bool WaitForInput(double millis) { return tile9_wait_for_input(millis) != 0; }
void WakeProgram() { tile9_wake_program(); }
bool Hidden() { return tile9_page_hidden() != 0; }
std::string Languages() {
  char list[256];
  const int length = tile9_page_languages(list, sizeof list);
  return std::string(list, length);
}

void PlacePicture(int x, int y, int w, int h, double ratio) {
  tile9_place_picture(x, y, w, h, ratio);
}
void Relayout() { tile9_relayout(); }
void ToggleFullScreen() { tile9_toggle_full_screen(); }
void ToggleExactPixels() { tile9_toggle_exact_pixels(); }
bool ExactPixelsChosen() { return tile9_exact_pixels_chosen() != 0; }
void ShowGrphHeld(bool held) { tile9_show_grph_held(held ? 1 : 0); }
void ProgramEnded() { tile9_program_ended(); }
int OpenAudio() { return tile9_open_audio(); }
int AudioRate() { return tile9_audio_rate(); }
int64_t AudioPlayed() { return static_cast<int64_t>(tile9_audio_played()); }
void PlaySamples(int64_t start, int64_t played, const int16_t* samples, int count) {
  tile9_play_samples(static_cast<double>(start), static_cast<double>(played), samples, count);
}
void WaitingForInput(bool waits) { tile9_waiting_for_input(waits ? 1 : 0); }

}  // namespace webfront::page
