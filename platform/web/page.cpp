// The calls from the program into the page's script (rcPage in site/page.js), and colours.
#include "platform/web/page.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, rc_page_fill, (int layer, int l, int t, int r, int b, int rgb), {
  Module.rcPage.fill(layer, l, t, r, b, rgb);
});
EM_JS(void, rc_page_text, (int layer, int x, int baseline, const char* text, int px, int bold,
                           int italic, int rgb, int clipped, int cl, int ct, int cr, int cb), {
  Module.rcPage.text(layer, x, baseline, UTF8ToString(text), px, bold, italic, rgb, clipped, cl, ct,
                     cr, cb);
});
EM_JS(double, rc_page_advance, (const char* text, int px, int bold, int italic), {
  return Module.rcPage.advance(UTF8ToString(text), px, bold, italic);
});
EM_JS(void, rc_page_show, (const char* caption, int w, int h, int rgb), {
  Module.rcPage.show(UTF8ToString(caption), w, h, rgb);
});
EM_JS(void, rc_page_icon, (const void* rgba, int w, int h), {
  Module.rcPage.icon(HEAPU8.slice(rgba, rgba + w * h * 4), w, h);
});
EM_JS(void, rc_mirror_remove, (int id), {
  Module.rcPage.mirrorRemove(id);
});
EM_JS(void, rc_mirror_button, (int id, const char* caption), {
  Module.rcPage.mirrorButton(id, UTF8ToString(caption));
});
EM_JS(void, rc_mirror_text, (int id, const char* text, int status), {
  Module.rcPage.mirrorText(id, UTF8ToString(text), status);
});
EM_JS(void, rc_mirror_table,
      (int id, const char* name, const char* caption, const char* header, const char* rows), {
  Module.rcPage.mirrorTable(id, UTF8ToString(name), UTF8ToString(caption), UTF8ToString(header),
                            UTF8ToString(rows));
});
// clang-format on

namespace web_detail {

Rect Rect::Intersect(const Rect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

std::uint32_t Rgb(TColor color) {
  if ((color & 0x80000000u) == 0) return color & 0xFFFFFFu;
  // System colours by their classic index, as the desktop's Fusion palette has them.
  switch (color & 0xFFu) {
    case 5: return 0xFFFFFF;   // window background
    case 8: return 0x000000;   // window text
    case 13: return 0x308CC6;  // highlight
    case 14: return 0xFFFFFF;  // highlighted text
    case 16: return 0x9F9F9F;  // button shadow
    case 18: return 0x000000;  // button text
    case 20: return 0xFFFFFF;  // button highlight
    case 15:                   // button face
    default: return 0xEFEFEF;
  }
}

void PageFill(TWebSurface::Layer layer, const Rect& r, TColor color) {
  if (r.Empty()) return;
  rc_page_fill(layer, r.left, r.top, r.right, r.bottom, static_cast<int>(Rgb(color)));
}

void PageClear(TWebSurface::Layer layer, const Rect& r) {
  if (r.Empty()) return;
  rc_page_fill(layer, r.left, r.top, r.right, r.bottom, -1);  // -1: no colour, transparent
}

void PageText(TWebSurface::Layer layer, int x, int baseline, const std::string& text,
              const PageFont& font, int advance, TColor color, const Rect& clip) {
  if (text.empty() || clip.Empty()) return;
  // Clipping costs the page a save and restore of its state: only for text that may reach past
  // the clip (its cell with a margin for overhanging glyphs).
  constexpr int margin = 4;
  const int top = baseline - font.ascent;
  const bool inside = x - margin >= clip.left && x + advance + margin <= clip.right &&
                      top - margin >= clip.top && top + font.cell + margin <= clip.bottom;
  rc_page_text(layer, x, baseline, text.c_str(), font.px, font.bold, font.italic,
               static_cast<int>(Rgb(color)), !inside, clip.left, clip.top, clip.right, clip.bottom);
}

double PageTextAdvance(const std::string& text, const PageFont& font) {
  return rc_page_advance(text.c_str(), font.px, font.bold, font.italic);
}

void PageShow(const std::string& caption, int width, int height, TColor color) {
  rc_page_show(caption.c_str(), width, height, static_cast<int>(Rgb(color)));
}

void PageIcon(const std::uint8_t* rgba, int width, int height) {
  rc_page_icon(rgba, width, height);
}

void MirrorRemove(int id) { rc_mirror_remove(id); }

void MirrorButton(int id, const std::string& caption) { rc_mirror_button(id, caption.c_str()); }

void MirrorText(int id, const std::string& text, bool status) {
  rc_mirror_text(id, text.c_str(), status);
}

void MirrorTable(int id, const std::string& name, const std::string& caption,
                 const std::string& header, const std::string& rows) {
  rc_mirror_table(id, name.c_str(), caption.c_str(), header.c_str(), rows.c_str());
}

}  // namespace web_detail
