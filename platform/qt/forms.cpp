// TForm on Qt Widgets: window, client-area surface, repaint model, key preview, focus, built from a layout.
#include "platform/forms.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

#include "platform/form_builder.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/desktop.h"
#include "platform/qt/dispatch.h"
#include "platform/qt/display.h"
#include "platform/qt/qt_bridge.h"

using platform_detail::Dispatch;
using platform_detail::ToQColor;
using platform_detail::ToQString;

// The inside of a form: its window, the surface and the repaint state. Only this file sees it;
// the controls get what they need of it through the TControlSite the form hands them.
struct TForm::Impl {
  class Widget;
  class WindowEvents;

  explicit Impl(TForm* self);
  ~Impl();

  TForm* self;
  QPointer<Widget> widget;
  std::unique_ptr<WindowEvents> windowEvents;

  // The client area as the paint handlers and immediate drawing left it, at device resolution.
  QImage surface;
  std::unique_ptr<TCanvas> canvas;
  // The texts the surface shows, as every canvas of the form drew them (for screen readers).
  TTextModel texts;

  std::string caption;
  TColor color = clBtnFace;

  // Set by whatever needs the paint handlers to run (show, expose, restore, Invalidate, a new
  // surface); consumed by the next paintEvent. Without it a paintEvent only shows the surface.
  bool repaintPending = true;
  bool painting = false;        // inside the paint handlers: drawing needs no flush
  std::set<int> swallowedKeys;  // Qt keys whose press OnKeyDown swallowed; their release too

  // What a control built on this form gets of it.
  TControlSite Site();
  // (Re)creates the surface when it is missing or the device pixel ratio changed.
  void EnsureSurface();
  // Fills the surface with the form's colour and runs OnPaint, then each paint box's OnPaint in
  // creation order.
  void RunPaintHandlers();
  // A canvas drew into rect (client coordinates): show it at the next flush.
  void Drawn(const QRect& rect);
  void RequestRepaint();
};

namespace {

// Virtual-key code of a Qt key; 0 for a key that has none here.
std::uint16_t VirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
      key == Qt::Key_Space)
    return static_cast<std::uint16_t>(key);  // upper-case ASCII
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<std::uint16_t>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
  }
}

TShiftState ShiftState(Qt::KeyboardModifiers m) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}

// Runs OnKeyDown for a key press; true if the handler set Key to 0.
bool KeyDown(TForm& form, const QKeyEvent& event) {
  return platform_detail::RunKeyDown(form, VirtualKey(event.key()), ShiftState(event.modifiers()));
}

}  // namespace

