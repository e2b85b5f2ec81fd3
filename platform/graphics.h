// Colours, pen, brush, font and the immediate-drawing canvas, with the pixel rules the program relies on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit_types.h"

class TTextModel;
namespace platform_detail {
class CanvasCore;
}

// A colour: 0xRRGGBB for plain colours; values with bit 31 set name a colour of the system
// palette, resolved when drawing (on this platform from the Fusion style's palette).
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clBtnFace = 0x80000000u | 15;  // face of buttons and dialogs

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A small set of font styles; {} is the empty set, {fsBold} bold.
class TFontStyles {
public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) bits_ = static_cast<std::uint8_t>(bits_ | (1u << s));
  }
  constexpr bool Contains(TFontStyle s) const { return (bits_ >> s) & 1u; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TFontStyles&) const = default;

private:
  std::uint8_t bits_ = 0;
};

// Pen for MoveTo/LineTo. Style is always solid and mode always copy. Width < 1 counts as 1.
struct TPen {
  int Width = 1;
  TColor Color = clBlack;
};

// Brush for FillRect and for the background of TextOut.
struct TBrush {
  TBrushStyle Style = bsSolid;
  TColor Color = clWhite;
};

// Font for TextOut and TextWidth. Height > 0: height of the character cell (letters plus
// internal leading), in pixels: the face is taken at the largest size whose cell is no taller
// than Height, so the cell is Height when some size gives exactly that, and otherwise the
// tallest cell below it (never a taller one; the smallest size if even its cell is taller).
// Height < 0: height of the characters alone (the em size). Height 0: an em of 16. The cell of a face is its ascent plus descent, rounded as a
// whole; for Arial's metrics an em of 16 has a cell of 18. A name without an installed face
// resolves through fontconfig ("arial" -> Liberation Sans).
struct TFont {
  std::string Name = "Arial";
  int Height = -16;
  TColor Color = clBlack;
  TFontStyles Style{};
};

// One drawing call as a canvas received it; a trace hook sees each call before it draws.
struct TCanvasCall {
  enum Kind : std::uint8_t { MoveTo, LineTo, FillRect, TextOut } kind;
  int x1, y1, x2, y2;  // MoveTo/LineTo/TextOut: (x1, y1); FillRect: left, top, right, bottom
  std::string text;    // TextOut only
  TPen pen;
  TBrush brush;
  TFont font;
};

// Draws on a surface in logical pixels, with its origin and clip set by whoever owns it (a form
// draws in client coordinates; a paint box at its own top-left, clipped to its bounds). Every call
// draws at once; what a form's canvas draws outside a paint shows without running paint handlers
// and stays until the next repaint. Lines and fills are never antialiased; text may be.
class TCanvas {
public:
  TPen Pen;
  TBrush Brush;
  TFont Font;

  // A canvas on an image with no window (used by the platform and by tests): origin (ox, oy) in
  // the image's logical pixels, clipped to (ox, oy, ox + clipW, oy + clipH); clipW < 0 = no clip
  // (the image's bounds only). The image may have a device pixel ratio above 1: the canvas still
  // works in logical pixels, and a logical pixel covers ratio x ratio image pixels. A null image
  // is drawn on as nothing. onDrawn, if set, runs after every call that changed pixels, with the
  // changed rectangle in image logical pixels, within the clip (a form uses it to schedule a
  // flush); it may cover a little more than the pixels that changed (antialiased text).
  TCanvas(TSurface* image, int ox = 0, int oy = 0, int clipW = -1, int clipH = -1,
          std::function<void(int x, int y, int w, int h)> onDrawn = {});
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Makes (x, y) the current position; draws nothing.
  void MoveTo(int x, int y);
  // Draws with Pen from the current position up to (x, y), the point itself excluded, then makes
  // (x, y) the current position. A pen of width 1 covers exactly the pixels of the segment less
  // its end point (Bresenham's for diagonals); horizontal and vertical lines cover a straight run
  // of pixels. Across a horizontal or vertical run a pen of width w covers c - w/2 up to
  // c - w/2 + w - 1 (width 2: c-1 and c). A line to the current position draws nothing.
  void LineTo(int x, int y);
  // Fills the pixels x in [left, right), y in [top, bottom) with Brush (right column and bottom
  // row excluded). Does nothing when Brush.Style is bsClear or the rectangle is empty.
  void FillRect(int left, int top, int right, int bottom);
  // Width in pixels that text takes in Font (its advance width, rounded once for the whole
  // text; 0 for an empty text). Text is UTF-8.
  int TextWidth(const std::string& text);
  // Draws text in Font with the top-left corner of its character cell at (x, y); the baseline lies
  // at y + ascent. With bsSolid the cell (TextWidth x cell height) is first filled with Brush.Color;
  // with bsClear the pixels between and behind the letters stay as they were. Empty text draws
  // nothing.
  void TextOut(int x, int y, const std::string& text);

  // Test seam: called with each call before it draws; pass {} to remove.
  void SetTrace(std::function<void(const TCanvasCall&)> trace);
  // For the platform: the model told of every text drawn (its cell clipped, image logical pixels)
  // and of every fill, so that it knows which texts the pixels show; nullptr for none.
  void SetTextModel(TTextModel* model);

private:
  // The front end's canvas: what every front end keeps alike, and its drawing primitives.
  std::unique_ptr<platform_detail::CanvasCore> d;
};
