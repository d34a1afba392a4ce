// Starts a window program and reports how long it took from the start to its first picture:
// the first moment a pixel of its first mapped top-level window is no longer black. Then it
// leaves the program running and prints its process id, for further looks from outside.
// usage: first_picture X Y PROGRAM [ARG ...]   (X Y: the window pixel to watch)
// Output: one line "PID MILLISECONDS"; exit code 1 when no picture came within 30 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

double MillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// A window that went away between two looks is no error worth stopping for.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_picture X Y PROGRAM [ARG ...]\n");
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_picture: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The program's output does not go where the measurement is printed.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[3], argv + 3);
    std::perror("first_picture: exec");
    _exit(127);
  }
  // The program's window is the top-level window mapped last (nothing else runs on the display;
  // a program may map a window, destroy it and map another one).
  Window window = 0;
  for (;;) {
    if (MillisSince(start) > 30000) return 1;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root) window = event.xmap.window;
      if (event.type == UnmapNotify && event.xunmap.window == window) window = 0;
      if (event.type == DestroyNotify && event.xdestroywindow.window == window) window = 0;
    }
    if (window != 0) {
      XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image != nullptr) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        if ((pixel & 0xFFFFFF) != 0) break;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::printf("%d %.1f\n", static_cast<int>(pid), MillisSince(start));
  XCloseDisplay(display);
  return 0;
}
