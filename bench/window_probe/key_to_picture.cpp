// Times a window's answer to keys: for each of COUNT presses of KEY (an X keysym name), once
// the window's picture has stood still for STILL milliseconds, the press is sent (XTest, as a
// keyboard would) and the time taken until the window's picture first differs from the one
// before the key, and until it stands still again, is printed. The window is watched by the
// X server's damage reports, each one checked against the picture before the key, so that a
// redraw of the same picture is not taken for the answer.
// usage: key_to_picture WINDOW KEY COUNT STILL   (WINDOW: its id, as xdotool gives it)
// Output: a line "PICTURE_MS STILL_AGAIN_MS" for each key; exit code 1 when a key's picture
// did not come within 10 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Watch {
  Display* display;
  Window window;
  int damageEvent;
  int width, height;

  // The window's picture now.
  std::vector<char> Picture() const {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    std::vector<char> bytes;
    if (image == nullptr) return bytes;
    bytes.assign(image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
    return bytes;
  }

  // Waits up to `millis` for a damage report: true with its time when one came.
  bool Damaged(double millis, Clock::time_point& when) const {
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(int64_t(millis * 1000));
    for (;;) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent + XDamageNotify) {
          when = Clock::now();
          return true;
        }
      }
      const double left = MillisBetween(Clock::now(), until);
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, left < 1 ? 1 : static_cast<int>(left));
    }
  }

  // Waits until no damage came for `still` ms: the time of the last one, or `since`.
  Clock::time_point StandStill(double still, Clock::time_point since) const {
    Clock::time_point last = since, when;
    while (Damaged(still, when)) last = when;
    return last;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: key_to_picture WINDOW KEY COUNT STILL\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "key_to_picture: cannot open the display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "key_to_picture: the X server has no DAMAGE extension\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
  const int count = std::atoi(argv[3]);
  const double still = std::atof(argv[4]);
  XWindowAttributes attributes;
  if (key == 0 || !XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "key_to_picture: no window %s or no key %s\n", argv[1], argv[2]);
    return 2;
  }
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  const Watch watch{display, window, damageEvent, attributes.width, attributes.height};

  for (int n = 0; n < count; ++n) {
    watch.StandStill(still, Clock::now());
    const std::vector<char> before = watch.Picture();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    const Clock::time_point pressed = Clock::now();
    XFlush(display);
    Clock::time_point picture;
    for (;;) {
      if (!watch.Damaged(10000 - MillisBetween(pressed, Clock::now()), picture)) {
        std::fprintf(stderr, "key_to_picture: no picture within 10 s of key %d\n", n + 1);
        return 1;
      }
      if (watch.Picture() != before) break;
    }
    const Clock::time_point settled = watch.StandStill(still, picture);
    std::printf("%.2f %.1f\n", MillisBetween(pressed, picture), MillisBetween(pressed, settled));
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
