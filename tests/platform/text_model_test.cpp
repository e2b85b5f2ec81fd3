// The off-screen text model: which texts survive a drawing sequence on a box's canvas, and how they read as lines and columns.
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/text_model.h"

namespace {

// A box of 100x60 at (20, 10) on a 200x100 image, as a paint box's canvas sees it.
constexpr int kBoxLeft = 20, kBoxTop = 10, kBoxWidth = 100, kBoxHeight = 60;

// A text expected in the model: the top-left of its cell as drawn, in box coordinates; the
// model holds the part of the cell inside the box.
struct Expected {
  int x, y;
  std::string text;
};

struct ModelCase {
  std::string name;
  std::function<void(TCanvas&)> draw;
  std::vector<Expected> runs;  // in the order they were drawn
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

void PrintTo(const TTextRun& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << " \"" << r.text
      << "\")";
}

namespace {

TCanvas& Clear(TCanvas& c) {
  c.Brush.Style = bsClear;
  return c;
}
TCanvas& Solid(TCanvas& c, TColor colour = clWhite) {
  c.Brush.Style = bsSolid;
  c.Brush.Color = colour;
  return c;
}

const ModelCase kCases[] = {
    {"TextIsKept", [](TCanvas& c) { Clear(c).TextOut(5, 0, "Aa"); }, {{5, 0, "Aa"}}},
    {"EmptyTextIsNothing", [](TCanvas& c) { Clear(c).TextOut(5, 0, ""); }, {}},
    {"TextsSideBySideStay",
     [](TCanvas& c) {
       Clear(c).TextOut(0, 0, "1");
       c.TextOut(40, 0, "Bb");
       c.TextOut(0, 20, "2");
     },
     {{0, 0, "1"}, {40, 0, "Bb"}, {0, 20, "2"}}},
    {"FillOverTextDropsIt",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "Aa");
       c.TextOut(5, 20, "Bb");
       Solid(c).FillRect(0, 18, 100, 45);  // from the row below Aa's cell into Bb's
     },
     {{5, 0, "Aa"}}},
    {"FillTouchingOneCornerDropsIt",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 5, "Aa");
       Solid(c, clRed).FillRect(0, 0, 6, 6);
     },
     {}},
    {"FillBesideTextLeavesIt",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "Aa");
       Solid(c).FillRect(0, 30, 100, 60);  // below the cell
       Solid(c).FillRect(0, 0, 5, 30);     // left of it, the cell's first column excluded
     },
     {{5, 0, "Aa"}}},
    {"ClearBrushFillIsNoCover",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "Aa");
       c.FillRect(0, 0, 100, 60);
     },
     {{5, 0, "Aa"}}},
    {"ClearingTheBoxDropsAll",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "Aa");
       c.TextOut(5, 20, "Bb");
       Solid(c).FillRect(0, 0, kBoxWidth, kBoxHeight);
       Clear(c).TextOut(5, 40, "Cc");
     },
     {{5, 40, "Cc"}}},
    {"TextOverTextReplacesIt",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "AaBb");
       c.TextOut(10, 5, "Cc");
     },
     {{10, 5, "Cc"}}},
    {"OpaqueTextOverTextReplacesIt",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "AaBb");
       Solid(c).TextOut(5, 0, "Cc");
     },
     {{5, 0, "Cc"}}},
    {"LinesLeaveText",
     [](TCanvas& c) {
       Clear(c).TextOut(5, 0, "Aa");
       c.MoveTo(0, 8);
       c.LineTo(100, 8);
     },
     {{5, 0, "Aa"}}},
    {"CutAtTheRightEdge",
     [](TCanvas& c) { Clear(c).TextOut(90, 0, "AaBbCc"); },
     {{90, 0, "AaBbCc"}}},
    {"CutAtTheBottomEdge", [](TCanvas& c) { Clear(c).TextOut(0, 50, "Aa"); }, {{0, 50, "Aa"}}},
    {"OutsideTheBoxIsNothing",
     [](TCanvas& c) {
       Clear(c).TextOut(100, 0, "Aa");
       c.TextOut(0, -40, "Bb");
       c.TextOut(-60, 0, "Cc");
     },
     {}},
    {"CutAtTheLeftEdgeKeepsItsVisiblePart",
     [](TCanvas& c) { Clear(c).TextOut(-5, 0, "AaBb"); },
     {{-5, 0, "AaBb"}}},
};

class TextModelCases : public ::testing::TestWithParam<ModelCase> {};

TEST_P(TextModelCases, KeepsExactlyTheTextsThePixelsShow) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  TTextModel model;
  TCanvas canvas(&image, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
  canvas.Font = TFont{"arial", 18, clBlack, {}};
  canvas.SetTextModel(&model);
  GetParam().draw(canvas);

  // Each expected cell: TextWidth by the font's cell of 18, in image coordinates, cut by the box.
  std::vector<TTextRun> expected;
  for (const Expected& e : GetParam().runs) {
    const int left = kBoxLeft + e.x, top = kBoxTop + e.y;
    expected.push_back({std::max(left, kBoxLeft), std::max(top, kBoxTop),
                        std::min(left + canvas.TextWidth(e.text), kBoxLeft + kBoxWidth),
                        std::min(top + 18, kBoxTop + kBoxHeight), e.text});
  }
  EXPECT_EQ(model.Runs(), expected);
}

