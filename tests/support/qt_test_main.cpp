// main() of the window-layer test executables: headless Qt with one-to-one pixels, then GoogleTest.
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
  if (PrivateDir(dir.c_str()) || chmod(dir.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  // gtest_discover_tests runs this with no environment of its own: the defaults make it headless,
  // with one screen of 1280x1024 at 96 dpi, no invented window frame and no scaling. A caller's
  // own platform or scale factor is kept.
  SetIfUnset("QT_QPA_PLATFORM", std::string("offscreen:configfile=") + RC_OFFSCREEN_CONFIG);
  SetIfUnset("QT_SCALE_FACTOR", "1");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  unsetenv("QT_FONT_DPI");
  EnsureRuntimeDir();

  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
