// Internal to platform/: the canvas's bookkeeping, kept once, and the primitives each front end gives it.
// (Origin, clip, hooks, current position, the pixels a pen covers, changed rectangles, the text
// model's cells and the per-font caches live here once.)
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/graphics.h"

namespace platform_detail {

// A rectangle of logical pixels [left, right) x [top, bottom); empty when either side is.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  Box Intersect(const Box& o) const;
  // The smallest box holding both; an empty box adds nothing.
  Box Union(const Box& o) const;
  Box Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// TCanvas's state and bookkeeping; TCanvas's calls (canvas_core.cpp) trace, keep the position,
// report what changed and tell the text model, and leave the pixels to the primitives below.
// Canvas coordinates are relative to the origin (ox, oy); surface coordinates are the surface's
// logical pixels.
class CanvasCore {
public:
  CanvasCore(TSurface* surface, int ox, int oy, int clipW, int clipH,
             std::function<void(int x, int y, int w, int h)> onDrawn);
  virtual ~CanvasCore();
  CanvasCore(const CanvasCore&) = delete;
  CanvasCore& operator=(const CanvasCore&) = delete;

  TSurface* surface;
  int ox, oy, clipW, clipH;  // as TCanvas's constructor has them
  std::function<void(int, int, int, int)> onDrawn;
  std::function<void(const TCanvasCall&)> trace;
  TTextModel* texts = nullptr;
  int px = 0, py = 0;  // current position

  void Trace(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const std::string& text,
             const TCanvas& c) const;
  // What the canvas may touch, in surface coordinates: the surface within the clip.
  Box Bounds() const;
  // False when there is no surface to draw on (calls still trace, move and measure).
  bool Drawable() const { return !SurfaceBox().Empty(); }
  // Reports r (canvas coordinates) as changed, limited to Bounds(); nothing when that is empty.
  void Changed(const Box& r) const;

  // ---- The front end's primitives (Fill and DrawText are called only while Drawable()) ----
  // Where the text of a TextOut went, in canvas coordinates: its character cell, and every
  // pixel it may have touched (glyphs may overhang the cell: italics, antialiased edges).
  struct Placed {
    Box cell, touched;
  };
  // The surface's extent in logical pixels, from (0, 0); empty when there is none.
  virtual Box SurfaceBox() const = 0;
  // Fills each of rects (canvas coordinates, none empty) with color, within Bounds().
  virtual void Fill(std::span<const Box> rects, TColor color) = 0;
  // Advance width of a non-empty text in font, as TCanvas::TextWidth has it (also without a
  // surface).
  virtual int Advance(const std::string& text, const TFont& font) = 0;
  // Draws a non-empty text as TCanvas::TextOut has it (its cell filled first with a solid brush),
  // within Bounds().
  virtual Placed DrawText(int x, int y, const std::string& text, const TFont& font,
                          const TBrush& brush) = 0;
};

// The front end's canvas: each front end defines it (its graphics.cpp).
std::unique_ptr<CanvasCore> NewCanvas(TSurface* surface, int ox, int oy, int clipW, int clipH,
                                      std::function<void(int x, int y, int w, int h)> onDrawn);

// What a front end's canvas keeps per font: the font last resolved (Resolved), and what it made
// of each text in that font (PerText: its advance, its shaped glyphs). A listing draws the same
// few dozen texts in one font on every paint, so a run of calls resolves the font once and makes
// each text once; another font drops them all. At most 1024 texts are kept.
template <typename Resolved, typename PerText>
class FontCache {
public:
  // The font f resolved: by resolve(f) when f differs from the last one in name, height or style.
  template <typename Resolve>
  const Resolved& Font(const TFont& f, const Resolve& resolve) {
    if (!have_ || f.Name != last_.Name || f.Height != last_.Height || f.Style != last_.Style) {
      resolved_ = resolve(f);
      last_ = f;
      have_ = true;
      texts_.clear();
    }
    return resolved_;
  }
  // What text is in the font last resolved (Font() first): make(text, resolved) the first time.
  template <typename Make>
  PerText& Text(const std::string& text, const Make& make) {
    if (auto it = texts_.find(text); it != texts_.end()) return it->second;
    if (texts_.size() >= 1024) texts_.clear();
    return texts_.emplace(text, make(text, resolved_)).first->second;
  }
  // The font last resolved.
  const Resolved& Current() const { return resolved_; }

private:
  bool have_ = false;
  TFont last_;
  Resolved resolved_{};
  std::unordered_map<std::string, PerText> texts_;
};

// The pixels LineTo covers from (fx, fy) up to (x, y), the end point excluded, with a pen width
// pixels wide (below 1 counts as 1), handed to fill as rectangles [left, right) x [top, bottom):
// one for a horizontal or vertical run, the pen's width across it; for a diagonal (Bresenham's) a
// width x width block on each of its pixels. A line to its own start covers nothing.
void LinePixels(int fx, int fy, int x, int y, int width,
                const std::function<void(int left, int top, int right, int bottom)>& fill);

}  // namespace platform_detail
