// Internal to platform/: which display platform the toolkit starts on, and the one line that says why none can be opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform_detail {

// The variables that decide where the window can go ("" = unset or empty).
struct DisplayEnvironment {
  std::string qpaPlatform;     // QT_QPA_PLATFORM: a user's choice, a ';' list, options after ':'
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY: a socket name in runtimeDir, or an absolute path
  std::string
      waylandSocket;       // WAYLAND_SOCKET: a connected descriptor handed down by the compositor
  std::string runtimeDir;  // XDG_RUNTIME_DIR
};

// What the choice asks of the system, separate so that a table of cases can stand in for it.
// How an X server answered the display check.
struct XAnswer {
  bool accepted = false;
  std::string refusal;  // the server's reason when it answered and refused us (no XAUTHORITY)
};

struct DisplayProbes {
  std::function<XAnswer(const std::string& display)> xServer;  // what the X server there says
  std::function<bool(const std::string& path)> socketExists;   // a Unix socket at path
  std::function<std::vector<std::string>()> platforms;         // the toolkit's platform names
};

struct PlatformChoice {
  std::string platform;  // what QT_QPA_PLATFORM must be set to; "" = leave it as it is
  std::string error;     // not empty: why no display can be opened (the platform is then unused)
};

// Without a user's QT_QPA_PLATFORM: xcb when an X server is reachable (also XWayland on a Wayland
// session, where the window gets its place and its fixed frame), else wayland when libwayland
// would find a compositor (WAYLAND_SOCKET, WAYLAND_DISPLAY, or "wayland-0" in the runtime
// directory, libwayland's default), else an error. A user's QT_QPA_PLATFORM always wins; it is
// refused here only when none of its names can work: an unknown name (the error lists the names
// that exist), xcb without DISPLAY or with an X server that refuses the program, wayland without a
// compositor's socket. A list with no name in it (";") is no choice: the automatic one applies.
PlatformChoice ChoosePlatform(const DisplayEnvironment& env, const DisplayProbes& probes);

// The environment and probes of this process.
DisplayEnvironment CurrentDisplayEnvironment();
DisplayProbes SystemDisplayProbes();

// Before the toolkit starts: applies the choice for this process (sets QT_QPA_PLATFORM), or
// reports the error as NoDisplay does. A connection the check made to the X server is held until
// ReleaseDisplayCheck, to be called once the toolkit has connected.
void PrepareDisplay();
void ReleaseDisplayCheck();

// Prints "<program>: cannot open a display: <reason>" as one line on standard error and ends the
// process with status 1 (no abort, no core dump, no clean-up of a half-started toolkit).
[[noreturn]] void NoDisplay(const std::string& reason);

// Once the toolkit runs: losing the X display ends the process with status 1 and exactly one line,
// "<program>: lost the display (the X11 connection broke)", whichever part notices it first (the
// toolkit's event reader, or Xlib inside the toolkit, whose own handler would add lines of its
// own). Call after the toolkit has started; nothing happens on other platforms.
void WatchForLostDisplay();

// True when the X server still answers the toolkit's connection (a round trip), or when the
// toolkit is not on X11. A window destroyed by another client, followed by no answer, is a lost
// display (a compositor that went down took its window manager's frames with it).
bool XDisplayAnswers();

// Prints the line above and ends the process with status 1.
[[noreturn]] void LostDisplay();

// The reason for NoDisplay from the messages the toolkit gave while its platform failed to start:
// its specific complaints, one after the other, without its generic advice.
std::string ToolkitFailureReason(const std::vector<std::string>& messages);

}  // namespace platform_detail
