// The window that shows the machine's 640x400 picture: sharp pixels, letterboxed, full screen
// and 4:3 on request.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/layout.h"

namespace window {

using frontends::Aspect;
using frontends::Cell;
using frontends::kPictureHeight;
using frontends::kPictureWidth;
using frontends::PictureRect;
using frontends::Pixels;
using frontends::Rect;
using frontends::WholeScaleThatFits;

// Two ways to show the picture. Where the video driver has a framebuffer of its own (X11,
// Windows, macOS) the picture is scaled on the CPU straight into the window's surface: no
// OpenGL driver is loaded, no GPU is needed, a change costs one scaled copy. Elsewhere
// (Wayland, KMS) an SDL renderer scales a streaming texture.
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
  // Draws the last picture again (after the window was uncovered or resized), laid out for the
  // size the window has now.
  void Redraw();

  // Changes the window's title (the picture stays as it is).
  void SetTitle(const char* title);

  void ToggleFullScreen();
  void ToggleAspect();
  // Exact pixels (whole-number scales only) or the largest picture where a whole scale would
  // fill less than half the window (full screen on a 1366x768 laptop). The choice is kept in
  // $XDG_CONFIG_HOME/tile9/exact-pixels (~/.config), there or not, for the next start.
  void ToggleExactPixels();

  // The text cell under a point in window coordinates (as SDL mouse events give them).
  bool CellAt(int x, int y, Cell& cell) const;

  // The display's refresh period, for presenting at most once per refresh.
  int64_t RefreshNanos() const;

 private:
  bool OpenRenderer(std::string& error);
  // Asks the display server for the window's real size.
  void Measure();
  void Paint();
  void RedrawSurface();
  void RedrawRenderer();
  // The size of what the picture is laid out in, in output pixels: the window's surface or
  // renderer output, but no larger than the window really is.
  void OutputSize(int& w, int& h) const;
  Rect Picture() const;

  SDL_Window* window_ = nullptr;
  bool onSurface_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint8_t> frame_;  // the last picture, black until the first
  uint32_t surfaceFormat_ = 0;  // the pixel format `colours_` were mapped for
  std::array<uint32_t, 16> colours_{};
  Aspect aspect_ = Aspect::kSquare;
  Pixels pixels_ = Pixels::kFill;
  bool measured_ = false;  // the server's size of the window is known: serverW_ x serverH_
  int serverW_ = 0, serverH_ = 0;
};

}  // namespace window
