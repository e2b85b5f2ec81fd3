// The display platform the toolkit starts on, chosen before it starts, and the one-line report when none can be opened.
#include "platform/qt/display.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

#include "platform/qt/dispatch.h"

namespace platform_detail {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::vector<std::string> Split(const std::string& list, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(sep, start);
    if (end == std::string::npos) end = list.size();
    parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

xcb_connection_t* heldConnection = nullptr;  // the display check's, see SystemDisplayProbes

bool IsWayland(const std::string& name) { return name.rfind("wayland", 0) == 0; }

// Where libwayland would connect: WAYLAND_DISPLAY as an absolute path, else that name (or its
// default "wayland-0") in XDG_RUNTIME_DIR. "" when it would not try at all (no runtime directory).
std::string WaylandSocketPath(const DisplayEnvironment& env) {
  const std::string name = env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
  if (name.front() == '/') return name;
  if (env.runtimeDir.empty()) return "";
  return env.runtimeDir + "/" + name;
}

// "" when a Wayland compositor can be reached, else why not.
std::string WaylandProblem(const DisplayEnvironment& env, const DisplayProbes& probes) {
  if (!env.waylandSocket.empty()) return "";
  const std::string path = WaylandSocketPath(env);
  if (path.empty()) return "no Wayland compositor (XDG_RUNTIME_DIR is not set)";
  if (probes.socketExists(path)) return "";
  return "no Wayland compositor at " + path +
         (env.waylandDisplay.empty() ? " (WAYLAND_DISPLAY is not set)" : "");
}

std::string XRefusal(const std::string& display, const std::string& reason) {
  return "the X display \"" + display + "\" refuses the program (" + reason + ")";
}

}  // namespace

PlatformChoice ChoosePlatform(const DisplayEnvironment& env, const DisplayProbes& probes) {
  const std::vector<std::string> entries = Split(env.qpaPlatform, ';');
  const bool userChoice = std::any_of(entries.begin(), entries.end(), [](const std::string& e) {
    return !e.empty() && e.front() != ':';
  });
  if (userChoice) {
    // The user's list, tried by the toolkit in order: refuse it only when no entry can work.
    std::vector<std::string> problems;
    std::vector<std::string> names;
    bool unknown = false;
    for (const std::string& entry : entries) {
      const std::string name = entry.substr(0, entry.find(':'));
      if (name.empty()) continue;
      if (name == "xcb") {
        if (env.display.empty()) {
          problems.push_back("xcb needs DISPLAY, which is not set");
          continue;
        }
        // A server that does not answer is the toolkit's to report; one that refuses us is ours,
        // since the toolkit would only print the server's reason without a line of its own.
        const XAnswer x = probes.xServer(env.display);
        if (x.refusal.empty()) return {};
        problems.push_back("xcb: " + XRefusal(env.display, x.refusal));
      } else if (IsWayland(name)) {
        const std::string problem = WaylandProblem(env, probes);
        if (problem.empty()) return {};
        problems.push_back(name + ": " + problem);
      } else {
        // Only here is the list of platforms read (half a millisecond): xcb and wayland are
        // checked above, and a missing plugin of theirs is the toolkit's to report.
        if (names.empty()) names = probes.platforms();
        if (std::find(names.begin(), names.end(), name) != names.end()) return {};
        problems.push_back("unknown platform \"" + name + "\"");
        unknown = true;
      }
    }
    std::string error = Join(problems, "; ") + " (QT_QPA_PLATFORM=" + env.qpaPlatform + ")";
    if (unknown) {
      std::sort(names.begin(), names.end());
      error += "; the platforms are: " + Join(names, ", ");
    }
    return {"", error};
  }

  // No name chosen (unset, empty, or nothing but separators): the toolkit itself would try no
  // platform at all for such a list, so the choice is ours and QT_QPA_PLATFORM is replaced.
  XAnswer x;
  if (!env.display.empty()) {
    x = probes.xServer(env.display);
    if (x.accepted) return {"xcb", ""};
  }
  const std::string wayland = WaylandProblem(env, probes);
  const std::string xProblem = env.display.empty() ? "DISPLAY is not set"
                               : !x.refusal.empty()
                                   ? XRefusal(env.display, x.refusal)
                                   : "the X display \"" + env.display + "\" does not answer";
  if (!wayland.empty()) {
    if (env.display.empty() && env.waylandDisplay.empty() && env.waylandSocket.empty())
      return {"",
              "neither DISPLAY nor WAYLAND_DISPLAY is set; set one, or run with "
              "QT_QPA_PLATFORM=offscreen"};
    return {"", xProblem + ", and " + wayland};
  }
  const std::vector<std::string> names = probes.platforms();
  if (std::find(names.begin(), names.end(), "wayland") == names.end())
    return {"", xProblem +
                    ", and the toolkit's Wayland platform is not installed (Debian package "
                    "qt6-wayland)"};
  return {"wayland", ""};
}

DisplayEnvironment CurrentDisplayEnvironment() {
  return {Env("QT_QPA_PLATFORM"), Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("WAYLAND_SOCKET"),
          Env("XDG_RUNTIME_DIR")};
}

DisplayProbes SystemDisplayProbes() {
  DisplayProbes probes;
  probes.xServer = [](const std::string& display) {
    // libxcb writes a refusing server's reason straight to standard error, without a line end;
    // it is caught here and becomes part of the program's one line.
    int pipeFds[2] = {-1, -1};
    const int savedErr = pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0 ? dup(STDERR_FILENO) : -1;
    if (savedErr >= 0) dup2(pipeFds[1], STDERR_FILENO);
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    std::string said;
    if (savedErr >= 0) {
      dup2(savedErr, STDERR_FILENO);
      close(savedErr);
      char buffer[512];
      for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    }
    for (const int fd : pipeFds)
      if (fd >= 0) close(fd);
    XAnswer answer;
    if (xcb_connection_has_error(c) != 0) {
      xcb_disconnect(c);
      std::replace(said.begin(), said.end(), '\n', ' ');
      while (!said.empty() && said.back() == ' ') said.pop_back();
      answer.refusal = said;
      return answer;
    }
    // Held until the toolkit has its own connection: an X server without other clients (Xvfb)
    // resets when its last client goes, and the toolkit's connection would then wait for the
    // reset (20 ms) or be refused.
    ReleaseDisplayCheck();
    heldConnection = c;
    answer.accepted = true;
    return answer;
  };
  probes.socketExists = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  };
  probes.platforms = [] {
    // The keys of the platform plugins where the toolkit looks for them, read from their
    // metadata without loading them.
    QStringList dirs;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) dirs << own;
    for (const QString& path : QCoreApplication::libraryPaths()) dirs << path + "/platforms";
    std::vector<std::string> names;
    for (const QString& dir : dirs) {
      for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files)) {
        const QJsonObject meta = QPluginLoader(file.absoluteFilePath()).metaData();
        if (!meta.value("IID").toString().contains("QPA.QPlatformIntegrationFactoryInterface"))
          continue;
        for (const auto& key : meta.value("MetaData").toObject().value("Keys").toArray())
          names.push_back(key.toString().toLower().toStdString());
      }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  };
  return probes;
}

