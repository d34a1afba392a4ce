#include "frontends/sdl/screen_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontends/sdl/scale_picture.h"
#include "frontends/sdl/window_icon.h"
#include "frontends/sdl/window_size.h"
#include "platform/frame.h"
#include "platform/palette.h"

namespace window {

namespace {

// Room the window manager's frame and panels take from the usable desktop, roughly.
constexpr int kFrameAllowance = 32;

int DesktopScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return WholeScaleThatFits(usable.w, usable.h - kFrameAllowance);
}

// The file whose presence is the choice of exact pixels; "" without XDG_CONFIG_HOME or HOME.
std::string ExactPixelsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tile9/exact-pixels";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tile9/exact-pixels";
  return "";
}

bool ExactPixelsChosen() {
  const std::string file = ExactPixelsFile();
  struct stat info;
  return !file.empty() && stat(file.c_str(), &info) == 0;
}

// Keeps the choice where it can; where it cannot, it holds until the window closes.
void KeepExactPixels(bool exact) {
  const std::string file = ExactPixelsFile();
  if (file.empty()) return;
  if (!exact) {
    std::remove(file.c_str());
    return;
  }
  const std::string folder = file.substr(0, file.rfind('/'));
  mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  if (std::FILE* out = std::fopen(file.c_str(), "w"); out != nullptr) std::fclose(out);
}

}  // namespace

ScreenWindow::~ScreenWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool ScreenWindow::Open(const char* title, int scale, std::string& error) {
  if (scale <= 0) scale = DesktopScale();
  if (ExactPixelsChosen()) pixels_ = Pixels::kExact;
  // The window's own framebuffer, not one that SDL would build on an OpenGL texture (which
  // loads the GL driver, Mesa's software one without a GPU: 90 MB and 30 threads). An
  // SDL_FRAMEBUFFER_ACCELERATION set in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, kPictureHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kPictureWidth / 2, kPictureHeight / 2);
  SetWindowIcon(window_);
  frame_.assign(pc98::kFramePixels, 0);
  onSurface_ = SDL_GetWindowSurface(window_) != nullptr;
  if (!onSurface_ && !OpenRenderer(error)) return false;
  Redraw();  // black until the program's first picture
  return true;
}

bool ScreenWindow::OpenRenderer(std::string& error) {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kPictureWidth, kPictureHeight);
  if (texture_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void ScreenWindow::Show(const uint8_t* frame) {
  std::memcpy(frame_.data(), frame, frame_.size());
  Paint();
}

void ScreenWindow::Redraw() {
  Measure();
  Paint();
}

void ScreenWindow::Measure() {
  measured_ = ServerWindowSize(window_, serverW_, serverH_);
}

void ScreenWindow::Paint() {
  if (onSurface_) {
    RedrawSurface();
  } else {
    RedrawRenderer();
  }
}

void ScreenWindow::RedrawSurface() {
  // Made anew after a resize; the same surface otherwise.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (surface->format->format != surfaceFormat_) {
    surfaceFormat_ = surface->format->format;
    for (size_t i = 0; i < colours_.size(); ++i) {
      const pc98::Rgb c = pc98::ColourRgb(static_cast<int>(i));
      colours_[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
  }
  const uint32_t bars = SDL_MapRGB(surface->format, 0, 0, 0);
  const Rect picture = Picture();
  if (surface->format->BytesPerPixel == 4) {
    if (SDL_LockSurface(surface) != 0) return;
    ScalePicture(frame_.data(), colours_, bars, picture, static_cast<uint8_t*>(surface->pixels),
                 surface->w, surface->h, surface->pitch);
    SDL_UnlockSurface(surface);
  } else {
    // A display of fewer colour bits: scale into 32 bits, then let SDL convert.
    SDL_Surface* wide =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (wide == nullptr) return;
    std::array<uint32_t, 16> argb;
    for (size_t i = 0; i < argb.size(); ++i) {
      const pc98::Rgb c = pc98::ColourRgb(static_cast<int>(i));
      argb[i] = SDL_MapRGB(wide->format, c.r, c.g, c.b);
    }
    ScalePicture(frame_.data(), argb, SDL_MapRGB(wide->format, 0, 0, 0), picture,
                 static_cast<uint8_t*>(wide->pixels), wide->w, wide->h, wide->pitch);
    SDL_BlitSurface(wide, nullptr, surface, nullptr);
    SDL_FreeSurface(wide);
  }
  SDL_UpdateWindowSurface(window_);
}

void ScreenWindow::RedrawRenderer() {
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    std::array<uint32_t, 16> argb;
    for (size_t i = 0; i < argb.size(); ++i) {
      const pc98::Rgb c = pc98::ColourRgb(static_cast<int>(i));
      argb[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    ScalePicture(frame_.data(), argb, 0xFF000000u, {0, 0, kPictureWidth, kPictureHeight},
                 static_cast<uint8_t*>(pixels), kPictureWidth, kPictureHeight, pitch);
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Rect r = Picture();
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void ScreenWindow::SetTitle(const char* title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

void ScreenWindow::ToggleFullScreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

void ScreenWindow::ToggleAspect() {
  aspect_ = aspect_ == Aspect::kSquare ? Aspect::kFourThree : Aspect::kSquare;
  Redraw();
}

void ScreenWindow::ToggleExactPixels() {
  pixels_ = pixels_ == Pixels::kExact ? Pixels::kFill : Pixels::kExact;
  KeepExactPixels(pixels_ == Pixels::kExact);
  Redraw();
}

void ScreenWindow::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (!onSurface_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return;
  }
  // The surface is laid out in its own pixels, which may be the window's coordinates. It
  // follows SDL's figure of the window's size, which may be larger than the window really is
  // (a full-screen request that no window manager carried out): the rest is never seen.
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_); surface != nullptr) {
    w = surface->w;
    h = surface->h;
  }
  if (measured_) {
    w = std::min(w, serverW_);
    h = std::min(h, serverH_);
  }
}

Rect ScreenWindow::Picture() const {
  int w = 0, h = 0;
  OutputSize(w, h);
  return PictureRect(w, h, aspect_, pixels_);
}

bool ScreenWindow::CellAt(int x, int y, Cell& cell) const {
  // Mouse positions are in window coordinates; the picture is laid out in output pixels,
  // which differ on a high-density display.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (measured_) {  // the server's size, in the window's coordinates, where SDL's is wrong
    ww = serverW_;
    wh = serverH_;
  }
  OutputSize(ow, oh);
  if (ww <= 0 || wh <= 0) return false;
  return frontends::CellAt(Picture(), (x + 0.5) * ow / ww, (y + 0.5) * oh / wh, cell);
}

int64_t ScreenWindow::RefreshNanos() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return 1'000'000'000 / mode.refresh_rate;
  }
  return 1'000'000'000 / 60;
}

}  // namespace window
