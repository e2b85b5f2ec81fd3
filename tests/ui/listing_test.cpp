// The solution listing and its frame: what the canvas receives, and the pixels on the window.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/search.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"

namespace {

struct Text {
  int x, y;  // top-left of the cell, in box coordinates
  std::string text;
  bool operator==(const Text&) const = default;
};

void PrintTo(const Text& t, std::ostream* os) {
  *os << "(" << t.x << "," << t.y << " \"" << t.text << "\")";
}

class Listing : public WindowFixture {
protected:
  // Runs DrawPath with a trace on the box's canvas; numbers are given by their right edge.
  std::vector<Text> TracedDrawPath() {
    std::vector<Text> texts;
    TCanvas* canvas = Form1->listbox->Canvas;
    canvas->SetTrace([&](const TCanvasCall& call) {
      if (call.kind != TCanvasCall::TextOut) return;
      EXPECT_EQ(call.font.Name, "arial");
      EXPECT_EQ(call.font.Height, 18);
      EXPECT_TRUE(call.font.Style.Empty());
      EXPECT_EQ(call.font.Color, clBlack);
      EXPECT_EQ(call.brush.Style, bsClear);
      texts.push_back({call.x1, call.y1, call.text});
    });
    DrawPath();
    canvas->SetTrace({});
    // Crossing numbers are placed by their right edge: report that edge instead of the left.
    for (Text& t : texts) {
      if (!t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0])))
        t.x += canvas->TextWidth(t.text);
    }
    return texts;
  }
};

// The first solution, line by line as the window shows it.
TEST_F(Listing, FirstSolutionMatchesTheExampleListing) {
  Go(1);
  const std::vector<Text> expected = {
      {40, 0, "1"},    {60, 0, "AaBbCc"},    {160, 0, "Aa -->"},    {260, 0, ""},
      {40, 20, "2"},   {60, 20, "BbCc"},     {160, 20, " <-- A"},   {260, 20, "Aa"},
      {40, 40, "3"},   {60, 40, "ABbCc"},    {160, 40, "bc -->"},   {260, 40, "a"},
      {40, 60, "4"},   {60, 60, "ABC"},      {160, 60, " <-- a"},   {260, 60, "abc"},
      {40, 80, "5"},   {60, 80, "AaBC"},     {160, 80, "BC -->"},   {260, 80, "bc"},
      {40, 100, "6"},  {60, 100, "Aa"},      {160, 100, " <-- Bb"}, {260, 100, "BbCc"},
      {40, 120, "7"},  {60, 120, "AaBb"},    {160, 120, "AB -->"},  {260, 120, "Cc"},
      {40, 140, "8"},  {60, 140, "ab"},      {160, 140, " <-- c"},  {260, 140, "ABCc"},
      {40, 160, "9"},  {60, 160, "abc"},     {160, 160, "ab -->"},  {260, 160, "ABC"},
      {40, 180, "10"}, {60, 180, "c"},       {160, 180, " <-- a"},  {260, 180, "AaBbC"},
      {40, 200, "11"}, {60, 200, "ac"},      {160, 200, "ac -->"},  {260, 200, "ABbC"},
      {60, 220, ""},   {260, 220, "AaBbCc"},
  };
  EXPECT_EQ(TracedDrawPath(), expected);
}

// Pixels of the same listing: each text inked, ink only inside the cells of the texts drawn
// (one pixel of slack for antialiasing at the sides), white everywhere else down to the last row.
TEST_F(Listing, FirstSolutionInkStaysInItsCells) {
  Go(1);
  const std::vector<Text> texts = TracedDrawPath();
  QApplication::processEvents();
  const QImage box = BoxImage();
  TCanvas* canvas = Form1->listbox->Canvas;
  std::vector<QRect> cells;
  for (const Text& t : texts) {
    if (t.text.empty()) continue;
    const int w = canvas->TextWidth(t.text);
    const bool number = std::isdigit(static_cast<unsigned char>(t.text[0])) != 0;
    cells.emplace_back(number ? t.x - w : t.x, t.y, w, 18);
  }
  for (const QRect& cell : cells)
    EXPECT_TRUE(HasInk(box, cell)) << "no ink in the cell at " << cell.x() << "," << cell.y();
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x) {
      if (box.pixel(x, y) == qRgb(255, 255, 255)) continue;
      bool inCell = false;
      for (const QRect& cell : cells) inCell = inCell || cell.adjusted(-1, 0, 1, 0).contains(x, y);
      ASSERT_TRUE(inCell) << "ink outside every text cell at " << x << "," << y;
    }
  EXPECT_EQ(InkRows(box), 12);  // 11 crossings and the final line
}

