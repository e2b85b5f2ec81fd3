// TCanvas's calls as every front end has them, around the front end's primitives (canvas_core.h).
#include "platform/canvas_core.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/text_model.h"

namespace platform_detail {

// Boxes that don't meet give an inverted result, not a zero one: 0..10 with 20..30 gives left 20,
// right 10. Changed therefore tests Empty() before it reports.
Box Box::Intersect(const Box& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

// An empty side is skipped so that its coordinates can't stretch the result.
Box Box::Union(const Box& o) const {
  if (o.Empty()) return *this;
  if (Empty()) return o;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
          std::max(bottom, o.bottom)};
}

CanvasCore::CanvasCore(TSurface* surface_, int ox_, int oy_, int clipW_, int clipH_,
                       std::function<void(int x, int y, int w, int h)> onDrawn_)
    : surface(surface_),
      ox(ox_),
      oy(oy_),
      clipW(clipW_),
      clipH(clipH_),
      onDrawn(std::move(onDrawn_)) {}

CanvasCore::~CanvasCore() = default;

// Coordinates are passed on as the caller gave them, before offset and clip. The drawing calls
// trace before their early returns, so a call that paints nothing is still traced.
void CanvasCore::Trace(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2,
                       const std::string& text, const TCanvas& c) const {
  if (trace) trace(TCanvasCall{kind, x1, y1, x2, y2, text, c.Pen, c.Brush, c.Font});
}

// The drawable area in surface coordinates. A negative clipW means no clip beyond the surface
// itself, while a negative clipH counts as 0 and leaves nothing to draw on.
Box CanvasCore::Bounds() const {
  const Box whole = SurfaceBox();
  if (clipW < 0) return whole;
  return whole.Intersect({ox, oy, ox + clipW, oy + std::max(clipH, 0)});
}

// Takes canvas coordinates and reports surface ones, cut to the bounds; a change wholly outside
// them is not reported.
void CanvasCore::Changed(const Box& r) const {
  if (!onDrawn) return;
  const Box s = r.Moved(ox, oy).Intersect(Bounds());
  if (!s.Empty()) onDrawn(s.left, s.top, s.right - s.left, s.bottom - s.top);
}

void LinePixels(int fx, int fy, int x, int y, int width,
                const std::function<void(int left, int top, int right, int bottom)>& fill) {
  if (fx == x && fy == y) return;
  // Across a straight run a width-w pen covers c - w/2 .. c - w/2 + w - 1 (width 1 exactly c,
  // width 2 c-1 and c).
  const int w = std::max(1, width);
  const int half = w / 2;
  if (fy == y) {
    // The end pixel is left out, whichever way the line runs: from 10 to 4, last is 5 and the fill
    // spans 5 up to but not including 11.
    const int last = x > fx ? x - 1 : x + 1;
    fill(std::min(fx, last), fy - half, std::max(fx, last) + 1, fy - half + w);
  } else if (fx == x) {
    const int last = y > fy ? y - 1 : y + 1;
    fill(fx - half, std::min(fy, last), fx - half + w, std::max(fy, last) + 1);
  } else {
    // Bresenham from the start towards the end, stopping before the end.
    int cx = fx, cy = fy;
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = x > cx ? 1 : -1, sy = y > cy ? 1 : -1;
    // dy is held negative, so err weighs both axes in one sum. From (0,0) to (3,1) it starts at 3
    // - 1 = 2, and the blocks land at (0,0), (1,0) and (2,1).
    int err = dx + dy;
    while (cx != x || cy != y) {
      fill(cx - half, cy - half, cx - half + w, cy - half + w);
      // Taken once before either update, so both tests judge the same error and one pass can step
      // in x and y together, which makes the diagonal move.
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        cx += sx;
      }
      if (e2 <= dx) {
        err += dx;
        cy += sy;
      }
    }
  }
}

}  // namespace platform_detail

using platform_detail::Box;

TCanvas::TCanvas(TSurface* image, int ox, int oy, int clipW, int clipH,
                 std::function<void(int x, int y, int w, int h)> onDrawn)
    : d(platform_detail::NewCanvas(image, ox, oy, clipW, clipH, std::move(onDrawn))) {}

TCanvas::~TCanvas() = default;

void TCanvas::SetTrace(std::function<void(const TCanvasCall&)> trace) {
  d->trace = std::move(trace);
}

void TCanvas::SetTextModel(TTextModel* model) { d->texts = model; }

void TCanvas::MoveTo(int x, int y) {
  d->Trace(TCanvasCall::MoveTo, x, y, 0, 0, {}, *this);
  d->px = x;
  d->py = y;
}

void TCanvas::LineTo(int x, int y) {
  d->Trace(TCanvasCall::LineTo, x, y, 0, 0, {}, *this);
  // The pen moves before the early return, so a line that can't be drawn still sets the start of
  // the next one.
  const int fx = d->px, fy = d->py;
  d->px = x;
  d->py = y;
  if ((fx == x && fy == y) || !d->Drawable()) return;
  // A straight line is one rectangle; a diagonal one block per pixel, filled in one go.
  std::vector<Box> pixels;
  Box changed;
  platform_detail::LinePixels(fx, fy, x, y, Pen.Width, [&](int l, int t, int r, int b) {
    pixels.push_back({l, t, r, b});
    changed = changed.Union(pixels.back());
  });
  d->Fill(pixels, Pen.Color);
  d->Changed(changed);
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
  d->Trace(TCanvasCall::FillRect, left, top, right, bottom, {}, *this);
  // A clear brush returns before Cover, so texts already under the rectangle stay in the model.
  if (Brush.Style == bsClear || right <= left || bottom <= top || !d->Drawable()) return;
  const Box rect{left, top, right, bottom};
  d->Fill({&rect, 1}, Brush.Color);
  d->Changed(rect);
  if (d->texts == nullptr) return;
  // Only the part inside the bounds was painted, so only that part may cover texts in the model,
  // which works in surface coordinates.
  const Box covered = rect.Moved(d->ox, d->oy).Intersect(d->Bounds());
  d->texts->Cover(covered.left, covered.top, covered.right, covered.bottom);
}

int TCanvas::TextWidth(const std::string& text) {
  if (text.empty()) return 0;
  return d->Advance(text, Font);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  d->Trace(TCanvasCall::TextOut, x, y, 0, 0, text, *this);
  if (text.empty() || !d->Drawable()) return;
  // Two boxes come back: touched goes to the change report, cell to the text model.
  const platform_detail::CanvasCore::Placed placed = d->DrawText(x, y, text, Font, Brush);
  d->Changed(placed.touched);
  if (d->texts == nullptr) return;
  // The cell is clipped but the text is handed over whole, even when part of it falls outside the
  // bounds.
  const Box cell = placed.cell.Moved(d->ox, d->oy).Intersect(d->Bounds());
  d->texts->Text(cell.left, cell.top, cell.right, cell.bottom, text);
}
