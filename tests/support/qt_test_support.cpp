// Pixel helpers for the window-layer tests.
#include "tests/support/qt_test_support.h"

#include <QWidget>

namespace testsupport {

QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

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
