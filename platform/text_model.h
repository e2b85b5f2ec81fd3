// The off-screen model of the texts on a form's surface: each text with its cell, dropped when covered, read as lines and columns.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A text as it stands on the surface: its character cell (right column and bottom row excluded,
// already clipped to what its canvas may touch) and the text itself.
struct TTextRun {
  int left, top, right, bottom;
  std::string text;
  bool operator==(const TTextRun&) const = default;
};

// What the texts inside an area read as: lines from top to bottom, each split into the same
// columns from left to right. A column is a band of x that the texts of every line share: texts
// whose extents overlap across lines fall into one column, so a number drawn right-aligned and a
// text drawn at a fixed left edge each keep a column of their own. A cell is the texts of its
// line that lie in its column, in x order, joined by one blank and without blanks at either end;
// "" where its line has no text there.
struct TTextGrid {
  struct Line {
    int top, bottom;  // the vertical extent of its texts
    std::vector<std::string> cells;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  std::vector<int> columns;  // the left edge of each column
  bool operator==(const TTextGrid&) const = default;
};

// The texts a form's canvases drew and that nothing has covered since, in surface coordinates.
// It describes the pixels: a text goes when a fill, a clear or another text's cell touches its
// cell, since part of it is then hidden or garbled; lines drawn over a text leave it (a frame or
// a rule does not hide what it borders). Texts wholly outside their canvas's clip never enter.
class TTextModel {
public:
  // A text drawn with its cell at (left, top, right, bottom), clipped to the canvas's bounds by the
  // caller: drops the texts it touches, then is kept if any of its cell is visible and it has text.
  void Text(int left, int top, int right, int bottom, const std::string& text);
  // An area painted over (a fill, an opaque text background): drops the texts it touches.
  void Cover(int left, int top, int right, int bottom);
  // The whole surface painted over.
  void Clear();
  // Goes up with every change (so that a reader can keep what it read until the next one).
  unsigned long Version() const { return version_; }

  const std::vector<TTextRun>& Runs() const { return runs_; }
  // The texts whose cells lie inside (left, top, right, bottom), as lines and columns, with cell
  // coordinates relative to (left, top).
  TTextGrid Grid(int left, int top, int right, int bottom) const;

  // Called at the first change after Announced() (or after being set): whoever tells others about
  // changes schedules that once, rather than once per text.
  void SetOnChange(std::function<void()> onChange);
  // The change has been (or need not be) told; the next change calls OnChange again.
  void Announced() { changed_ = false; }

private:
  void Changed();
  std::vector<TTextRun> runs_;
  std::function<void()> onChange_;
  bool changed_ = false;
  unsigned long version_ = 0;
};
