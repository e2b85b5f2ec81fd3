// Controls in the browser: the paint box on the surface layer; labels and buttons drawn on the
// controls layer in the desktop's look, each mirrored into the DOM.
#include "platform/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/web/page.h"

using web_detail::PageFill;
using web_detail::Rect;

namespace {

int Advance(const std::string& text, const web_detail::PageFont& font) {
  return text.empty() ? 0 : static_cast<int>(std::lround(web_detail::PageTextAdvance(text, font)));
}

// Every form's paint boxes, for a box to leave its form's list when it goes.
std::vector<std::pair<const TPaintBox*, TWebControlRegistry*>>& BoxHomes() {
  static std::vector<std::pair<const TPaintBox*, TWebControlRegistry*>> homes;
  return homes;
}

}  // namespace

// ---- The controls layer -----------------------------------------------------------------------

void TWebControlRegistry::DrawLabel(const Label& l, int oldWidth, int oldHeight) const {
  if (!shown) return;
  const TLabel& label = *l.label;
  // What the caption no longer covers shows the surface again.
  web_detail::PageClear(
      layer.layer(), {label.Left(), label.Top(), label.Left() + oldWidth, label.Top() + oldHeight});
  const Rect r{label.Left(), label.Top(), label.Left() + label.Width(),
               label.Top() + label.Height()};
  PageFill(layer.layer(), r, color);  // opaque on the form's colour
  web_detail::PageText(layer.layer(), r.left, r.top + l.font.ascent, label.Caption(), l.font,
                       Advance(label.Caption(), l.font), l.textColor, r);
}

// The desktop's push button (its Fusion look at 96 dpi): a one-pixel outline with rounded
// corners around a face that shades from near white at the top to the button colour below;
// pressed, the face is darker. The caption is centred, its cell's top rounded down.
void TWebControlRegistry::DrawButton(const Button& b) const {
  if (!shown) return;
  const TBitBtn& button = *b.button;
  const auto ly = layer.layer();
  const int l = button.Left(), t = button.Top(), r = l + button.Width(), bt = t + button.Height();
  const bool down = pressed == &button && pressedInside;
  PageFill(ly, {l, t, r, bt}, color);
  const int faceRows = std::max(1, bt - t - 2);
  for (int y = t + 1; y < bt - 1; ++y) {
    const int step = (y - t - 1) * 16 / faceRows;  // 253 at the top down to 237
    const std::uint32_t v = static_cast<std::uint32_t>((down ? 224 : 253) - step);
    PageFill(ly, {l + 1, y, r - 1, y + 1}, (v << 16) | (v << 8) | v);
  }
  const TColor outline = 0xABABAB;
  PageFill(ly, {l + 3, t, r - 3, t + 1}, outline);
  PageFill(ly, {l + 3, bt - 1, r - 3, bt}, outline);
  PageFill(ly, {l, t + 3, l + 1, bt - 3}, outline);
  PageFill(ly, {r - 1, t + 3, r, bt - 3}, outline);
  // The rounded corners, each as the desktop's antialiasing leaves it: the pixel beside the
  // corner along the top or bottom edge, the one along the side, the next ones out, the diagonal.
  struct Corner {
    int x, y, sx, sy;
    TColor alongEdge, alongSide, nextEdge, nextSide, diagonal;
  };
  const Corner corners[] = {
      {l, t, 1, 1, 0xCBCBCB, 0xCBCBCB, 0xBEBEBE, 0xBEBEBE, 0xCCCCCC},
      {r - 1, t, -1, 1, 0xCDCDCD, 0xCCCCCC, 0xBEBEBE, 0xBEBEBE, 0xCBCBCB},
      {l, bt - 1, 1, -1, 0xCACACA, 0xCBCBCB, 0xBCBCBC, 0xBCBCBC, 0xC5C5C5},
      {r - 1, bt - 1, -1, -1, 0xCBCBCB, 0xCBCBCB, 0xBCBCBC, 0xBCBCBC, 0xC4C4C4},
  };
  auto dot = [&](int x, int y, TColor c) { PageFill(ly, {x, y, x + 1, y + 1}, c); };
  for (const Corner& c : corners) {
    dot(c.x + c.sx, c.y, c.alongEdge);
    dot(c.x, c.y + c.sy, c.alongSide);
    dot(c.x + 2 * c.sx, c.y, c.nextEdge);
    dot(c.x, c.y + 2 * c.sy, c.nextSide);
    dot(c.x + c.sx, c.y + c.sy, c.diagonal);
  }
  const int advance = Advance(button.Caption(), b.font);
  const int x = l + (button.Width() - advance) / 2;
  const int top = t + (button.Height() - b.font.cell + 1) / 2;
  web_detail::PageText(ly, x, top + b.font.ascent, button.Caption(), b.font, advance, b.textColor,
                       {l + 1, t + 1, r - 1, bt - 1});
}

