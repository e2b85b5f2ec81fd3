// The application object: toolkit reuse, the icon resource, the form life cycle, and no display.
#include <QApplication>
#include <QIcon>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/forms.h"

namespace {

// Two colours and a transparent corner, enough to tell that the picture arrived as drawn.
const char* const kIconXpm[] = {
    "4 4 3 1",
    "  c None",
    "b c #0000FF",
    "k c #000000",
    " kkk",
    "kkkk",
    "bbbb",
    "bbbb",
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
    Build(TFormLayout{.left = 0, .top = 0, .clientWidth = 100, .clientHeight = 80,
                      .borderStyle = bsSingle, .borderIcons = biSystemMenu, .caption = "app",
                      .color = clBtnFace, .font = TFont{}, .keyPreview = false,
                      .pixelsPerInch = 96, .textHeight = 18, .onCreate = "FormCreate",
                      .onPaint = "", .onKeyDown = "", .controls = {}},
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

struct DisplayCase {
  const char* name;
  const char* platform;  // QT_QPA_PLATFORM, nullptr: unset
  const char* display;   // DISPLAY, nullptr: unset
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

// Without a display the program says so in one line and exits with 1: no abort, no core dump,
// none of the toolkit's own messages.
TEST_P(NoDisplay, OneLineAndExitStatusOne) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  if (GetParam().platform != nullptr) env.insert("QT_QPA_PLATFORM", GetParam().platform);
  if (GetParam().display != nullptr) env.insert("DISPLAY", GetParam().display);
  QProcess probe;
  probe.setProcessEnvironment(env);
  probe.start(RC_NODISPLAY_PROBE, {});
  ASSERT_TRUE(probe.waitForFinished());
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 1);
  const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
  EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
  EXPECT_TRUE(err.contains("cannot open a display")) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Startup, NoDisplay,
                         ::testing::Values(DisplayCase{"DefaultPlatform", nullptr, nullptr},
                                           DisplayCase{"XcbWithoutDisplay", "xcb", nullptr},
                                           DisplayCase{"XcbWithUnreachableDisplay", "xcb", ":4711"}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

}  // namespace
