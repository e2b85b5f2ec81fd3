// TForm in the browser: the page's client area with its two layers, the repaint model, pointer and
// key input, the DOM mirror kept in step after every event; built from a layout.
#include "platform/forms.h"

#include <emscripten.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/accessible_table.h"
#include "platform/form_builder.h"
#include "platform/form_core.h"
#include "platform/text_model.h"
#include "platform/web/page.h"

namespace {

// What the page's input reaches: the client area of the form it shows (a page shows one window).
struct ClientArea {
  virtual void Pointer(int kind, double x, double y) = 0;
  virtual void Key(int vk, int shift) = 0;
  virtual void Activate(int id) = 0;
  virtual void Expose() = 0;

protected:
  ~ClientArea() = default;
};
ClientArea* shown = nullptr;

}  // namespace

struct TForm::Impl final : ClientArea {
  explicit Impl(TForm* form) : self(form) {}
  ~Impl() {
    if (shown == this) shown = nullptr;
  }
  TForm* self;
  std::string caption;
  TColor color = clBtnFace;
  int width = 0, height = 0;
  std::unique_ptr<TWebSurface> surface;
  std::unique_ptr<TWebControlRegistry> widget;
  std::unique_ptr<TCanvas> canvas;
  TTextModel texts;
  TWinControl* active = nullptr;
  bool painting = false;
  // The text model's version each paint box's table was last mirrored at.
  std::vector<std::pair<int, unsigned long>> mirrored;

  TControlSite Site() { return TControlSite{self, widget.get(), surface.get(), {}, color, &texts}; }

  // The paint handlers over the whole client area: the form's colour, the form's OnPaint, each
  // paint box's OnPaint in creation order (clipped to it), and the controls above.
  void Repaint() {
    if (!surface || painting) return;
    painting = true;
    texts.Clear();
    web_detail::PageFill(TWebSurface::Surface, {0, 0, width, height}, color);
    platform_detail::RunPaintHandlers(*self);
    widget->DrawControls();
    painting = false;
  }

  // The DOM mirror of each paint box: its texts as a table, when they changed.
  void SyncMirror() {
    for (const TWebControlRegistry::Box& b : widget->boxes) {
      auto it = std::find_if(mirrored.begin(), mirrored.end(),
                             [&](const auto& m) { return m.first == b.id; });
      if (it == mirrored.end()) it = mirrored.insert(mirrored.end(), {b.id, ~0ul});
      if (it->second == texts.Version()) continue;
      it->second = texts.Version();
      const TAccessibleTable table(texts, *b.box);
      std::string header, rows, descriptions;
      if (table.HasHeaders()) {
        for (int c = 0; c < table.Columns(); ++c)
          header += (c == 0 ? "" : "\x1f") + table.ColumnName(c);
      }
      for (int r = 0; r < table.Rows(); ++r) {
        if (r > 0) rows += '\x1e', descriptions += '\x1e';
        for (int c = 0; c < table.Columns(); ++c) rows += (c == 0 ? "" : "\x1f") + table.Cell(r, c);
        descriptions += table.RowDescription(r);
      }
      web_detail::MirrorTable(b.id, table.Name(), table.Summary(), header, rows, descriptions);
    }
  }

  // Handles an event (the program's handlers in it each dispatched, see form_core.h); the tables
  // of the mirror follow in a task of their own, right after (one update for any number of events
  // before it), so that the press shows without waiting for the DOM. Captions reach the mirror at
  // once.
  template <class F>
  void Handle(F&& handling) {
    handling();
    web_detail::PageFlush();
    if (mirrorPending) return;
    mirrorPending = true;
    emscripten_async_call(
        [](void* impl) {
          auto* area = static_cast<Impl*>(impl);
          area->mirrorPending = false;
          area->SyncMirror();
        },
        this, 0);
  }
  bool mirrorPending = false;

  const TWebControlRegistry::Button* ButtonAt(double x, double y) const {
    for (const TWebControlRegistry::Button& b : widget->buttons) {
      const TBitBtn& btn = *b.button;
      if (x >= btn.Left() && x < btn.Left() + btn.Width() && y >= btn.Top() &&
          y < btn.Top() + btn.Height())
        return &b;
    }
    return nullptr;
  }

  void Click(TBitBtn* button) {
    if (button->OnClick) platform_detail::Dispatch([button] { button->OnClick(button); });
  }

