// The application object (toolkit set-up, the message loop, the one way out) and icon resources.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/controls.h"

#include "platform/toolkit_types.h"

class TForm;

// An icon compiled into the program as XPM text, registered under a resource name while the
// program starts (a namespace-scope object). TApplication::Initialize loads "MAINICON".
// More sizes of the same icon may be registered as pixels (ARGB, 0xAARRGGBB, row by row) under the
// same name: the picture at the XPM's own size stays the XPM's, the others are offered beside it
// (a task switcher's 64 px).
struct TIconResource {
  TIconResource(const char* name, const char* const* xpm);
  TIconResource(const char* name, const std::uint32_t* argb, int width, int height);
};

// The application object: sets up the toolkit, creates the forms, runs the message loop.
//
// Every way out goes through one teardown. The loop ends when the main window closes (close box,
// system menu, Alt+F4, or its window destroyed by another program): Run then destroys the forms,
// the icon and the toolkit (if Initialize created it) and returns 0. When the display goes (the
// X server ends, or disconnects the program), Qt prints one line and ends the process with status
// 1 from inside the loop; the exit handlers then let the forms and the toolkit go undestroyed,
// since Qt's own globals may already be gone. If whoever created the toolkit destroys it (as
// tests do), the forms go first.
class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  // Sets up the toolkit (without handing it any command-line argument: Qt sees the program's
  // name only, its environment variables still apply), with the Fusion style and Fusion's own
  // palette, so that colours are the same on every desktop, and loads the icon MAINICON as the
  // windows' icon. The desktop learns the program's desktop entry (io.github...RiverCrossing) as
  // the toolkit's desktop file name: the Wayland app_id, and on X11 the properties that KDE and
  // GNOME read beside WM_CLASS. If the toolkit is already set up (as in tests) it is reused. With no display
  // to open it prints one line on standard error and ends the process with status 1 (no abort).
  void Initialize();

  // Creates a form of class F owned by the application, sets ref to it, then runs its OnCreate.
  // The first form created becomes the main form.
  template <class F>
  void CreateForm(F*& ref) {
    F* form = new F(this);
    ref = form;
    AddForm(form);
  }

  // Shows the main form and dispatches events until it is closed, then tears down (see above)
  // and returns the exit code (0).
  int Run();
  TForm* MainForm() const { return mainForm_; }

  // The icon MAINICON as Initialize loaded it (null icon if none is registered).
  const TNativeIcon& Icon() const;

private:
  enum class Way : unsigned char { LoopEnded, ToolkitDestroyed, ProcessExit };
  void AddForm(TForm* form);
  void Teardown(Way way);
  struct Impl;
  std::unique_ptr<Impl> d;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;