// What the box lists for the search states that matter: a reset, long and short solutions,
// two-digit numbers, and exhaustion (the search then holds no crossing: the start row alone).
TEST_F(Listing, StartRowLongestSolutionAndExhaustion) {
  std::vector<Text> texts = TracedDrawPath();  // right after creation: depth 0
  EXPECT_EQ(texts, (std::vector<Text>{{60, 0, "AaBbCc"}, {260, 0, ""}}));

  Go(111);  // the first solution of 19 crossings
  ASSERT_EQ(depth, 19);
  texts = TracedDrawPath();
  ASSERT_EQ(texts.size(), 19u * 4 + 2);
  for (int m = 1; m <= 19; ++m) {
    EXPECT_EQ(texts[(m - 1) * 4], (Text{40, 20 * (m - 1), std::to_string(m)}));
    const std::string& crossing = texts[(m - 1) * 4 + 2].text;
    const bool over = m % 2 == 1;
    EXPECT_TRUE(over ? crossing.size() > 4 && crossing.ends_with(" -->")
                     : crossing.size() > 5 && crossing.starts_with(" <-- "))
        << crossing;
  }
  EXPECT_EQ(texts[76], (Text{60, 380, ""}));
  EXPECT_EQ(texts[77], (Text{260, 380, "AaBbCc"}));
  QApplication::processEvents();
  const QImage box = BoxImage();
  EXPECT_EQ(InkRows(box), 20);
  EXPECT_FALSE(HasInk(box, QRect(0, 398, 360, 202))) << "the box is white below the final line";

  Go(1560 - 111 + 1);  // past the last solution
  ASSERT_EQ(searchStatus, ssExhausted);
  texts = TracedDrawPath();
  EXPECT_EQ(texts, (std::vector<Text>{{60, 0, "AaBbCc"}, {260, 0, ""}}));
}

// The sunken frame on the window's canvas: black top and left, grey bottom and right, two rings
// hugging the box, nothing drawn inside it. Pixel positions scale with the device pixel ratio.
TEST_F(Listing, FrameRingsAroundTheBox) {
  const QImage img = WindowImage();
  const int r = static_cast<int>(Form1->Handle()->devicePixelRatioF());
  const QRgb black = qRgb(0, 0, 0), gray = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
  auto at = [&](int x, int y) { return img.pixel(x * r, y * r); };
  for (int i = 0; i <= 1; ++i) {
    const int left = 326 + i, right = 689 - i, top = 6 + i, bottom = 609 - i;
    EXPECT_EQ(at(left, top), black);
    EXPECT_EQ(at(right, top), black) << "top-right corner, ring " << i;
    EXPECT_EQ(at(left, bottom), gray) << "bottom-left corner, ring " << i;
    EXPECT_EQ(at(right, bottom), gray);
    for (int x = left + 1; x < right; x += 37) {
      EXPECT_EQ(at(x, top), black) << x;
      EXPECT_EQ(at(x, bottom), gray) << x;
    }
    for (int y = top + 1; y < bottom; y += 41) {
      EXPECT_EQ(at(left, y), black) << y;
      EXPECT_EQ(at(right, y), gray) << y;
    }
  }
  // Inside: the box itself, white at its edge pixels (the start row is on the left only).
  EXPECT_EQ(at(328, 607), white);
  EXPECT_EQ(at(687, 8), white);
  EXPECT_EQ(at(687, 607), white);
  // Outside the outer ring: the window's face, not the frame.
  EXPECT_NE(at(325, 300), black);
  EXPECT_NE(at(690, 300), gray);
  if (r > 1) {  // each logical pixel is a solid r x r block
    EXPECT_EQ(img.pixel(326 * r + r - 1, 6 * r + r - 1), black);
    EXPECT_EQ(img.pixel(689 * r + r - 1, 609 * r + r - 1), gray);
  }
}

// Drawing outside a paint shows at once and stays until a repaint; the repaint then draws the
// same listing. Neither touches the frame.
TEST_F(Listing, ImmediateDrawingShowsAtOnceAndLastsUntilRepaint) {
  const QImage frameBefore = FrameImage();
  Go(3);  // goBtnClick draws outside any paint
  QApplication::processEvents();
  const QImage drawn = BoxImage();
  EXPECT_EQ(InkRows(drawn), 14);
  Repaint();
  EXPECT_EQ(BoxImage(), drawn) << "a repaint draws the same listing";

  ClearListbox(Form1->listbox);
  QApplication::processEvents();
  EXPECT_EQ(InkRows(BoxImage()), 0) << "the box turns white at once";
  QTest::qWait(20);
  EXPECT_EQ(InkRows(BoxImage()), 0) << "and stays white without a repaint";
  EXPECT_EQ(FrameImage(), frameBefore);

  ResetSearch();
  Repaint();
  EXPECT_EQ(InkRows(BoxImage()), 1) << "a repaint after a reset shows the start row";
  EXPECT_EQ(FrameImage(), frameBefore);
}

}  // namespace