  // A click is a press of the primary pointer (mouse button or touch) and its release on the same
  // button; the button shows pressed while the pointer is over it. kind: 0 press, 1 move,
  // 2 release, 3 cancel (the browser took the touch over). x, y in client-area pixels.
  void Pointer(int kind, double x, double y) override {
    TWebControlRegistry& w = *widget;
    Handle([&] {
      const TWebControlRegistry::Button* over = ButtonAt(x, y);
      if (kind == 0) {
        if (over == nullptr) return;
        w.pressed = over->button;
        w.pressedInside = true;
        active = over->button;  // a press gives a button the focus
        w.DrawButton(*over);
        return;
      }
      if (w.pressed == nullptr) return;
      const TWebControlRegistry::Button* pressed = w.FindButton(w.pressed);
      const bool inside = over != nullptr && over->button == w.pressed;
      if (kind == 1) {
        if (inside != w.pressedInside) {
          w.pressedInside = inside;
          w.DrawButton(*pressed);
        }
        return;
      }
      TBitBtn* button = w.pressed;
      w.pressed = nullptr;
      w.pressedInside = false;
      w.DrawButton(*pressed);
      if (kind == 2 && inside) Click(button);
    });
  }

  // A key went down (vk: its virtual-key code, shift: TShiftFlag bits): routed as on the desktop
  // (form_core.h), Space pressing a focused button.
  void Key(int vk, int shift) override {
    Handle([&] {
      TShiftState state;
      if (shift & 1) state |= ssShift;
      if (shift & 2) state |= ssAlt;
      if (shift & 4) state |= ssCtrl;
      platform_detail::RouteKeyDown(*self, static_cast<std::uint16_t>(vk), state, active,
                                    [this](TBitBtn& button) { Click(&button); });
    });
  }

  // The DOM mirror's button with this id was pressed (by a screen reader, or a click on it).
  void Activate(int id) override {
    for (const TWebControlRegistry::Button& b : widget->buttons) {
      if (b.id != id) continue;
      TBitBtn* button = b.button;
      Handle([&] { Click(button); });
      return;
    }
  }

  // The page lost what it showed (a new device pixel ratio): everything is painted again.
  void Expose() override { self->Invalidate(); }
};

TForm::TForm(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>(this)) {}

TForm::~TForm() {
  DestroyComponents();  // the controls use the widget and surface
}

void TForm::SetActiveControl(TWinControl* control) { d->active = control; }

TWinControl* TForm::ActiveControl() const { return d->active; }

void TForm::Invalidate() {
  d->Repaint();
  web_detail::PageFlush();
  d->SyncMirror();
}

void TForm::Show() {
  shown = d.get();
  web_detail::PageShow(d->caption, d->width, d->height, d->color);
  d->widget->shown = true;
  Invalidate();
}

const std::string& TForm::Caption() const { return d->caption; }

TNativeWidget* TForm::Handle() const { return d->widget.get(); }

const TSurface& TForm::Surface() const { return *d->surface; }

void TForm::AfterConstruction() {
  if (OnCreate) d->Handle([this] { platform_detail::Dispatch([this] { OnCreate(this); }); });
}

void TForm::Build(const TFormLayout& layout, std::span<const TPublishedField> fields,
                  std::span<const TPublishedMethod> methods) {
  // The page has no frame of its own to place: position, border style and border icons have no
  // counterpart in a page; the caption becomes the document's title.
  d->caption = layout.caption != nullptr ? layout.caption : "";
  d->width = layout.clientWidth;
  d->height = layout.clientHeight;
  d->color = layout.color;
  d->surface = std::make_unique<TWebSurface>(TWebSurface::Surface, d->width, d->height);
  d->widget = std::make_unique<TWebControlRegistry>(d->width, d->height, d->color);
  d->canvas = std::make_unique<TCanvas>(d->surface.get(), 0, 0, d->width, d->height);
  d->canvas->SetTextModel(&d->texts);
  Canvas = d->canvas.get();
  KeyPreview = layout.keyPreview;

  platform_detail::BindFormEvents(*this, layout, methods);
  platform_detail::BuildControls(*this, layout, d->Site(), fields, methods);
}

// ---- Input from the page (site/page/input.mjs) ------------------------------------------------

extern "C" {
EMSCRIPTEN_KEEPALIVE void rc_pointer(int kind, double x, double y) {
  if (shown != nullptr) shown->Pointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void rc_key(int vk, int shift) {
  if (shown != nullptr) shown->Key(vk, shift);
}
EMSCRIPTEN_KEEPALIVE void rc_activate(int id) {
  if (shown != nullptr) shown->Activate(id);
}
EMSCRIPTEN_KEEPALIVE void rc_expose() {
  if (shown != nullptr) shown->Expose();
}
}
