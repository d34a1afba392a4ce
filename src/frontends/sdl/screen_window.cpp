#include "frontends/sdl/screen_window.h"

#include <array>

#include "frontends/sdl/window_icon.h"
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

}  // namespace

ScreenWindow::~ScreenWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool ScreenWindow::Open(const char* title, int scale, std::string& error) {
  if (scale <= 0) scale = DesktopScale();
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
  // Black until the program's first picture.
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < kPictureHeight; ++y) {
      SDL_memset(static_cast<uint8_t*>(pixels) + y * pitch, 0, kPictureWidth * 4);
    }
    SDL_UnlockTexture(texture_);
  }
  Redraw();
  return true;
}

void ScreenWindow::Show(const uint8_t* frame) {
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  static const auto kArgb = [] {
    std::array<uint32_t, 16> argb{};
    for (size_t i = 0; i < argb.size(); ++i) {
      const pc98::Rgb c = pc98::ColourRgb(static_cast<int>(i));
      argb[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    return argb;
  }();
  for (int y = 0; y < kPictureHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* src = frame + y * kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) row[x] = kArgb[src[x] & 15];
  }
  SDL_UnlockTexture(texture_);
  Redraw();
}

void ScreenWindow::Redraw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Rect r = Picture();
  SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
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

Rect ScreenWindow::Picture() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return PictureRect(w, h, aspect_);
}

bool ScreenWindow::CellAt(int x, int y, Cell& cell) const {
  // Mouse positions are in window coordinates; the picture is laid out in output pixels,
  // which differ on a high-density display.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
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
