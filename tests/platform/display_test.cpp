// The display platform chosen before the toolkit starts, the one-line reasons when there is none, and the font check.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/display.h"
#include "platform/qt/fonts.h"

namespace {

using platform_detail::ChoosePlatform;
using platform_detail::DisplayEnvironment;
using platform_detail::DisplayProbes;

// A machine with an X server at ":0", one at ":7" that refuses the program (no XAUTHORITY), ":9"
// that does not answer, a compositor socket
// /run/user/0/wayland-0 and /tmp/wl-abs, and the platform plugins of Debian's Qt with qt6-wayland.
DisplayProbes FakeMachine(bool waylandPlugin = true) {
  DisplayProbes p;
  // The answer depends on the display name alone: ":0" is accepted, ":7" is not accepted and
  // carries a refusal text, and any other name, such as ":9", is not accepted and has its refusal
  // left as constructed. That text is what separates a refusing server from a silent one;
  // DeadXOnly and RefusingXOnly expect different messages for the two.
  p.xServer = [](const std::string& d) {
    platform_detail::XAnswer a;
    a.accepted = d == ":0";
    if (d == ":7") a.refusal = "Authorization required, but no authorization protocol specified";
    return a;
  };
  // Paths are compared as whole strings, so the directory and the socket name must be joined
  // exactly: "/run/user/0" with "wayland-0" matches, while "wayland-5" in the same directory does
  // not. No file is looked up, so the result is the same on every machine.
  p.socketExists = [](const std::string& path) {
    return path == "/run/user/0/wayland-0" || path == "/tmp/wl-abs";
  };
  // The flag is captured by value because this lambda leaves the function inside p; a reference to
  // the parameter would dangle by the time the probe is called.
  p.platforms = [waylandPlugin] {
    std::vector<std::string> names = {"eglfs", "linuxfb", "minimal", "offscreen", "vnc", "xcb"};
    // Appending puts these two after "xcb", so the list is not in alphabetical order.
    // UserUnknownPlatform expects "vnc, wayland, wayland-egl, xcb", which means the message must
    // sort the names and not repeat the order of the probe.
    if (waylandPlugin) names.insert(names.end(), {"wayland", "wayland-egl"});
    return names;
  };
  return p;
}

// One row of the table. The two expected strings give three outcomes: a platform without an error
// is an automatic choice, both empty means the user's setting stands, and an error comes with an
// empty platform.
struct ChoiceCase {
  const char* name;
  // All five values are strings filled in by position, so two swapped entries still compile and
  // quietly test another environment.
  DisplayEnvironment
      env;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_RUNTIME_DIR
  // False only in CompositorButNoWaylandPlugin, whose environment equals that of WaylandOnly: the
  // missing plugin alone turns "wayland" into an error that names the package.
  bool waylandPlugin;
  const char* platform;  // what QT_QPA_PLATFORM becomes ("" = left as it is)
  const char* error;     // a part of the error, "" = none
};
// GoogleTest finds this overload through the argument's type, so it has to stay in the namespace
// of ChoiceCase; without it a failing case would not be shown by its name.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PlatformChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoice, PlatformOrOneLineReason) {
  const ChoiceCase& c = GetParam();
  const auto choice = ChoosePlatform(c.env, FakeMachine(c.waylandPlugin));
  // Checked for failing cases too: an error must not come with a platform.
  EXPECT_EQ(choice.platform, c.platform);
  // An expected "" needs its own exact comparison, because searching any string for "" succeeds at
  // position 0 and would let an unexpected error pass.
  if (*c.error == '\0') {
    EXPECT_EQ(choice.error, "");
  } else {
    EXPECT_NE(choice.error.find(c.error), std::string::npos) << choice.error;
    EXPECT_EQ(choice.error.find('\n'), std::string::npos) << choice.error;
  }
}

