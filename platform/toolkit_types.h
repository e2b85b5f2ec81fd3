// The toolkit objects behind the platform's public classes, named without their definitions.
#pragma once

// The public headers hand these out by pointer only; the sources of one front end define them.
// On the desktop they are Qt's own classes. In the browser a surface is a layer of the page's
// client area, a form's Handle() is its client area's controls (labels and buttons have no
// widget of their own: nullptr), and there is no icon object.
#if defined(__EMSCRIPTEN__)
class TWebSurface;
class TWebControlRegistry;
class TWebIcon;
using TSurface = TWebSurface;
using TNativeWidget = TWebControlRegistry;
using TNativeIcon = TWebIcon;
#else
class QImage;
class QWidget;
class QIcon;
using TSurface = QImage;
using TNativeWidget = QWidget;
using TNativeIcon = QIcon;
#endif