INSTANTIATE_TEST_SUITE_P(TextModel, TextModelCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

// The model tells of a change once until told it was announced, and not of drawing that
// changes no text.
TEST(TextModel, TellsOfTheFirstChangeOnly) {
  TTextModel model;
  int told = 0;
  model.SetOnChange([&] { ++told; });
  model.Cover(0, 0, 10, 10);  // nothing to drop
  EXPECT_EQ(told, 0);
  model.Text(0, 0, 10, 10, "a");
  model.Text(0, 20, 10, 30, "b");
  model.Clear();
  EXPECT_EQ(told, 1);
  model.Announced();
  model.Clear();  // already empty
  EXPECT_EQ(told, 1);
  model.Text(0, 0, 10, 10, "c");
  EXPECT_EQ(told, 2);
}

// Lines from top to bottom and the same columns on every line: a right-aligned number keeps its
// column whatever its width, a line without a text in a column has "" there, blanks at the ends
// of a text are dropped, and texts outside the area are not read.
TEST(TextModel, GridReadsLinesAndColumns) {
  TTextModel model;
  auto text = [&](int x, int y, int w, const std::string& s) {
    model.Text(x, y, x + w, y + 18, s);
  };
  // An area at (100, 50) of 300x100; the texts in surface coordinates, drawn in no order.
  text(100 + 60, 50 + 20, 40, "BbCc");
  text(100 + 31, 50 + 0, 9, "1");
  text(100 + 60, 50 + 0, 60, "AaBbCc");
  text(100 + 160, 50 + 20, 50, " <-- A");
  text(100 + 160, 50 + 0, 50, "Aa -->");
  text(100 + 22, 50 + 20, 18, "12");
  text(100 + 260, 50 + 20, 20, "Aa");
  text(100 + 260, 50 + 40, 60, "AaBbCc");
  text(0, 50, 20, "outside");

  const TTextGrid grid = model.Grid(100, 50, 400, 150);
  EXPECT_EQ(grid.columns, (std::vector<int>{22, 60, 160, 260}));
  ASSERT_EQ(grid.lines.size(), 3u);
  EXPECT_EQ(grid.lines[0].cells, (std::vector<std::string>{"1", "AaBbCc", "Aa -->", ""}));
  EXPECT_EQ(grid.lines[1].cells, (std::vector<std::string>{"12", "BbCc", "<-- A", "Aa"}));
  EXPECT_EQ(grid.lines[2].cells, (std::vector<std::string>{"", "", "", "AaBbCc"}));
  EXPECT_EQ(grid.lines[1].top, 20);
  EXPECT_EQ(grid.lines[1].bottom, 38);

  EXPECT_TRUE(TTextModel().Grid(0, 0, 100, 100).lines.empty());
}

// Two texts of one line that share a column band (bridged by a wider text on another line) are
// read as one cell, in x order.
TEST(TextModel, GridJoinsTextsOfOneColumn) {
  TTextModel model;
  model.Text(0, 0, 100, 18, "a wide heading");
  model.Text(50, 20, 70, 38, "b");
  model.Text(10, 20, 30, 38, "a");
  const TTextGrid grid = model.Grid(0, 0, 200, 100);
  EXPECT_EQ(grid.columns, std::vector<int>{0});
  ASSERT_EQ(grid.lines.size(), 2u);
  EXPECT_EQ(grid.lines[1].cells, (std::vector<std::string>{"a b"}));
}

// The edges that decide the grid: cells are half-open, so texts that merely touch keep columns of
// their own, and texts share a line when they overlap by half the lower one's height, not only
// when they overlap wholly.
TEST(TextModel, GridBoundaries) {
  struct Case {
    const char* name;
    std::vector<TTextRun> runs;
    std::vector<int> columns;
    std::vector<std::vector<std::string>> lines;
  };
  const Case cases[] = {
      {"touching texts are two columns",
       {{0, 0, 20, 18, "a"}, {20, 0, 40, 18, "b"}},
       {0, 20},
       {{"a", "b"}}},
      {"overlapping texts are one column",
       {{0, 0, 21, 18, "a"}, {20, 20, 40, 38, "b"}},
       {0},
       {{"a"}, {"b"}}},
      {"half the height shared is one line",
       {{0, 0, 20, 18, "a"}, {40, 9, 60, 27, "b"}},
       {0, 40},
       {{"a", "b"}}},
      {"less than half is two lines",
       {{0, 0, 20, 18, "a"}, {40, 10, 60, 28, "b"}},
       {0, 40},
       {{"a", ""}, {"", "b"}}},
  };
  for (const Case& c : cases) {
    TTextModel model;
    for (const TTextRun& run : c.runs)
      model.Text(run.left, run.top, run.right, run.bottom, run.text);
    const TTextGrid grid = model.Grid(0, 0, 100, 100);
    EXPECT_EQ(grid.columns, c.columns) << c.name;
    std::vector<std::vector<std::string>> lines;
    for (const TTextGrid::Line& line : grid.lines) lines.push_back(line.cells);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

}  // namespace
