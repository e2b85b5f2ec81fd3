// The offscreen application and pixel helpers of the window-layer tests and benchmarks.
#include "tests/support/qt_test_support.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testsupport {

namespace {

void SetIfUnset(const char* name, const std::string& value) {
  const char* current = std::getenv(name);
  if (current == nullptr || *current == '\0') setenv(name, value.c_str(), 1);
}

bool PrivateDir(const char* path) {
  struct stat st {};
  return path != nullptr && *path != '\0' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == getuid() && (st.st_mode & 0777) == 0700;
}

// Qt warns on every start unless XDG_RUNTIME_DIR is a private directory of ours.
void EnsureRuntimeDir() {
  if (PrivateDir(std::getenv("XDG_RUNTIME_DIR"))) return;
  const std::string dir = "/tmp/rc-tests-runtime-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  if (PrivateDir(dir.c_str()) || chmod(dir.c_str(), 0700) == 0)
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

// Headless unless the caller chose a platform. Offscreen without a config file of its own (as
// CI systems often set it) would invent a window frame and an 800x800 screen: it gets ours.
void UseOffscreenConfig() {
  const std::string config = std::string("configfile=") + RC_OFFSCREEN_CONFIG;
  const char* current = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = current != nullptr ? current : "";
  if (platform.empty()) {
    setenv("QT_QPA_PLATFORM", ("offscreen:" + config).c_str(), 1);
  } else if (platform.substr(0, platform.find(':')) == "offscreen" &&
             platform.find("configfile=") == std::string::npos) {
    setenv("QT_QPA_PLATFORM", (platform + ":" + config).c_str(), 1);  // options are ':'-separated
  }
}

}  // namespace

std::unique_ptr<QApplication> StartOffscreenApplication(int& argc, char** argv) {
  // gtest_discover_tests and the benchmark runs give no environment of their own: the defaults
  // make them headless with the one screen of offscreen.json, so that the benchmarks time the
  // same pictures the tests check.
  UseOffscreenConfig();
  SetIfUnset("QT_SCALE_FACTOR", "1");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  unsetenv("QT_FONT_DPI");
  EnsureRuntimeDir();

  auto app = std::make_unique<QApplication>(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  return app;
}

QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

unsigned Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

QRect InkBounds(const QImage& image, const QRect& area, unsigned background) {
  QRect ink;
  const QRect r = area & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Pixel(image, x, y) != background) ink |= QRect(x, y, 1, 1);
  return ink;
}

bool AllPixels(const QImage& image, const QRect& area, unsigned color) {
  if (!image.rect().contains(area)) return false;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Pixel(image, x, y) != color) return false;
  return true;
}

}  // namespace testsupport