// The form's top-level widget: shows the surface, and runs the paint handlers first when a
// repaint is pending.
class TForm::Impl::Widget : public QWidget {
public:
  explicit Widget(Impl* form) : form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the surface covers every pixel
    setAttribute(Qt::WA_NoSystemBackground);
    // The window itself can hold the focus, which it gets when it becomes active and no control
    // has it; controls without a tab stop never get it from activation or Tab.
    setFocusPolicy(Qt::ClickFocus);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    form_->EnsureSurface();
    if (form_->repaintPending) {
      form_->repaintPending = false;
      form_->RunPaintHandlers();
      // Only part of the window is being painted: the rest must show the new surface too.
      if (!QRegion(rect()).subtracted(event->region()).isEmpty()) update();
    }
    QPainter p(this);
    const qreal dpr = form_->surface.devicePixelRatio();
    for (const QRect& r : event->region()) {
      p.drawImage(QRectF(r), form_->surface,
                  QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
  }

  void showEvent(QShowEvent* event) override {
    form_->repaintPending = true;
    QWidget::showEvent(event);
  }

  void changeEvent(QEvent* event) override {
    // Restored from the minimised state: the system asks for a repaint.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) form_->RequestRepaint();
    QWidget::changeEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Without key preview the form hears the keys that reach the window itself.
    if (!form_->self->KeyPreview && KeyDown(*form_->self, *event)) return;
    QWidget::keyPressEvent(event);
  }

private:
  Impl* form_;
};

// Watches the events Qt delivers to the form's native window (QWindow), before any widget sees
// them: key presses for the preview (every key of this window passes here exactly once), and
// exposes, which mean that the system wants the window repainted. On X11 it also watches for
// the window being destroyed by another program (xdotool windowclose, a misbehaving window
// manager): the form then closes as if its close box had been used.
class TForm::Impl::WindowEvents : public QObject, public QAbstractNativeEventFilter {
  // How long a server whose window manager destroyed the window gets to show that it is going.
  static constexpr std::chrono::milliseconds kDestroyedGrace{500};

public:
  explicit WindowEvents(Impl* form) : form_(form) {
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
  }
  ~WindowEvents() override {
    if (qApp == nullptr) return;
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    QWidget* widget = form_->widget.data();
    if (widget == nullptr || watched != widget->windowHandle()) return false;
    switch (event->type()) {
      case QEvent::Expose:
        if (widget->windowHandle()->isExposed()) form_->RequestRepaint();
        return false;
      case QEvent::KeyPress: {
        if (!form_->self->KeyPreview) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!KeyDown(*form_->self, *key)) return false;
        form_->swallowedKeys.insert(key->key());
        return true;
      }
      case QEvent::KeyRelease: {
        // The release of a swallowed key goes no further either (a button must not see half a
        // key stroke).
        auto* key = static_cast<QKeyEvent*>(event);
        if (form_->swallowedKeys.count(key->key()) == 0) return false;
        if (!key->isAutoRepeat()) form_->swallowedKeys.erase(key->key());
        return true;
      }
      default: return false;
    }
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7Fu) != XCB_DESTROY_NOTIFY) return false;  // bit 7: sent
    const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    QWidget* widget = form_->widget.data();
    if (widget != nullptr && destroy->window == widget->internalWinId()) {
      // A window manager that goes down with its X server (a compositor's XWayland) destroys
      // its frames, and with them this window, just before the connection breaks: so the
      // window closes only if the server still answers a moment later; otherwise the display
      // is lost (status 1 and its one line), not closed by the user.
      QTimer::singleShot(kDestroyedGrace, widget, [widget] {
        if (!platform_detail::XDisplayAnswers()) platform_detail::LostDisplay();
        widget->close();
      });
    }
    return false;
  }

private:
  Impl* form_;
};

// ---- TForm::Impl -----------------------------------------------------------------------------

TForm::Impl::Impl(TForm* form)
    : self(form),
      widget(new Widget(this)),
      windowEvents(std::make_unique<WindowEvents>(this)),
      canvas(std::make_unique<TCanvas>(&surface, 0, 0, -1, -1, [this](int x, int y, int w, int h) {
        Drawn(QRect(x, y, w, h));
      })) {
  canvas->SetTextModel(&texts);
  platform_detail::RegisterAccessibleForm(widget.data(), &texts, self);
}

TForm::Impl::~Impl() {
  platform_detail::UnregisterAccessibleForm(widget.data());
  windowEvents.reset();
  delete widget.data();
}

TControlSite TForm::Impl::Site() {
  auto drawn = [this](int x, int y, int w, int h) { Drawn(QRect(x, y, w, h)); };
  return TControlSite{self, widget.data(), &surface, drawn, color, &texts};
}

void TForm::Impl::EnsureSurface() {
  QWidget* w = widget.data();
  const qreal dpr = w->devicePixelRatioF();
  const QSize size = w->size();
  if (!surface.isNull() && surface.devicePixelRatio() == dpr &&
      surface.deviceIndependentSize().toSize() == size)
    return;
  surface = QImage(static_cast<int>(std::ceil(size.width() * dpr)),
                   static_cast<int>(std::ceil(size.height() * dpr)),
                   platform_detail::SurfaceFormat(ToQColor(color), dpr));
  surface.setDevicePixelRatio(dpr);
  surface.fill(ToQColor(color));
  texts.Clear();
  repaintPending = true;
  w->update();
}

