// Helpers shared by the window-layer tests and benchmarks: the offscreen application, pictures of
// widgets, single pixels and ink boxes.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <memory>

class QApplication;
class QWidget;

namespace testsupport {

// The QApplication of a window-layer test or benchmark: headless, one screen of 1280x1024 at
// 96 dpi, no invented window frame, no scaling, a private XDG_RUNTIME_DIR, Fusion with its own
// palette. A caller's own platform or scale factor is kept, but offscreen without a config file
// of the caller's gets the one screen above. Call it once, first thing in main(); argc must
// outlive the application, as QApplication requires.
std::unique_ptr<QApplication> StartOffscreenApplication(int& argc, char** argv);

// What the widget shows, as an RGB32 image with one image pixel per device pixel.
QImage Grab(QWidget* widget);

// The pixel at image (device) coordinates x, y as 0xRRGGBB, comparable to a TColor.
unsigned Pixel(const QImage& image, int x, int y);

// Smallest rectangle (image coordinates) holding every pixel of area that is not background
// (0xRRGGBB); a null QRect when area holds background only.
QRect InkBounds(const QImage& image, const QRect& area, unsigned background);

// Whether every pixel of area is color (0xRRGGBB).
bool AllPixels(const QImage& image, const QRect& area, unsigned color);

}  // namespace testsupport
