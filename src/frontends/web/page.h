// What the browser front end asks of its page, through EM_JS: the clock, the canvas, sleeping
// with the browser in charge, full screen, Web Audio, and the page's own controls (page.js
// gives those as Module.tile9Page).
#pragma once

#include <cstdint>
#include <string>

namespace webfront::page {

// Real time in milliseconds since the page started loading.
double RealMillis();
// The local time of day in seconds.
int LocalSecondsOfDay();

// Puts a 640x400 picture of RGBA pixels on the canvas.
void ShowFrame(const uint8_t* rgba);

// Hands the page to the browser for up to `millis` (0: just long enough for it to draw and
// take events), the program's stack kept by Asyncify. True when an input handler woke it
// early (WakeProgram).
bool WaitForInput(double millis);
// From an input handler: ends the program's wait as soon as the handler has returned.
void WakeProgram();
// Whether the page is hidden; its being hidden or shown again ends the program's wait.
bool Hidden();

// The language the page asks for ("ja", "en"), as a LANGUAGE list: the one chosen with the
// page's language button on this device, or the browser's.
std::string Languages();

// Puts the canvas at (x, y) device pixels from the stage's top left corner, w x h device
// pixels large, `ratio` device pixels per CSS pixel; the page lands it on whole device pixels.
void PlacePicture(int x, int y, int w, int h, double ratio);

// The page lays itself out anew (a new size, the 4:3 picture): it calls tile9_fit.
void Relayout();

void ToggleFullScreen();
// Exact pixels or the largest picture: the page's button does the same, and the page
// remembers the choice (it calls tile9_set_exact_pixels).
void ToggleExactPixels();
// The page's remembered choice of exact pixels.
bool ExactPixelsChosen();
// Shows whether the touch keys' GRPH is held for the next key.
void ShowGrphHeld(bool held);
// The program has ended: the page says so and offers to start again.
void ProgramEnded();

// Web Audio, through the page's audio context, which may sound from the first key, click or
// touch on; the page closes it after a quiet while, only while the program waits for input
// (WaitingForInput). Opens one when none is open and returns
// its number (a new number: its play position starts again at 0), 0 while the page may not
// sound.
int OpenAudio();
// The open context's samples per second.
int AudioRate();
// The audio context's play position, in samples.
int64_t AudioPlayed();
// Plays `count` samples at play position `start`, cutting off the sound before it there;
// `played`: the play position it was placed against (AudioPlayed), for the page's record.
void PlaySamples(int64_t start, int64_t played, const int16_t* samples, int count);
// The program waits for input (true: no sound comes before a key, click or touch) or goes on.
void WaitingForInput(bool waits);

}  // namespace webfront::page