void PrepareDisplay() {
  const PlatformChoice choice = ChoosePlatform(CurrentDisplayEnvironment(), SystemDisplayProbes());
  if (!choice.error.empty()) NoDisplay(choice.error);
  if (!choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
}

void ReleaseDisplayCheck() {
  if (heldConnection != nullptr) xcb_disconnect(std::exchange(heldConnection, nullptr));
}

void NoDisplay(const std::string& reason) {
  std::fprintf(stderr, "%s: cannot open a display: %s\n", ProgramName(), reason.c_str());
  std::fflush(stderr);
  _exit(1);
}

namespace {

QtMessageHandler runningHandler = nullptr;  // the handler in place before WatchForLostDisplay

// The toolkit's event reader says this, then ends the process itself with status 1.
void RunningMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("The X11 connection broke"))) {
    std::fprintf(stderr, "%s: lost the display (the X11 connection broke)\n", ProgramName());
    std::fflush(stderr);
    return;
  }
  if (runningHandler != nullptr) runningHandler(type, context, text);
}

// Xlib's handler for a broken connection; it must not return.
int XlibIOError(void*) { LostDisplay(); }

}  // namespace

void WatchForLostDisplay() {
  static bool watching = false;
  if (watching || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  watching = true;
  runningHandler = qInstallMessageHandler(RunningMessageHandler);
  // The toolkit's X11 platform opens an Xlib display beside its xcb connection and gives Xlib a
  // handler that prints a line before Xlib's own default prints one or two more. Xlib is only
  // looked up where the toolkit has already loaded it: the program does not link it.
  if (void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
      set(XlibIOError);
    dlclose(xlib);  // still loaded by the toolkit
  }
}

bool XDisplayAnswers() {
  auto* x11 =
      qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  xcb_connection_t* c = x11->connection();
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool answered = reply != nullptr && xcb_connection_has_error(c) == 0;
  std::free(reply);
  return answered;
}

void LostDisplay() {
  std::fprintf(stderr, "%s: lost the display (the X11 connection broke)\n", ProgramName());
  std::fflush(stderr);
  // As the toolkit itself ends the process when it notices first.
  std::exit(1);
}

std::string ToolkitFailureReason(const std::vector<std::string>& messages) {
  std::vector<std::string> reasons;
  for (const std::string& m : messages) {
    // Generic lines that follow every failure and name no cause.
    if (m.rfind("Could not load the Qt platform plugin", 0) == 0 ||
        m.rfind("This application failed to start", 0) == 0)
      continue;
    std::string line = m;
    std::replace(line.begin(), line.end(), '\n', ' ');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) reasons.push_back(line);
  }
  if (reasons.empty()) return "the toolkit could not start its display platform";
  return Join(reasons, "; ");
}

}  // namespace platform_detail
