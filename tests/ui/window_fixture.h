// A fresh main window per test, shown offscreen, with helpers to read its pixels.
#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "engine/search.h"
#include "ui/Unit1.h"

class WindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Form1 = new TForm1(nullptr);
    Form1->AfterConstruction();
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->Handle()));
    QApplication::processEvents();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    QApplication::processEvents();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window outlived its form";
  }

  // n presses of GO through the handler itself (the wiring is tested with real clicks elsewhere).
  static void Go(int n) {
    for (int i = 0; i < n; ++i) Form1->goBtnClick(Form1->goBtn);
  }

  static void Repaint() {
    Form1->Invalidate();
    QApplication::processEvents();
    QApplication::processEvents();
  }

  static QImage WindowImage() {
    return Form1->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  static QImage BoxImage() { return WindowImage().copy(328, 8, 360, 600); }
  // The two rings around the box and one pixel beyond, as one image.
  static QImage FrameImage() {
    QImage img = WindowImage().copy(325, 5, 366, 606);
    for (int y = 3; y < 603; ++y)
      for (int x = 3; x < 363; ++x) img.setPixel(x, y, 0);  // blank out the box itself
    return img;
  }

  static bool HasInk(const QImage& img, const QRect& area) {
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  }
  // Number of 20-pixel listing lines of the box image that hold ink, counting from the top
  // and requiring that the inked lines come first, with no gap.
  static int InkRows(const QImage& box) {
    int rows = 0;
    bool gap = false;
    for (int line = 0; line * 20 < box.height(); ++line) {
      const bool ink = HasInk(box, QRect(0, line * 20, box.width(), 20));
      if (ink && gap) {
        ADD_FAILURE() << "ink on line " << line << " after an empty line";
        return -1;
      }
      if (ink)
        ++rows;
      else
        gap = true;
    }
    return rows;
  }
};
