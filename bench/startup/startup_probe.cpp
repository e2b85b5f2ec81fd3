// Measures one start of a window program from outside: time from exec to the window being mapped
// and to its first paint, and the program's peak resident memory.
//
// Usage: startup_probe CLIENT_X CLIENT_Y PROGRAM [ARG...]
// Needs an X server with a white root and no window manager (measure.sh starts one), so that the
// window's client area sits at CLIENT_X,CLIENT_Y. "Painted" is the first moment the pixel at
// client (326,6) is black (river-crossing's listing frame; the bare window draws the same pixel)
// and the pixel at client (10,300) is the window's own background, neither white nor black.
// The probe then waits 300 ms, closes the window as a window manager would (WM_DELETE_WINDOW) and
// reads the peak resident set size from the kernel's account of the child (wait4).
// Prints: mapped_ms=... painted_ms=... maxrss_kib=... status=...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

unsigned long PixelAt(Display* dpy, Window root, int x, int y) {
  XImage* img = XGetImage(dpy, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (img == nullptr) return ~0UL;
  const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFFUL;
  XDestroyImage(img);
  return p;
}

void SleepMs(double ms) {
  const timespec t{0, static_cast<long>(ms * 1e6)};
  nanosleep(&t, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s CLIENT_X CLIENT_Y PROGRAM [ARG...]\n", argv[0]);
    return 2;
  }
  const int cx = std::atoi(argv[1]), cy = std::atoi(argv[2]);
  const int frameX = cx + 326, frameY = cy + 6, faceX = cx + 10, faceY = cy + 300;

  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(dpy);
  // The last run's window may still be leaving the screen.
  const double settleStart = NowMs();
  while (PixelAt(dpy, root, frameX, frameY) != 0xFFFFFF ||
         PixelAt(dpy, root, faceX, faceY) != 0xFFFFFF) {
    if (NowMs() - settleStart > 5000) {
      std::fprintf(
          stderr,
          "startup_probe: the screen is not white at the probe points (start Xvfb with -wr)\n");
      return 2;
    }
    SleepMs(10);
  }
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[3], argv + 3);
    std::perror("startup_probe: exec");
    _exit(127);
  }

  Window window = 0;
  double mapped = -1, painted = -1;
  while (painted < 0 && NowMs() - start < 20000) {
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect && window == 0) {
        window = e.xmap.window;
        mapped = NowMs() - start;
      }
    }
    if (window != 0) {
      const unsigned long frame = PixelAt(dpy, root, frameX, frameY);
      const unsigned long face = PixelAt(dpy, root, faceX, faceY);
      if (frame == 0 && face != 0 && face != 0xFFFFFF) painted = NowMs() - start;
    }
    int status = 0;
    if (painted < 0 && waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "startup_probe: the program exited before it painted\n");
      return 1;
    }
    if (painted < 0) SleepMs(window != 0 ? 0.2 : 0.5);
  }
  if (painted < 0) {
    std::fprintf(stderr, "startup_probe: no painted window within 20 s\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }

  SleepMs(300);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, window, False, NoEventMask, &close);
  XSync(dpy, False);

  int status = 0;
  rusage usage{};
  const double closeStart = NowMs();
  pid_t done = 0;
  while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0 && NowMs() - closeStart < 5000)
    SleepMs(5);
  if (done != pid) {
    std::fprintf(stderr, "startup_probe: the program did not exit on WM_DELETE_WINDOW\n");
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return 1;
  }
  std::printf("mapped_ms=%.1f painted_ms=%.1f maxrss_kib=%ld status=%d\n", mapped, painted,
              usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  XCloseDisplay(dpy);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
