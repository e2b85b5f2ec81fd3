// Helpers shared by the window-layer tests: pictures of widgets, single pixels and ink boxes.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

class QWidget;

namespace testsupport {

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