// Has to agree with the socket path in FakeMachine and with the path spelled out in
// StaleWaylandName. It is defined above the suite so that it is constructed before the rows that
// copy it.
const std::string run = "/run/user/0";
// The lambda at the end turns each row's name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores. WaylandSocketHandedDown has neither a
// runtime directory nor a socket path, yet expects "wayland": a handed-down descriptor counts
// without a path lookup.
INSTANTIATE_TEST_SUITE_P(
    Display, PlatformChoice,
    ::testing::Values(
        // Nothing chosen by the user: X first, also beside a compositor (XWayland), then Wayland.
        ChoiceCase{"XOnly", {"", ":0", "", "", run}, true, "xcb", ""},
        ChoiceCase{"XWaylandOnAWaylandSession", {"", ":0", "wayland-0", "", run}, true, "xcb", ""},
        ChoiceCase{"DeadXBesideACompositor", {"", ":9", "wayland-0", "", run}, true, "wayland", ""},
        ChoiceCase{"WaylandOnly", {"", "", "wayland-0", "", run}, true, "wayland", ""},
        ChoiceCase{"WaylandDefaultSocket", {"", "", "", "", run}, true, "wayland", ""},
        ChoiceCase{"WaylandAbsolutePath", {"", "", "/tmp/wl-abs", "", ""}, true, "wayland", ""},
        ChoiceCase{"WaylandSocketHandedDown", {"", "", "", "7", ""}, true, "wayland", ""},
        ChoiceCase{"NothingAtAll",
                   {"", "", "", "", ""},
                   true,
                   "",
                   "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        ChoiceCase{"DeadXOnly",
                   {"", ":9", "", "", ""},
                   true,
                   "",
                   "the X display \":9\" does not answer, and no Wayland compositor"},
        ChoiceCase{"RefusingXOnly",
                   {"", ":7", "", "", ""},
                   true,
                   "",
                   "the X display \":7\" refuses the program (Authorization required, but no "
                   "authorization protocol specified), and no Wayland compositor"},
        ChoiceCase{
            "RefusingXBesideACompositor", {"", ":7", "wayland-0", "", run}, true, "wayland", ""},
        // A list with no name in it chooses nothing: the automatic choice stands.
        ChoiceCase{"EmptyListWithX", {";", ":0", "", "", run}, true, "xcb", ""},
        ChoiceCase{
            "EmptyListsWithACompositor", {";;", "", "wayland-0", "", run}, true, "wayland", ""},
        ChoiceCase{"OptionsWithoutAName",
                   {":configfile=/x.json", "", "", "", ""},
                   true,
                   "",
                   "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        ChoiceCase{"StaleWaylandName",
                   {"", "", "wayland-5", "", run},
                   true,
                   "",
                   "no Wayland compositor at /run/user/0/wayland-5"},
        ChoiceCase{"CompositorButNoWaylandPlugin",
                   {"", "", "wayland-0", "", run},
                   false,
                   "",
                   "qt6-wayland"},
        // The user's choice always wins when it can work at all.
        ChoiceCase{"UserXcbBesideACompositor", {"xcb", ":0", "wayland-0", "", run}, true, "", ""},
        ChoiceCase{"UserWaylandBesideX", {"wayland", ":0", "wayland-0", "", run}, true, "", ""},
        ChoiceCase{"UserWaylandDefaultSocket", {"wayland", "", "", "", run}, true, "", ""},
        ChoiceCase{"UserOffscreen", {"offscreen", "", "", "", ""}, true, "", ""},
        ChoiceCase{"UserListWithOneGoodEntry", {"bogus;xcb", ":0", "", "", ""}, true, "", ""},
        ChoiceCase{"UserPlatformWithOptions",
                   {"offscreen:configfile=/x.json", "", "", "", ""},
                   true,
                   "",
                   ""},
        ChoiceCase{"UserUnknownPlatform",
                   {"bogus", ":0", "", "", ""},
                   true,
                   "",
                   "unknown platform \"bogus\" (QT_QPA_PLATFORM=bogus); the platforms are: eglfs, "
                   "linuxfb, minimal, offscreen, vnc, wayland, wayland-egl, xcb"},
        ChoiceCase{"UserListWithEmptyEntries", {";xcb;", ":0", "", "", ""}, true, "", ""},
        ChoiceCase{"UserXcbOnARefusingServer",
                   {"xcb", ":7", "wayland-0", "", run},
                   true,
                   "",
                   "xcb: the X display \":7\" refuses the program (Authorization required"},
        ChoiceCase{"UserXcbWithoutDisplay",
                   {"xcb", "", "wayland-0", "", run},
                   true,
                   "",
                   "xcb needs DISPLAY, which is not set"},
        ChoiceCase{
            "UserWaylandWithoutCompositor",
            {"wayland", ":0", "", "", "/tmp/empty"},
            true,
            "",
            "wayland: no Wayland compositor at /tmp/empty/wayland-0 (WAYLAND_DISPLAY is not set)"},
        ChoiceCase{"UserWaylandWithoutRuntimeDir",
                   {"wayland", "", "", "", ""},
                   true,
                   "",
                   "XDG_RUNTIME_DIR is not set"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// What the toolkit said before it gave up, as the reason: its own causes, without its generic
// advice, on one line.
TEST(ToolkitFailureReason, KeepsTheCausesOnOneLine) {
  using platform_detail::ToolkitFailureReason;
  // Compared in full, so the two dropped messages may leave neither a separator nor a line break
  // behind the one that is kept.
  EXPECT_EQ(
      ToolkitFailureReason({"could not connect to display :4711",
                            "Could not load the Qt platform plugin \"xcb\" in \"\" even "
                            "though it was found.",
                            "This application failed to start because no Qt platform plugin "
                            "could be initialized.\n\nAvailable platform plugins are: xcb.\n"}),
      "could not connect to display :4711");
  // Two causes are joined by "; ". Within the second, the line break becomes a space and the
  // trailing space goes: "second\nline " ends up as "second line".
  EXPECT_EQ(ToolkitFailureReason(
                {"Failed to create wl_display (No such file or directory)", "second\nline "}),
            "Failed to create wl_display (No such file or directory); second line");
  // With no messages at all, a fixed sentence takes their place, so the reason is not empty.
  EXPECT_EQ(ToolkitFailureReason({}), "the toolkit could not start its display platform");
}

// The argument is the family found when Arial is asked for, and an empty result means no warning.
// Liberation Sans and Arimo pass because they share Arial's character widths, so text keeps its
// measured size.
TEST(ArialWarning, OnlyWhenNoFaceStandsInForArial) {
  using platform_detail::ArialWarning;
  for (const char* face : {"Arial", "Liberation Sans", "Arimo"})
    EXPECT_EQ(ArialWarning(face), "") << face;
  // The empty name is the case where no family was found. Both cases must name the package to
  // install and stay on one line.
  for (const char* family : {"DejaVu Sans", ""}) {
    const std::string w = ArialWarning(family);
    EXPECT_NE(w.find("fonts-liberation"), std::string::npos) << w;
    EXPECT_EQ(w.find('\n'), std::string::npos) << w;
  }
  EXPECT_NE(ArialWarning("").find("empty boxes"), std::string::npos);
  // The quotes are part of the search, so the family in use must appear quoted in the message.
  EXPECT_NE(ArialWarning("DejaVu Sans").find("\"DejaVu Sans\""), std::string::npos);
}

}  // namespace
