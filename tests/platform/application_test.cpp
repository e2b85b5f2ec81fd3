// The application object: toolkit reuse, the icon resource, the form life cycle, and no display.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/forms.h"

namespace {

// Two colours and a transparent corner, enough to tell that the picture arrived as drawn.
const char* const kIconXpm[] = {
    "4 4 3 1", "  c None", "b c #0000FF", "k c #000000", " kkk", "kkkk", "bbbb", "bbbb",
};
const TIconResource kMainIcon("MAINICON", kIconXpm);

class TAppForm;
TAppForm* appForm = nullptr;

class TAppForm : public TForm {
public:
  bool refSetWhenCreated = false;
  bool visibleWhenCreated = true;

  explicit TAppForm(TComponent* owner) : TForm(owner) {
    static const TPublishedMethod methods[] = {Published("FormCreate", &TAppForm::FormCreate)};
    Build(TFormLayout{.left = 0,
                      .top = 0,
                      .clientWidth = 100,
                      .clientHeight = 80,
                      .borderStyle = bsSingle,
                      .borderIcons = biSystemMenu,
                      .caption = "app",
                      .color = clBtnFace,
                      .font = TFont{},
                      .keyPreview = false,
                      .pixelsPerInch = 96,
                      .textHeight = 18,
                      .onCreate = "FormCreate",
                      .onPaint = "",
                      .onKeyDown = "",
                      .controls = {}},
          {}, methods);
  }
  void FormCreate(TObject*) {
    refSetWhenCreated = appForm == this;
    visibleWhenCreated = Handle()->isVisible();
  }
};

// Initialize reuses the toolkit the tests set up, then CreateForm runs OnCreate with the
// reference already set, and Run shows the window, returns 0 once it is closed and leaves no
// window behind.
TEST(Application, RunsTheMainFormUntilItIsClosed) {
  QCoreApplication* before = QCoreApplication::instance();
  Application->Initialize();
  EXPECT_EQ(QCoreApplication::instance(), before);
  EXPECT_EQ(QApplication::style()->name().toStdString(), "fusion");

  const QImage icon = Application->Icon().pixmap(4, 4).toImage();
  ASSERT_EQ(icon.size(), QSize(4, 4));
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(icon.pixel(1, 0) & 0xFFFFFFu, 0x000000u);
  EXPECT_EQ(icon.pixel(3, 3) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_FALSE(QApplication::windowIcon().isNull());

  Application->CreateForm(appForm);
  ASSERT_NE(appForm, nullptr);
  EXPECT_EQ(Application->MainForm(), appForm);
  EXPECT_TRUE(appForm->refSetWhenCreated);
  EXPECT_FALSE(appForm->visibleWhenCreated);

  bool shownWhenClosed = false;
  QTimer::singleShot(0, [&] {
    shownWhenClosed = Application->MainForm()->Handle()->isVisible();
    Application->MainForm()->Handle()->close();
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(shownWhenClosed);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Runs the probe with the caller's environment less every display variable, plus vars (NAME=VALUE,
// or -NAME to unset), in a
// private runtime directory (so that no compositor of the machine's own is found there).
struct ProbeRun {
  int exitCode = -1;
  QString out, err;
};
ProbeRun RunProbe(const QStringList& vars, const QStringList& args = {},
                  const std::function<void(const QString& runtimeDir)>& prepare = {}) {
  QTemporaryDir runtime;
  EXPECT_TRUE(runtime.isValid());
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (prepare) prepare(runtime.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                           "QT_LOGGING_RULES", "FONTCONFIG_FILE"})
    env.remove(name);
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  for (const QString& v : vars) {
    if (v.startsWith('-'))
      env.remove(v.mid(1));  // -NAME: unset
    else
      env.insert(v.section('=', 0, 0), v.section('=', 1));
  }
  QProcess probe;
  probe.setProcessEnvironment(env);
  probe.start(RC_NODISPLAY_PROBE, args);
  EXPECT_TRUE(probe.waitForFinished(30000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  return {probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardOutput()),
          QString::fromLocal8Bit(probe.readAllStandardError())};
}

// A Unix socket that exists but takes no connection, as a compositor leaves behind when it dies.
void DeadSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray p = path.toLocal8Bit();
  ASSERT_LT(static_cast<std::size_t>(p.size()), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);  // bound, never listening: connecting is refused
}

struct DisplayCase {
  const char* name;
  QStringList vars;    // NAME=VALUE
  const char* reason;  // what the line must say after "cannot open a display: "
  bool deadWaylandSocket = false;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

// Without a display the program says so in one line, with the reason, and exits with 1: no
// abort, no core dump, none of the toolkit's own messages.
TEST_P(NoDisplay, OneLineWithTheReasonAndExitStatusOne) {
  const DisplayCase& c = GetParam();
  const ProbeRun run = RunProbe(c.vars, {}, [&](const QString& dir) {
    if (c.deadWaylandSocket) DeadSocket(dir + "/wayland-0");
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("cannot open a display: ") + c.reason))
      << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, NoDisplay,
    ::testing::Values(
        DisplayCase{"DefaultPlatform", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        DisplayCase{
            "UnreachableDisplay", {"DISPLAY=:4711"}, "the X display \":4711\" does not answer"},
        DisplayCase{"XcbWithoutDisplay", {"QT_QPA_PLATFORM=xcb"}, "xcb needs DISPLAY"},
        // The toolkit's own reason, when it is the toolkit that fails.
        DisplayCase{"XcbWithUnreachableDisplay",
                    {"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711"},
                    "could not connect to display :4711"},
        DisplayCase{"UnknownPlatform", {"QT_QPA_PLATFORM=bogus"}, "unknown platform \"bogus\""},
        DisplayCase{"WaylandWithoutCompositor",
                    {"QT_QPA_PLATFORM=wayland"},
                    "wayland: no Wayland compositor at"},
        DisplayCase{"WaylandWithADeadSocket",
                    {"QT_QPA_PLATFORM=wayland"},
                    "Failed to create wl_display (Connection refused)",
                    true}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// The unknown name's line lists the platforms that exist, the ones a user would pick among.
TEST(NoDisplayLine, UnknownPlatformListsThePlatforms) {
  const ProbeRun run = RunProbe({"QT_QPA_PLATFORM=bogus"});
  EXPECT_TRUE(run.err.contains("the platforms are: ")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("offscreen")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("xcb")) << run.err.toStdString();
}

// When the first platform of a list fails and the next one starts, what the toolkit said about
// the first is passed on as it said it: a message without a category has no ": " before it.
TEST(NoDisplayLine, MessagesOfAFailedFirstPlatformArePassedOnAsSaid) {
  const ProbeRun run = RunProbe({"QT_QPA_PLATFORM=wayland;offscreen"}, {},
                                [](const QString& dir) { DeadSocket(dir + "/wayland-0"); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "offscreen\n");
  EXPECT_TRUE(run.err.contains("Failed to create wl_display")) << run.err.toStdString();
  for (const QString& line : run.err.split('\n'))
    EXPECT_FALSE(line.startsWith(':')) << line.toStdString();
}

// With no font at all (a fontconfig configuration without font folders) the program says once
// which package provides the face, and goes on: the window is shown and closed, exit 0.
TEST(NoFonts, OneWarningLineAndTheWindowStillRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile conf(dir.filePath("fonts.conf"));
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
  conf.write(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
      "<fontconfig><cachedir>" +
      dir.filePath("cache").toLocal8Bit() + "</cachedir></fontconfig>\n");
  conf.close();
  const ProbeRun run =
      RunProbe({"QT_QPA_PLATFORM=offscreen", "FONTCONFIG_FILE=" + conf.fileName()}, {"--form"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "offscreen\ntoolkit destroyed\n");
  EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("no font stands in for Arial")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("fonts-liberation")) << run.err.toStdString();
}

// With the machine's fonts (Liberation Sans from fonts-liberation) nothing is said, with or
// without a runtime directory; and the toolkit the application object created is gone after Run.
TEST(NoFonts, NothingSaidWhenArialHasItsStandIn) {
  for (const QStringList& vars : {QStringList{"QT_QPA_PLATFORM=offscreen"},
                                  QStringList{"QT_QPA_PLATFORM=offscreen", "-XDG_RUNTIME_DIR"}}) {
    const ProbeRun run = RunProbe(vars, {"--form"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "offscreen\ntoolkit destroyed\n");
    EXPECT_EQ(run.err.toStdString(), "") << vars.join(' ').toStdString();
  }
}

}  // namespace
