// The canvas's pixel rules on a bare image: lines, fills, text cells, clipping, scale, trace.
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "tests/support/qt_test_support.h"

namespace {

using testsupport::InkBounds;
using testsupport::Pixel;

constexpr unsigned kBack = 0x00C000;  // a background no drawing call of the cases uses
constexpr unsigned kFace = 0x1;       // stands for the palette's button face, read at run time

unsigned Resolve(unsigned colour) {
  return colour == kFace ? QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu
                         : colour;
}

QImage Background(int w = 96, int h = 48) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kBack);
  return image;
}

struct Probe {
  int x, y;
  unsigned colour;
};

// One drawing on a 96x48 image filled with kBack. `draw` returns the rectangle that may change
// (a null rectangle: nothing may change); with `fills`, every pixel of it must change.
struct CanvasCase {
  std::string name;
  std::function<QRect(TCanvas&)> draw;
  std::vector<Probe> probes;
  bool fills = false;
};

void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }

TCanvas& Pen(TCanvas& c, TColor colour, int width = 1) {
  c.Pen.Color = colour;
  c.Pen.Width = width;
  return c;
}

TFont Arial(int height, TColor colour = clBlack) { return TFont{"arial", height, colour, {}}; }

// The cell the installed "arial" face has at pixel size px: ascent plus descent, rounded.
int CellAtPixelSize(int px) {
  QFont font(QStringLiteral("arial"));
  font.setPixelSize(px);
  const QFontMetricsF metrics(font);
  return static_cast<int>(std::lround(metrics.ascent() + metrics.descent()));
}

// A cell height that no pixel size of the installed face gives exactly, and the tallest cell
// below it: found from the face's metrics, so it holds whichever face stands in for Arial.
std::pair<int, int> HeightBetweenCells() {
  for (int px = 8; px < 64; ++px) {
    const int cell = CellAtPixelSize(px), next = CellAtPixelSize(px + 1);
    if (next > cell + 1) return {cell + 1, cell};
  }
  ADD_FAILURE() << "every cell height from size 8 to 64 is some size's";
  return {18, 18};
}

