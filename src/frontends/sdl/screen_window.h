// The window that shows the machine's 640x400 picture: sharp pixels, letterboxed, full screen
// and 4:3 on request.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "frontends/layout.h"

namespace window {

using frontends::Aspect;
using frontends::Cell;
using frontends::kPictureHeight;
using frontends::kPictureWidth;
using frontends::PictureRect;
using frontends::Rect;
using frontends::WholeScaleThatFits;

class ScreenWindow {
 public:
  ScreenWindow() = default;
  ~ScreenWindow();
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Opens the window at `scale` (0: the largest whole-number scale that fits the desktop).
  // SDL video must be initialised. False with `error` set when no window can be made.
  bool Open(const char* title, int scale, std::string& error);

  // Takes a new picture (a frame of colour numbers, platform/frame.h) and shows it.
  void Show(const uint8_t* frame);
  // Draws the last picture again (after the window was uncovered or resized).
  void Redraw();

  void ToggleFullScreen();
  void ToggleAspect();

  // The text cell under a point in window coordinates (as SDL mouse events give them).
  bool CellAt(int x, int y, Cell& cell) const;

  // The display's refresh period, for presenting at most once per refresh.
  int64_t RefreshNanos() const;

 private:
  Rect Picture() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Aspect aspect_ = Aspect::kSquare;
};

}  // namespace window
