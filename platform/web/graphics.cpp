// TCanvas in the browser: the pixel rules of graphics.h laid down as device-pixel rectangles and
// text on the page's surface layer, and the font resolution for Liberation Sans.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/text_model.h"
#include "platform/web/page.h"

namespace web_detail {

namespace {

// Liberation Sans (regular and bold alike): ascent 1854 and descent 434 in 2048 units per em.
// The cell is ascent plus descent rounded as a whole, as on the desktop (an em of 16 gives 18).
constexpr double ascentPerEm = 1854.0 / 2048.0;
constexpr double cellPerEm = (1854.0 + 434.0) / 2048.0;

int CellAt(int px) { return static_cast<int>(std::lround(px * cellPerEm)); }

}  // namespace

PageFont ResolveFont(const TFont& font) {
  PageFont f;
  if (font.Height > 0) {
    // The largest size whose cell is no taller than Height (1 if even its cell is taller).
    int px = std::max(1, static_cast<int>(font.Height / cellPerEm));
    while (px > 1 && CellAt(px) > font.Height) --px;
    while (CellAt(px + 1) <= font.Height) ++px;
    f.px = px;
  } else {
    f.px = font.Height < 0 ? -font.Height : 16;
  }
  f.bold = font.Style.Contains(fsBold);
  f.italic = font.Style.Contains(fsItalic);
  f.ascent = static_cast<int>(std::lround(f.px * ascentPerEm));
  f.cell = CellAt(f.px);
  return f;
}

}  // namespace web_detail

using web_detail::Rect;

struct TCanvas::Impl {
  TWebSurface* surface = nullptr;
  int ox = 0, oy = 0, clipW = -1, clipH = -1;
  std::function<void(int, int, int, int)> onDrawn;
  std::function<void(const TCanvasCall&)> trace;
  TTextModel* texts = nullptr;
  int px = 0, py = 0;  // current position

  // The font last resolved, and the advances of texts measured in it: a listing measures the
  // same few dozen texts on every paint, and each measurement is a call into the page.
  bool haveFont = false;
  TFont lastFont;
  web_detail::PageFont resolved;
  std::unordered_map<std::string, int> advances;

  const web_detail::PageFont& Font(const TFont& f) {
    if (!haveFont || f.Name != lastFont.Name || f.Height != lastFont.Height ||
        !(f.Style == lastFont.Style)) {
      resolved = web_detail::ResolveFont(f);
      lastFont = f;
      haveFont = true;
      advances.clear();
    }
    return resolved;
  }

  int Advance(const std::string& text, const TFont& f) {
    const web_detail::PageFont& font = Font(f);
    if (auto it = advances.find(text); it != advances.end()) return it->second;
    if (advances.size() >= 1024) advances.clear();
    const int advance = static_cast<int>(std::lround(web_detail::PageTextAdvance(text, font)));
    return advances.emplace(text, advance).first->second;
  }

  bool Drawable() const { return surface != nullptr; }

  // Area the canvas may touch, in surface pixels.
  Rect Bounds() const {
    Rect r{0, 0, surface->width(), surface->height()};
    if (clipW >= 0) r = r.Intersect({ox, oy, ox + clipW, oy + std::max(clipH, 0)});
    return r;
  }

  // Fills r (canvas coordinates) within the bounds; returns what it filled (surface pixels).
  Rect Fill(const Rect& r, TColor color) const {
    const Rect s = Rect{r.left + ox, r.top + oy, r.right + ox, r.bottom + oy}.Intersect(Bounds());
    web_detail::PageFill(surface->layer(), s, color);
    return s;
  }

  void Changed(const Rect& s) const {
    if (onDrawn && !s.Empty()) onDrawn(s.left, s.top, s.right - s.left, s.bottom - s.top);
  }

  void Trace(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const std::string& text,
             const TCanvas& c) const {
    if (trace) trace(TCanvasCall{kind, x1, y1, x2, y2, text, c.Pen, c.Brush, c.Font});
  }
};

TCanvas::TCanvas(TSurface* image, int ox, int oy, int clipW, int clipH,
                 std::function<void(int x, int y, int w, int h)> onDrawn)
    : d(std::make_unique<Impl>()) {
  d->surface = image;
  d->ox = ox;
  d->oy = oy;
  d->clipW = clipW;
  d->clipH = clipH;
  d->onDrawn = std::move(onDrawn);
}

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
  const int fx = d->px, fy = d->py;
  d->px = x;
  d->py = y;
  if ((fx == x && fy == y) || !d->Drawable()) return;

  // The same pixels as on the desktop: across a straight run a width-w pen covers
  // c - w/2 .. c - w/2 + w - 1; a diagonal (Bresenham's) puts a w x w block on each pixel.
  const int w = std::max(1, Pen.Width);
  const int half = w / 2;
  Rect changed{0, 0, 0, 0};
  auto add = [&changed](const Rect& r) {
    if (r.Empty()) return;
    changed = changed.Empty()
                  ? r
                  : Rect{std::min(changed.left, r.left), std::min(changed.top, r.top),
                         std::max(changed.right, r.right), std::max(changed.bottom, r.bottom)};
  };
  if (fy == y) {
    const int last = x > fx ? x - 1 : x + 1;
    add(d->Fill({std::min(fx, last), fy - half, std::max(fx, last) + 1, fy - half + w}, Pen.Color));
  } else if (fx == x) {
    const int last = y > fy ? y - 1 : y + 1;
    add(d->Fill({fx - half, std::min(fy, last), fx - half + w, std::max(fy, last) + 1}, Pen.Color));
  } else {
    int cx = fx, cy = fy;
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = x > cx ? 1 : -1, sy = y > cy ? 1 : -1;
    int err = dx + dy;
    while (cx != x || cy != y) {
      add(d->Fill({cx - half, cy - half, cx - half + w, cy - half + w}, Pen.Color));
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
  d->Changed(changed);
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
  d->Trace(TCanvasCall::FillRect, left, top, right, bottom, {}, *this);
  if (Brush.Style == bsClear || right <= left || bottom <= top || !d->Drawable()) return;
  const Rect filled = d->Fill({left, top, right, bottom}, Brush.Color);
  d->Changed(filled);
  if (d->texts != nullptr && !filled.Empty())
    d->texts->Cover(filled.left, filled.top, filled.right, filled.bottom);
}

int TCanvas::TextWidth(const std::string& text) {
  if (text.empty()) return 0;
  return d->Advance(text, Font);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  d->Trace(TCanvasCall::TextOut, x, y, 0, 0, text, *this);
  if (text.empty() || !d->Drawable()) return;
  const int advance = d->Advance(text, Font);
  const web_detail::PageFont& font = d->resolved;
  const Rect cell{x, y, x + advance, y + font.cell};
  if (Brush.Style == bsSolid) d->Fill(cell, Brush.Color);
  const Rect bounds = d->Bounds();
  web_detail::PageText(d->surface->layer(), x + d->ox, y + d->oy + font.ascent, text, font, advance,
                       Font.Color, bounds);
  // Glyphs may overhang their cell (italics, antialiased edges): report a margin as well.
  const Rect s{cell.left + d->ox, cell.top + d->oy, cell.right + d->ox, cell.bottom + d->oy};
  d->Changed(Rect{s.left - 2, s.top - 2, s.right + 2, s.bottom + 2}.Intersect(bounds));
  const Rect visible = s.Intersect(bounds);
  if (d->texts != nullptr && !visible.Empty())
    d->texts->Text(visible.left, visible.top, visible.right, visible.bottom, text);
}