const CanvasCase kCases[] = {
    {"LineRightStopsBeforeEnd",
     [](TCanvas& c) {
       Pen(c, clRed).MoveTo(5, 10);
       c.LineTo(15, 10);
       return QRect(5, 10, 10, 1);
     },
     {{5, 10, clRed}, {14, 10, clRed}, {15, 10, kBack}}},
    {"LineLeftStopsBeforeEnd",
     [](TCanvas& c) {
       Pen(c, clBlue).MoveTo(15, 10);
       c.LineTo(5, 10);
       return QRect(6, 10, 10, 1);
     },
     {{15, 10, clBlue}, {6, 10, clBlue}, {5, 10, kBack}}},
    {"LineDownStopsBeforeEnd",
     [](TCanvas& c) {
       Pen(c, clGray).MoveTo(10, 5);
       c.LineTo(10, 15);
       return QRect(10, 5, 1, 10);
     },
     {{10, 5, clGray}, {10, 14, clGray}, {10, 15, kBack}}},
    {"LineUpStopsBeforeEnd",
     [](TCanvas& c) {
       Pen(c, clBlack).MoveTo(10, 15);
       c.LineTo(10, 5);
       return QRect(10, 6, 1, 10);
     },
     {{10, 15, clBlack}, {10, 6, clBlack}, {10, 5, kBack}}},
    {"DiagonalStopsBeforeEnd",
     [](TCanvas& c) {
       Pen(c, clBlack).MoveTo(5, 5);
       c.LineTo(15, 15);
       return QRect(5, 5, 10, 10);
     },
     {{5, 5, clBlack}, {10, 10, clBlack}, {14, 14, clBlack}, {15, 15, kBack}, {6, 5, kBack}}},
    {"DiagonalUpLeftStopsBeforeEnd",
     [](TCanvas& c) {
       Pen(c, clBlack).MoveTo(15, 5);
       c.LineTo(5, 15);
       return QRect(6, 5, 10, 10);
     },
     {{15, 5, clBlack}, {6, 14, clBlack}, {5, 15, kBack}}},
    // A frame's corner is drawn by the edge that starts there, as the frame around the listing needs.
    {"PolylineCornerBelongsToNextEdge",
     [](TCanvas& c) {
       Pen(c, clBlack).MoveTo(20, 5);
       c.LineTo(5, 5);
       c.Pen.Color = clGray;
       c.LineTo(5, 20);
       return QRect(5, 5, 16, 15);
     },
     {{20, 5, clBlack}, {6, 5, clBlack}, {5, 5, clGray}, {5, 19, clGray}, {5, 20, kBack}}},
    {"WidthTwoCoversRowBeforeAndOn",
     [](TCanvas& c) {
       Pen(c, clBlack, 2).MoveTo(5, 10);
       c.LineTo(15, 10);
       return QRect(5, 9, 10, 2);
     },
     {{5, 9, clBlack}, {14, 10, clBlack}, {15, 10, kBack}}},
    {"LineToItselfDrawsNothing",
     [](TCanvas& c) {
       Pen(c, clBlack).MoveTo(7, 7);
       c.LineTo(7, 7);
       return QRect();
     },
     {}},
    {"FillRectLeavesRightColumnAndBottomRow",
     [](TCanvas& c) {
       c.Brush = {bsSolid, clBlue};
       c.FillRect(5, 5, 15, 12);
       return QRect(5, 5, 10, 7);
     },
     {{5, 5, clBlue}, {14, 11, clBlue}, {15, 11, kBack}, {14, 12, kBack}},
     true},
    {"FillRectInButtonFace",
     [](TCanvas& c) {
       c.Brush = {bsSolid, clBtnFace};
       c.FillRect(0, 0, 3, 3);
       return QRect(0, 0, 3, 3);
     },
     {{1, 1, kFace}},
     true},
    {"FillRectWithClearBrushDrawsNothing",
     [](TCanvas& c) {
       c.Brush = {bsClear, clBlue};
       c.FillRect(5, 5, 15, 12);
       return QRect();
     },
     {}},
    {"FillRectEmptyDrawsNothing",
     [](TCanvas& c) {
       c.Brush = {bsSolid, clBlue};
       c.FillRect(15, 5, 5, 12);
       c.FillRect(5, 5, 5, 12);
       return QRect();
     },
     {}},
    // The cell's top row holds no ink: with bsClear it keeps the background, and all ink lies in
    // the cell whose top-left is the given point (letters with and without descenders).
    {"TextClearInkInsideCellOnly",
     [](TCanvas& c) {
       c.Font = Arial(18);
       c.Brush = {bsClear, clWhite};
       c.TextOut(10, 8, "Agy");
       return QRect(10, 8, c.TextWidth("Agy"), 18);
     },
     {{10, 8, kBack}, {12, 8, kBack}}},
    {"TextSolidFillsCellOfHeight18",
     [](TCanvas& c) {
       c.Font = Arial(18);
       c.Brush = {bsSolid, clWhite};
       c.TextOut(10, 8, "AaBbCc");
       return QRect(10, 8, c.TextWidth("AaBbCc"), 18);
     },
     {{10, 8, clWhite}, {10, 25, clWhite}},
     true},
    // A height between two sizes' cells takes the smaller cell, never the taller one.
    {"TextHeightWithNoExactSizeTakesTheCellBelow",
     [](TCanvas& c) {
       const auto [height, cellBelow] = HeightBetweenCells();
       c.Font = Arial(height);
       c.Brush = {bsSolid, clWhite};
       c.TextOut(10, 8, "AaBbCc");
       return QRect(10, 8, c.TextWidth("AaBbCc"), cellBelow);
     },
     {{10, 8, clWhite}},
     true},
    {"EmptyTextDrawsNothing",
     [](TCanvas& c) {
       c.Font = Arial(18);
       c.Brush = {bsSolid, clWhite};
       c.TextOut(10, 8, "");
       return QRect();
     },
     {}},
};

