// The display platform the toolkit starts on, chosen before it starts, and the one-line report when none can be opened.
#include "platform/display.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

#include "platform/dispatch.h"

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

}  // namespace

PlatformChoice ChoosePlatform(const DisplayEnvironment& env, const DisplayProbes& probes) {
  if (!env.qpaPlatform.empty()) {
    // The user's list, tried by the toolkit in order: refuse it only when no entry can work.
    std::vector<std::string> problems;
    std::vector<std::string> names;
    bool unknown = false;
    for (const std::string& entry : Split(env.qpaPlatform, ';')) {
      const std::string name = entry.substr(0, entry.find(':'));
      if (name.empty()) continue;
      if (name == "xcb") {
        if (!env.display.empty()) return {};  // a dead display: the toolkit says why itself
        problems.push_back("xcb needs DISPLAY, which is not set");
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
    if (problems.empty()) return {};  // nothing but separators: the toolkit's own default
    std::string error = Join(problems, "; ") + " (QT_QPA_PLATFORM=" + env.qpaPlatform + ")";
    if (unknown) {
      std::sort(names.begin(), names.end());
      error += "; the platforms are: " + Join(names, ", ");
    }
    return {"", error};
  }

  if (!env.display.empty() && probes.xReachable(env.display)) return {"xcb", ""};
  const std::string wayland = WaylandProblem(env, probes);
  const std::string x = env.display.empty()
                            ? "DISPLAY is not set"
                            : "the X display \"" + env.display + "\" does not answer";
  if (!wayland.empty()) {
    if (env.display.empty() && env.waylandDisplay.empty() && env.waylandSocket.empty())
      return {"",
              "neither DISPLAY nor WAYLAND_DISPLAY is set; set one, or run with "
              "QT_QPA_PLATFORM=offscreen"};
    return {"", x + ", and " + wayland};
  }
  const std::vector<std::string> names = probes.platforms();
  if (std::find(names.begin(), names.end(), "wayland") == names.end())
    return {"", x + ", and the toolkit's Wayland platform is not installed (Debian package "
                    "qt6-wayland)"};
  return {"wayland", ""};
}

DisplayEnvironment CurrentDisplayEnvironment() {
  return {Env("QT_QPA_PLATFORM"), Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("WAYLAND_SOCKET"),
          Env("XDG_RUNTIME_DIR")};
}

DisplayProbes SystemDisplayProbes() {
  DisplayProbes probes;
  probes.xReachable = [](const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
      xcb_disconnect(c);
      return false;
    }
    // Held until the toolkit has its own connection: an X server without other clients (Xvfb)
    // resets when its last client goes, and the toolkit's connection would then wait for the
    // reset (20 ms) or be refused.
    ReleaseDisplayCheck();
    heldConnection = c;
    return true;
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
