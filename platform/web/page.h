// Internal to platform/web/: the page's client area (drawing layers, controls, DOM mirror) and the
// calls into the page's script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/graphics.h"

// One layer of the page's client area as canvas calls see it: a size in logical (CSS) pixels,
// drawn by the page at device pixels. The surface layer is what canvases draw on; above it lies
// the controls layer with the labels and buttons (they paint themselves, as widgets do on the
// desktop), transparent elsewhere.
class TWebSurface {
public:
  enum Layer : std::uint8_t { Surface = 0, Controls = 1 };
  TWebSurface(Layer layer, int width, int height) : layer_(layer), width_(width), height_(height) {}
  Layer layer() const { return layer_; }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  Layer layer_;
  int width_, height_;
};

namespace web_detail {

// A font as the page draws it: the pixel (em) size of Liberation Sans, its style, and the
// character cell the canvas rules give it (baseline `ascent` below the cell's top).
struct PageFont {
  int px = 16;
  bool bold = false, italic = false;
  int ascent = 0, cell = 0;
};
PageFont ResolveFont(const TFont& font);

// Logical-pixel rectangle [left, right) x [top, bottom).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  Rect Intersect(const Rect& o) const;
};

}  // namespace web_detail

// The registry of the client area's controls (no widget: the controls are drawn on the controls
// layer), as the form hands it to each control it builds (the control site's parent), and which
// draws them. Ids number every control of the form in creation order; the DOM mirror keys its
// elements by them.
class TWebControlRegistry {
public:
  TWebControlRegistry(int width, int height, TColor formColor)
      : layer(TWebSurface::Controls, width, height), color(formColor) {}
  TWebSurface layer;
  TColor color;
  int nextId = 0;
  // Shown on the page: before that nothing is drawn (the page paints everything when it shows).
  bool shown = false;

  struct Box {
    TPaintBox* box;
    int id;
  };
  struct Label {
    TLabel* label;
    int id;
    web_detail::PageFont font;
    TColor textColor;
  };
  struct Button {
    TBitBtn* button;
    int id;
    web_detail::PageFont font;
    TColor textColor;
  };
  std::vector<Box> boxes;
  std::vector<Label> labels;
  std::vector<Button> buttons;

  // The button a press of the primary pointer went down on, and whether the pointer is over it.
  TBitBtn* pressed = nullptr;
  bool pressedInside = false;

  void DrawLabel(const Label& label, int oldWidth, int oldHeight) const;
  void DrawButton(const Button& button) const;
  void DrawControls() const;
  const Button* FindButton(const TBitBtn* button) const;
};

namespace web_detail {

// Drawing on one layer, in logical pixels; the page maps them onto device pixels. Drawing and
// MirrorText are held in a buffer until PageFlush hands them to the page, in one call, in order:
// every event's handling ends with it, before the browser paints.
void PageFlush();
void PageFill(TWebSurface::Layer layer, const Rect& r, TColor color);
// Makes r transparent (the controls layer between its controls).
void PageClear(TWebSurface::Layer layer, const Rect& r);
// Text with its baseline's left end at (x, baseline), advance pixels wide, clipped to clip.
void PageText(TWebSurface::Layer layer, int x, int baseline, const std::string& text,
              const PageFont& font, int advance, TColor color, const Rect& clip);
// Advance width of text in font, in logical pixels (unrounded).
double PageTextAdvance(const std::string& text, const PageFont& font);

// The window's frame as the page has it: the document title, the client area's size and colour.
void PageShow(const std::string& caption, int width, int height, TColor color);
// The icon as a picture of width x height RGBA pixels (the page's favicon).
void PageIcon(const std::uint8_t* rgba, int width, int height);

// The DOM mirror for assistive technology, one element per control, keyed by its id.
// A button, lying over the drawn one at `place` (client-area pixels).
void MirrorButton(int id, const std::string& caption, const Rect& place);
void MirrorText(int id, const std::string& text, bool status);
// rows: cells separated by '\x1f', rows by '\x1e'; header likewise (one row, "" for none);
// caption: what the table shows as a whole ("" for none); descriptions: how each row is said,
// separated by '\x1e' ("" for none).
void MirrorTable(int id, const std::string& name, const std::string& caption,
                 const std::string& header, const std::string& rows,
                 const std::string& descriptions);
// The control with this id is gone.
void MirrorRemove(int id);

// 0xRRGGBB of a colour, system colours resolved to the page's palette (the desktop's Fusion one).
std::uint32_t Rgb(TColor color);

}  // namespace web_detail