class CanvasPixels : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasPixels, CoversExactlyItsPixels) {
  const CanvasCase& tc = GetParam();
  QImage image = Background();
  // What the canvas reports as changed is what a form flushes to the screen: it must hold every
  // pixel that changed, and be nothing when nothing changed.
  QRect reported;
  TCanvas canvas(&image, 0, 0, -1, -1,
                 [&](int x, int y, int w, int h) { reported |= QRect(x, y, w, h); });
  const QRect allowed = tc.draw(canvas);

  for (const Probe& p : tc.probes)
    EXPECT_EQ(Pixel(image, p.x, p.y), Resolve(p.colour)) << "pixel " << p.x << "," << p.y;
  const QRect ink = InkBounds(image, image.rect(), kBack);
  EXPECT_TRUE(reported.contains(ink) || ink.isNull())
      << "reported " << reported.x() << "," << reported.y() << " " << reported.width() << "x"
      << reported.height();
  if (allowed.isNull()) {
    EXPECT_TRUE(reported.isNull());
    EXPECT_TRUE(ink.isNull()) << "changed " << ink.x() << "," << ink.y() << " " << ink.width()
                              << "x" << ink.height();
  } else {
    ASSERT_FALSE(ink.isNull()) << "nothing drawn";
    EXPECT_TRUE(allowed.contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
        << " outside " << allowed.x() << "," << allowed.y() << " " << allowed.width() << "x"
        << allowed.height();
    if (tc.fills) {
      EXPECT_EQ(ink, allowed);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasPixels, ::testing::ValuesIn(kCases),
                         [](const auto& tpi) { return tpi.param.name; });

// Text sits on its baseline, not on the given y: its capitals start within the upper fifth of
// the cell and its descenders end within the cell.
TEST(CanvasText, InkFillsTheCellFromCapitalToDescender) {
  QImage image = Background();
  TCanvas canvas(&image);
  canvas.Font = Arial(18);
  canvas.Brush.Style = bsClear;
  canvas.TextOut(10, 8, "Hgy");
  const QRect ink = InkBounds(image, image.rect(), kBack);
  EXPECT_GE(ink.top(), 8 + 1);
  EXPECT_LE(ink.top(), 8 + 18 / 5);
  EXPECT_LE(ink.bottom(), 8 + 17);
  EXPECT_GE(ink.bottom(), 8 + 15);
  EXPECT_LE(ink.left(), 10 + 2);
}

// A negative height is the em: for an Arial-metric face, em 16 is the face whose cell is 18
// pixels (the window's TextHeight of 18 for its font of height -16).
TEST(CanvasText, NegativeHeightIsTheEmSize) {
  QImage em = Background(), cell = Background();
  TCanvas emCanvas(&em), cellCanvas(&cell);
  emCanvas.Font = Arial(-16);
  cellCanvas.Font = Arial(18);
  for (TCanvas* c : {&emCanvas, &cellCanvas}) {
    c->Brush.Style = bsClear;
    c->TextOut(4, 4, "AaBbCc");
  }
  EXPECT_EQ(emCanvas.TextWidth("AaBbCc"), cellCanvas.TextWidth("AaBbCc"));
  EXPECT_EQ(em, cell);

  TCanvas big(&em);
  big.Font = Arial(-32);
  EXPECT_NEAR(big.TextWidth("AaBbCc"), 2 * emCanvas.TextWidth("AaBbCc"), 2);
}

// Every cell height takes the tallest cell that fits, whatever sizes of the face were measured
// before and however its name is written: heights run down and then up again, the name's case
// changing from one to the next.
TEST(CanvasText, EveryHeightTakesTheTallestCellThatFits) {
  std::vector<int> heights;
  for (int h = 40; h >= 8; h -= 3) heights.push_back(h);
  for (int h = 9; h <= 41; h += 2) heights.push_back(h);
  const char* names[] = {"Arial", "arial", "ARIAL"};
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const int height = heights[i];
    int expected = 0;
    for (int px = 1; px <= 2 * height; ++px)
      if (const int cell = CellAtPixelSize(px); cell <= height) expected = std::max(expected, cell);
    QImage image = Background(160, 64);
    TCanvas canvas(&image);
    canvas.Font = Arial(height);
    canvas.Font.Name = names[i % 3];
    canvas.Brush = {bsSolid, clWhite};
    canvas.TextOut(2, 2, "AaBb");
    EXPECT_EQ(InkBounds(image, image.rect(), kBack).height(), expected)
        << "height " << height << " as " << names[i % 3];
  }
}

TEST(CanvasText, WidthIsTheAdvanceOfTheWholeText) {
  QImage image = Background();
  TCanvas canvas(&image);
  canvas.Font = Arial(18);
  EXPECT_EQ(canvas.TextWidth(""), 0);
  const int one = canvas.TextWidth("1"), two = canvas.TextWidth("12");
  EXPECT_GT(one, 0);
  EXPECT_NEAR(two, 2 * one, 1);  // digits share one advance
  // Bold text is wider: the style reaches the face.
  const int regular = canvas.TextWidth("AaBbCc mmm");
  canvas.Font.Style = {fsBold};
  EXPECT_GT(canvas.TextWidth("AaBbCc mmm"), regular);
}

// A paint box's canvas: origin at the box's top-left, nothing outside the box, and the changed
// rectangle reported in image coordinates, clipped to the box.
TEST(CanvasClip, BoxCanvasDrawsOnlyInsideItsBox) {
  QImage image = Background();
  std::vector<QRect> reported;
  TCanvas canvas(&image, 10, 12, 20, 15,
                 [&](int x, int y, int w, int h) { reported.emplace_back(x, y, w, h); });
  const QRect box(10, 12, 20, 15);

  canvas.Brush = {bsSolid, clWhite};
  canvas.FillRect(0, 0, 1, 1);
  EXPECT_EQ(Pixel(image, 10, 12), clWhite);
  EXPECT_EQ(InkBounds(image, image.rect(), kBack), QRect(10, 12, 1, 1));

  canvas.FillRect(-50, -50, 500, 500);
  Pen(canvas, clBlack).MoveTo(-5, 3);
  canvas.LineTo(60, 3);
  canvas.MoveTo(3, -5);
  canvas.LineTo(3, 60);
  canvas.Font = Arial(18);
  canvas.Brush.Style = bsClear;
  canvas.TextOut(12, 8, "AaBbCc");
  EXPECT_EQ(InkBounds(image, image.rect(), kBack), box);
  EXPECT_EQ(Pixel(image, 10 + 3, 12), clBlack);  // the lines reached the box's edges
  EXPECT_EQ(Pixel(image, 29, 12 + 3), clBlack);
  EXPECT_NE(InkBounds(image, QRect(22, 20, 8, 7), clWhite), QRect());  // text cut at the edge
  ASSERT_FALSE(reported.empty());
  for (const QRect& r : reported) EXPECT_TRUE(box.contains(r));
  EXPECT_EQ(reported[1], box);
}

// Without an image a canvas draws and reports nothing, and still measures and keeps its position.
TEST(CanvasClip, WithoutAnImageNothingIsDrawnButTextIsMeasured) {
  QImage image = Background();
  TCanvas drawn(&image);
  drawn.Font = Arial(18);
  int reports = 0;
  TCanvas none(nullptr, 0, 0, -1, -1, [&](int, int, int, int) { ++reports; });
  none.Font = Arial(18);
  std::vector<TCanvasCall> calls;
  none.SetTrace([&](const TCanvasCall& call) { calls.push_back(call); });
  none.Brush = {bsSolid, clWhite};
  none.FillRect(0, 0, 10, 10);
  none.MoveTo(1, 1);
  none.LineTo(8, 1);
  none.TextOut(0, 0, "Aa");
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(none.TextWidth("AaBb"), drawn.TextWidth("AaBb"));
  EXPECT_GT(none.TextWidth("AaBb"), 0);
}

// At a device pixel ratio of 2 a canvas still speaks logical pixels, and every logical pixel is
// two by two device pixels, with no blending at the edges.
TEST(CanvasScale, DevicePixelRatioTwoDoublesEveryPixel) {
  QImage image(64 * 2, 48 * 2, QImage::Format_RGB32);
  image.fill(kBack);
  image.setDevicePixelRatio(2);
  TCanvas canvas(&image);
  Pen(canvas, clBlack).MoveTo(5, 10);
  canvas.LineTo(15, 10);
  EXPECT_EQ(InkBounds(image, image.rect(), kBack), QRect(10, 20, 20, 2));
  EXPECT_TRUE(testsupport::AllPixels(image, QRect(10, 20, 20, 2), clBlack));

  canvas.Brush = {bsSolid, clBlue};
  canvas.FillRect(20, 20, 23, 22);
  EXPECT_EQ(InkBounds(image, QRect(32, 32, 64, 64), kBack), QRect(40, 40, 6, 4));
  EXPECT_TRUE(testsupport::AllPixels(image, QRect(40, 40, 6, 4), clBlue));

  canvas.Font = Arial(18);
  canvas.Brush.Style = bsClear;
  canvas.TextOut(4, 24, "Agy");
  const QRect ink = InkBounds(image, QRect(0, 46, 128, 50), kBack);
  EXPECT_TRUE(QRect(8, 48, 2 * canvas.TextWidth("Agy"), 36).contains(ink));
}

// A form's surface is Grayscale8 while every colour drawn is a grey, with the pixels RGB32 would
// have: lines, fills and antialiased text (which Qt blends with other rounding on Grayscale8, as on
// the button face #efefef) on any grey. Any other colour turns the image into RGB32 before it
// draws, keeping what was there. Each case draws the greys, then one more call, on both formats.
TEST(CanvasSurface, GreyscaleImageGivesTheSamePixelsAndTakesAColourWhenOneComes) {
  auto text = [](int x, int y, TColor ink, std::optional<TColor> back) {
    return [=](TCanvas& c) {
      c.Font = Arial(18, ink);
      c.Brush = {back ? bsSolid : bsClear, back.value_or(clWhite)};
      c.TextOut(x, y, "13  aAbB <-- cC");
    };
  };
  const std::vector<std::function<void(TCanvas&)>> greys = {
      [](TCanvas& c) {
        c.Brush = {bsSolid, clWhite};
        c.FillRect(4, 4, 150, 28);
        c.Brush.Color = 0x404040;
        c.FillRect(4, 28, 150, 56);
      },
      [](TCanvas& c) { Pen(c, clGray, 2).MoveTo(2, 2), c.LineTo(155, 40); },
      text(6, 6, clBlack, std::nullopt),
      text(6, 30, clWhite, std::nullopt),
      text(60, 16, clBlack, clGray),
      text(30, 36, clWhite, 0xD0D0D0),
      text(2, 40, clBlack, 0xEFEFEF),
  };
  struct Case {
    const char* name;
    std::function<void(TCanvas&)> draw;
    QImage::Format format;
  };
  const std::vector<Case> cases = {
      {"greys only", [](TCanvas&) {}, QImage::Format_Grayscale8},
      {"red line", [](TCanvas& c) { Pen(c, clRed).MoveTo(0, 55), c.LineTo(100, 55); },
       QImage::Format_RGB32},
      {"blue fill",
       [](TCanvas& c) {
         c.Brush = {bsSolid, clBlue};
         c.FillRect(120, 45, 130, 55);
       },
       QImage::Format_RGB32},
      {"green text", text(100, 20, 0x00A000, std::nullopt), QImage::Format_RGB32},
      {"grey text on dark grey", text(6, 30, clGray, std::nullopt), QImage::Format_Grayscale8},
      {"black text on a blue cell", text(6, 30, clBlack, clBlue), QImage::Format_RGB32},
      // A colour that draws no pixel takes no room: a line to its own start, a clear or empty fill.
      {"red calls that draw nothing",
       [](TCanvas& c) {
         Pen(c, clRed).MoveTo(40, 50), c.LineTo(40, 50);
         c.Brush = {bsClear, clRed};
         c.FillRect(0, 0, 20, 20);
         c.Brush.Style = bsSolid;
         c.FillRect(30, 30, 30, 40);
       },
       QImage::Format_Grayscale8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QImage grey(160, 60, QImage::Format_Grayscale8), rgb(160, 60, QImage::Format_RGB32);
    grey.fill(QColor(0xF0F0F0));
    rgb.fill(0xF0F0F0);
    TCanvas onGrey(&grey), onRgb(&rgb);
    for (const auto& draw : greys) draw(onGrey), draw(onRgb);
    k.draw(onGrey);
    k.draw(onRgb);
    EXPECT_EQ(grey.format(), k.format);
    EXPECT_EQ(grey.convertToFormat(QImage::Format_RGB32), rgb);
    EXPECT_NE(InkBounds(rgb, QRect(6, 6, 100, 18), 0xFFFFFF), QRect());  // the text drew ink
  }
}

// A text drawn again where every pixel it may touch is one grey is copied from what it left the
// last time on that grey: the copy must be what drawing gives, wherever it lands, and only for the
// same grey, ink and brush. Pass 0 draws, pass 1 draws on another grey, pass 2 copies.
TEST(CanvasSurface, TextsDrawnAgainOnOneGreyGiveTheSamePixels) {
  QImage grey(220, 130, QImage::Format_Grayscale8), rgb(220, 130, QImage::Format_RGB32);
  grey.fill(QColor(0xF0F0F0));
  rgb.fill(0xF0F0F0);
  TCanvas onGrey(&grey), onRgb(&rgb);
  auto both = [&](const std::function<void(TCanvas&)>& draw) { draw(onGrey), draw(onRgb); };
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    both([&](TCanvas& c) {
      c.Brush = {bsSolid, pass == 1 ? TColor(0xEFEFEF) : clWhite};
      c.FillRect(0, 0, 220, 130);
    });
    for (int row = 0; row < 4; ++row) {
      both([&](TCanvas& c) {
        c.Font = Arial(18, row % 2 == 0 ? clGray : clBlack);
        c.Brush = {row == 3 ? bsSolid : bsClear, 0xD0D0D0};
        c.TextOut(5 + 7 * pass + row, 4 + 30 * row, "AaBb <-- Cc " + std::to_string(row));
      });
    }
    // Drawn over another text: the ground is not one grey, so it is drawn.
    both([&](TCanvas& c) {
      c.Brush.Style = bsClear;
      c.TextOut(9 + 7 * pass, 6, "AaBb <-- Cc 1");
    });
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(grey.convertToFormat(QImage::Format_RGB32), rgb);
  }
}

// The trace sees every call with its arguments and the settings in force, before it draws.
TEST(CanvasTrace, SeesEachCallBeforeItDraws) {
  QImage image = Background();
  TCanvas canvas(&image);
  std::vector<TCanvasCall> calls;
  unsigned pixelWhenFillTraced = 0;
  canvas.SetTrace([&](const TCanvasCall& call) {
    calls.push_back(call);
    if (call.kind == TCanvasCall::FillRect) pixelWhenFillTraced = Pixel(image, 5, 5);
  });
  canvas.Brush = {bsSolid, clBlue};
  canvas.FillRect(5, 5, 7, 7);
  Pen(canvas, clRed).MoveTo(1, 1);
  canvas.LineTo(3, 1);
  canvas.Font = Arial(18);
  canvas.TextOut(20, 20, "Aa");
  canvas.SetTrace({});
  canvas.MoveTo(0, 0);

  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, TCanvasCall::FillRect);
  EXPECT_EQ((std::vector<int>{calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2}),
            (std::vector<int>{5, 5, 7, 7}));
  EXPECT_EQ(pixelWhenFillTraced, kBack);
  EXPECT_EQ(calls[0].brush.Color, clBlue);
  EXPECT_EQ(calls[1].kind, TCanvasCall::MoveTo);
  EXPECT_EQ(calls[2].kind, TCanvasCall::LineTo);
  EXPECT_EQ(calls[2].pen.Color, clRed);
  EXPECT_EQ(calls[3].kind, TCanvasCall::TextOut);
  EXPECT_EQ(calls[3].text, "Aa");
  EXPECT_EQ(calls[3].font.Height, 18);
}

}  // namespace