void TForm::Impl::RunPaintHandlers() {
  platform_detail::AdmitColour(surface, ToQColor(color));
  surface.fill(ToQColor(color));
  texts.Clear();
  painting = true;
  platform_detail::RunPaintHandlers(*self);
  painting = false;
}

void TForm::Impl::Drawn(const QRect& rect) {
  if (!painting && widget) widget->update(rect);
}

void TForm::Impl::RequestRepaint() {
  repaintPending = true;
  if (widget) widget->update();
}

// ---- TForm -----------------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>(this)) {
  Canvas = d->canvas.get();
}

TForm::~TForm() {
  // The controls' widgets are children of the window: they go first.
  DestroyComponents();
  d.reset();
}

void TForm::SetActiveControl(TWinControl* control) {
  if (control != nullptr)
    control->Handle()->setFocus(Qt::OtherFocusReason);
  else
    d->widget->setFocus(Qt::OtherFocusReason);
}

TWinControl* TForm::ActiveControl() const {
  const QWidget* focus = d->widget->focusWidget();
  for (TComponent* c : Components()) {
    auto* wc = dynamic_cast<TWinControl*>(c);
    if (wc != nullptr && wc->Handle() == focus) return wc;
  }
  return nullptr;
}

void TForm::Invalidate() { d->RequestRepaint(); }

void TForm::Show() {
  d->widget->show();
  if (ActiveControl() == nullptr) d->widget->setFocus(Qt::ActiveWindowFocusReason);
}

const std::string& TForm::Caption() const { return d->caption; }

QWidget* TForm::Handle() const { return d->widget.data(); }

const QImage& TForm::Surface() const { return d->surface; }

void TForm::AfterConstruction() {
  if (OnCreate) Dispatch([this] { OnCreate(this); });
}

void TForm::Build(const TFormLayout& layout, std::span<const TPublishedField> fields,
                  std::span<const TPublishedMethod> methods) {
  QWidget* w = d->widget.data();

  // Flags first: changing them later would recreate the native window. Customised flags are
  // what makes Qt tell the window manager "no maximise"; the fixed size tells it "no resize".
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (layout.borderIcons.Contains(biSystemMenu))
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (layout.borderIcons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
  if (layout.borderIcons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  w->setWindowFlags(flags);
  d->caption = layout.caption != nullptr ? layout.caption : "";
  w->setWindowTitle(ToQString(d->caption));
  // The layout is made for 96 pixels per inch; on a denser screen Qt scales the whole window,
  // surface included, by the device pixel ratio, so the layout is used as it is.
  w->setFixedSize(layout.clientWidth, layout.clientHeight);
  platform_detail::KeepFixedFrame(
      w, QSize(layout.clientWidth, layout.clientHeight), layout.borderIcons.Contains(biSystemMenu),
      layout.borderIcons.Contains(biMinimize), layout.borderIcons.Contains(biMaximize));
  w->move(layout.left, layout.top);  // a window's position is that of its frame
  d->color = layout.color;
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, ToQColor(layout.color));
  w->setPalette(palette);
  w->setFont(platform_detail::Resolve(layout.font).font);
  KeyPreview = layout.keyPreview;
  d->EnsureSurface();

  platform_detail::BindFormEvents(*this, layout, methods);
  // Buttons that take the focus by Tab, in their tab order.
  std::vector<std::pair<int, QWidget*>> tabChain;
  platform_detail::BuildControls(*this, layout, d->Site(), fields, methods,
                                 [&tabChain](const TControlLayout& c, TBitBtn& button) {
                                   if (c.tabStop)
                                     tabChain.emplace_back(c.tabOrder, button.Handle());
                                 });
  std::stable_sort(tabChain.begin(), tabChain.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabChain.size(); ++i)
    QWidget::setTabOrder(tabChain[i - 1].second, tabChain[i].second);
}
