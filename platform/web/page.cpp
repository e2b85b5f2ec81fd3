// The calls from the program into the page's script (rcPage, site/page/main.mjs), and colours.
// Drawing and the mirror's captions are gathered into a command buffer in the program's memory,
// which the page replays in one call when an event's handling ends (PageFlush).
#include "platform/web/page.h"

#include "platform/system_colors.h"
#include "platform/web/page_protocol.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

// clang-format off
EM_JS(void, rc_page_replay, (const std::int32_t* commands, int count, const char* chars), {
  Module.rcPage.replay(HEAP32, commands >> 2, count, HEAPU8, chars);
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
EM_JS(void, rc_mirror_button, (int id, const char* caption, int l, int t, int w, int h), {
  Module.rcPage.mirrorButton(id, UTF8ToString(caption), l, t, w, h);
});
EM_JS(void, rc_mirror_table,
      (int id, const char* name, const char* caption, const char* header, const char* rows,
       const char* descriptions), {
  Module.rcPage.mirrorTable(id, UTF8ToString(name), UTF8ToString(caption), UTF8ToString(header),
                            UTF8ToString(rows), UTF8ToString(descriptions));
});
// clang-format on

namespace web_detail {

namespace {

// The command buffer: each command an opcode and its operands, 32-bit integers, as protocol.txt
// lists them (the generated page_protocol.h here, the page's replay its constants). A text is sent
// once by its bytes (Define) and named by its number from then on, so that the page decodes each
// distinct text once and a press hands it no strings at all.
using namespace protocol;

// Appends command `op` with its operands, as many as the protocol gives it.
template <Op op, class... Operands>
void Emit(std::vector<std::int32_t>& ops, Operands... operands) {
  static_assert(sizeof...(Operands) == protocol::operands[op], "the protocol's operand count");
  ops.insert(ops.end(), {static_cast<std::int32_t>(op), static_cast<std::int32_t>(operands)...});
}

struct Commands {
  std::vector<std::int32_t> ops;
  std::string chars;  // bytes of the texts defined since the last replay
  // Texts by their numbers as the page knows them. Bounded: a message with a growing number is a
  // new text each time; at the bound the page forgets them all and numbering starts again.
  std::unordered_map<std::string, std::int32_t> numbers;

  std::int32_t Number(const std::string& text) {
    if (auto it = numbers.find(text); it != numbers.end()) return it->second;
    if (numbers.size() >= 4096) {
      numbers.clear();
      Emit<Forget>(ops);
    }
    const auto number = static_cast<std::int32_t>(numbers.size());
    numbers.emplace(text, number);
    Emit<Define>(ops, number, chars.size(), text.size());
    chars += text;
    return number;
  }
};

Commands& Buffer() {
  static Commands commands;
  return commands;
}

std::int32_t FontKey(const PageFont& font) {
  return font.px * 4 + (font.bold ? 2 : 0) + (font.italic ? 1 : 0);
}

}  // namespace

Rect Rect::Intersect(const Rect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

std::uint32_t Rgb(TColor color) {
  const auto system = platform_detail::SystemColorOf(color);
  return system ? platform_detail::FusionRgb(*system) : color & 0xFFFFFFu;
}

void PageFlush() {
  Commands& c = Buffer();
  if (c.ops.empty()) return;
  c.chars.push_back('\0');  // (never empty, so that its address is one into the program's memory)
  rc_page_replay(c.ops.data(), static_cast<int>(c.ops.size()), c.chars.data());
  c.ops.clear();
  c.chars.clear();
}

void PageFill(TWebSurface::Layer layer, const Rect& r, TColor color) {
  if (r.Empty()) return;
  Emit<Fill>(Buffer().ops, layer, r.left, r.top, r.right, r.bottom, Rgb(color));
}

void PageClear(TWebSurface::Layer layer, const Rect& r) {
  if (r.Empty()) return;
  Emit<Fill>(Buffer().ops, layer, r.left, r.top, r.right, r.bottom, -1);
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
  Commands& c = Buffer();
  const std::int32_t number = c.Number(text);
  Emit<Text>(c.ops, layer, x, baseline, number, FontKey(font), Rgb(color), inside ? 0 : 1,
             clip.left, clip.top, clip.right, clip.bottom);
}

double PageTextAdvance(const std::string& text, const PageFont& font) {
  // Measuring is a call into the page with the text as a string: a label measures its caption
  // when it sizes itself and again when it draws, a button its caption on every press.
  static std::unordered_map<std::string, double> advances;
  std::string key = text;
  key += '\0';
  key += std::to_string(FontKey(font));
  if (auto it = advances.find(key); it != advances.end()) return it->second;
  if (advances.size() >= 1024) advances.clear();
  const double advance = rc_page_advance(text.c_str(), font.px, font.bold, font.italic);
  advances.emplace(std::move(key), advance);
  return advance;
}

void PageShow(const std::string& caption, int width, int height, TColor color) {
  PageFlush();  // what was drawn before goes with the new stores
  rc_page_show(caption.c_str(), width, height, static_cast<int>(Rgb(color)));
}

void PageIcon(const std::uint8_t* rgba, int width, int height) {
  rc_page_icon(rgba, width, height);
}

// The mirror's other calls come after what is buffered, in the order the program made them.
void MirrorRemove(int id) {
  PageFlush();
  rc_mirror_remove(id);
}

void MirrorButton(int id, const std::string& caption, const Rect& place) {
  PageFlush();
  rc_mirror_button(id, caption.c_str(), place.left, place.top, place.right - place.left,
                   place.bottom - place.top);
}

void MirrorText(int id, const std::string& text, bool status) {
  Commands& c = Buffer();
  const std::int32_t number = c.Number(text);
  Emit<MirrorLabel>(c.ops, id, number, status ? 1 : 0);
}

void MirrorTable(int id, const std::string& name, const std::string& caption,
                 const std::string& header, const std::string& rows,
                 const std::string& descriptions) {
  PageFlush();
  rc_mirror_table(id, name.c_str(), caption.c_str(), header.c_str(), rows.c_str(),
                  descriptions.c_str());
}

}  // namespace web_detail