void TWebControlRegistry::DrawControls() const {
  web_detail::PageClear(layer.layer(), {0, 0, layer.width(), layer.height()});
  for (const Label& l : labels) DrawLabel(l, 0, 0);
  for (const Button& b : buttons) DrawButton(b);
}

const TWebControlRegistry::Button* TWebControlRegistry::FindButton(const TBitBtn* button) const {
  for (const Button& b : buttons)
    if (b.button == button) return &b;
  return nullptr;
}

// ---- TPaintBox -------------------------------------------------------------------------------

TPaintBox::TPaintBox(const TControlSite& site, int left, int top, int width, int height)
    : TControl(site, left, top, width, height),
      canvas_(std::make_unique<TCanvas>(site.surface, left, top, width, height, site.drawn)) {
  Canvas = canvas_.get();
  canvas_->SetTextModel(site.texts);
  if (site.parent != nullptr) {
    site.parent->boxes.push_back({this, site.parent->nextId++});
    BoxHomes().emplace_back(this, site.parent);
  }
}

TPaintBox::~TPaintBox() {
  auto& homes = BoxHomes();
  for (auto it = homes.begin(); it != homes.end(); ++it) {
    if (it->first != this) continue;
    auto& boxes = it->second->boxes;
    for (auto b = boxes.begin(); b != boxes.end(); ++b) {
      if (b->box != this) continue;
      web_detail::MirrorRemove(b->id);
      boxes.erase(b);
      break;
    }
    homes.erase(it);
    break;
  }
}

// ---- TLabel ----------------------------------------------------------------------------------

struct TLabel::Impl {
  TWebControlRegistry* widget;
  int id;
  web_detail::PageFont font;
};

TLabel::TLabel(const TControlSite& site, int left, int top, int width, int height,
               const TFont& font, bool autoSize)
    : TWinControl(site, left, top, width, height),
      d(new Impl{site.parent, site.parent->nextId++, web_detail::ResolveFont(font)}),
      autoSize_(autoSize) {
  d->widget->labels.push_back({this, d->id, d->font, font.Color});
}

TLabel::~TLabel() {
  auto& labels = d->widget->labels;
  labels.erase(
      std::remove_if(labels.begin(), labels.end(),
                     [this](const TWebControlRegistry::Label& l) { return l.label == this; }),
      labels.end());
  web_detail::MirrorRemove(d->id);
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  const int oldWidth = width_, oldHeight = height_;
  if (autoSize_) {
    width_ = Advance(caption, d->font);
    height_ = d->font.cell;
  }
  for (const TWebControlRegistry::Label& l : d->widget->labels)
    if (l.label == this) d->widget->DrawLabel(l, oldWidth, oldHeight);
  web_detail::MirrorText(d->id, caption, statusLine_);
}

// In the mirror a live status region: screen readers announce each new caption.
void TLabel::MakeStatusLine() {
  statusLine_ = true;
  web_detail::MirrorText(d->id, caption_, true);
}

TNativeWidget* TLabel::Handle() const { return nullptr; }

// ---- TBitBtn ---------------------------------------------------------------------------------

struct TBitBtn::Impl {
  TWebControlRegistry* widget;
  int id;
};

TBitBtn::TBitBtn(const TControlSite& site, int left, int top, int width, int height,
                 const std::string& caption, const TFont& font, bool /*tabStop*/)
    : TWinControl(site, left, top, width, height),
      d(new Impl{site.parent, site.parent->nextId++}),
      caption_(caption) {
  // The page has no tab order of its own for the canvas: its buttons are reached by pointer, and
  // by assistive technology through their DOM mirror.
  d->widget->buttons.push_back({this, d->id, web_detail::ResolveFont(font), font.Color});
  web_detail::MirrorButton(d->id, caption, {left, top, left + width, top + height});
}

TBitBtn::~TBitBtn() {
  TWebControlRegistry* w = d->widget;
  if (w->pressed == this) w->pressed = nullptr;
  w->buttons.erase(
      std::remove_if(w->buttons.begin(), w->buttons.end(),
                     [this](const TWebControlRegistry::Button& b) { return b.button == this; }),
      w->buttons.end());
  web_detail::MirrorRemove(d->id);
}

TNativeWidget* TBitBtn::Handle() const { return nullptr; }
