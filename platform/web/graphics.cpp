// TCanvas in the browser: the pixel rules of graphics.h laid down as device-pixel rectangles and
// text on the page's surface layer, and the font resolution for Liberation Sans.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/canvas_core.h"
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

namespace {

using platform_detail::Box;

web_detail::Rect ToRect(const Box& b) { return {b.left, b.top, b.right, b.bottom}; }

// The canvas on a layer of the page: every call goes to the page as device-pixel rectangles and
// text; the advances of texts are measured by the page.
class WebCanvas final : public platform_detail::CanvasCore {
public:
  using CanvasCore::CanvasCore;

  // The font last resolved, and the advances measured in it (each measurement is a call into the
  // page).
  platform_detail::FontCache<web_detail::PageFont, int> fonts;

  Box SurfaceBox() const override {
    if (surface == nullptr) return {};
    return {0, 0, surface->width(), surface->height()};
  }

  void Fill(std::span<const Box> rects, TColor color) override {
    const Box bounds = Bounds();
    for (const Box& r : rects) {
      const Box s = r.Moved(ox, oy).Intersect(bounds);
      if (!s.Empty()) web_detail::PageFill(surface->layer(), ToRect(s), color);
    }
  }

  int Advance(const std::string& text, const TFont& f) override {
    fonts.Font(f, web_detail::ResolveFont);
    return fonts.Text(text, [](const std::string& t, const web_detail::PageFont& font) {
      return static_cast<int>(std::lround(web_detail::PageTextAdvance(t, font)));
    });
  }

  Placed DrawText(int x, int y, const std::string& text, const TFont& f,
                  const TBrush& brush) override {
    const int advance = Advance(text, f);
    const web_detail::PageFont& font = fonts.Current();
    const Box cell{x, y, x + advance, y + font.cell};
    if (brush.Style == bsSolid) Fill({&cell, 1}, brush.Color);
    web_detail::PageText(surface->layer(), x + ox, y + oy + font.ascent, text, font, advance,
                         f.Color, ToRect(Bounds()));
    // The page does not say where the glyphs' ink went: a margin around the cell holds it.
    return {cell, {cell.left - 2, cell.top - 2, cell.right + 2, cell.bottom + 2}};
  }
};

}  // namespace

std::unique_ptr<platform_detail::CanvasCore> platform_detail::NewCanvas(
    TSurface* image, int ox, int oy, int clipW, int clipH,
    std::function<void(int x, int y, int w, int h)> onDrawn) {
  return std::make_unique<WebCanvas>(image, ox, oy, clipW, clipH, std::move(onDrawn));
}
