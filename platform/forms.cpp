// TForm (window, client-area surface, repaint model, key preview, focus) and TApplication on Qt Widgets.
#include "platform/forms.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <unistd.h>

#include "platform/form_impl.h"
#include "platform/qt_bridge.h"

using platform_detail::Dispatch;
using platform_detail::ToQColor;
using platform_detail::ToQString;

namespace platform_detail {

// The form's top-level widget: shows the surface, and runs the paint handlers first when a
// repaint is pending.
class FormWidget : public QWidget {
public:
  explicit FormWidget(TForm::Impl* form) : form_(form) {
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

  void keyPressEvent(QKeyEvent* event) override;

private:
  TForm::Impl* form_;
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
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period: case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash: case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
  }
}

TShiftState ShiftState(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}

// Runs OnKeyDown for a key press; true if the handler set Key to 0.
bool KeyDown(TForm& form, const QKeyEvent& event) {
  std::uint16_t key = VirtualKey(event.key());
  if (key == 0 || !form.OnKeyDown) return false;
  Dispatch([&] { form.OnKeyDown(&form, key, ShiftState(event.modifiers())); });
  return key == 0;
}

}  // namespace

void FormWidget::keyPressEvent(QKeyEvent* event) {
  // Without key preview the form hears the keys that reach the window itself.
  if (!form_->self->KeyPreview && KeyDown(*form_->self, *event)) return;
  QWidget::keyPressEvent(event);
}

// Watches the events Qt delivers to the form's native window (QWindow), before any widget sees
// them: key presses for the preview (every key of this window passes here exactly once), and
// exposes, which mean that the system wants the window repainted.
class WindowEvents : public QObject {
public:
  explicit WindowEvents(TForm::Impl* form) : form_(form) { qApp->installEventFilter(this); }
  ~WindowEvents() override {
    if (qApp != nullptr) qApp->removeEventFilter(this);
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
      default:
        return false;
    }
  }

private:
  TForm::Impl* form_;
};

}  // namespace platform_detail

// ---- TForm::Impl -----------------------------------------------------------------------------

TForm::Impl::Impl(TForm* form)
    : self(form),
      widget(new platform_detail::FormWidget(this)),
      windowEvents(std::make_unique<platform_detail::WindowEvents>(this)),
      canvas(std::make_unique<TCanvas>(&surface, 0, 0, -1, -1,
                                       [this](int x, int y, int w, int h) { Drawn(QRect(x, y, w, h)); })) {}

TForm::Impl::~Impl() {
  windowEvents.reset();
  delete widget.data();
}

void TForm::Impl::EnsureSurface() {
  QWidget* w = widget.data();
  const qreal dpr = w->devicePixelRatioF();
  const QSize size = w->size();
  if (!surface.isNull() && surface.devicePixelRatio() == dpr &&
      surface.deviceIndependentSize().toSize() == size)
    return;
  surface = QImage(static_cast<int>(std::ceil(size.width() * dpr)),
                   static_cast<int>(std::ceil(size.height() * dpr)), QImage::Format_RGB32);
  surface.setDevicePixelRatio(dpr);
  surface.fill(ToQColor(color));
  repaintPending = true;
  w->update();
}

void TForm::Impl::RunPaintHandlers() {
  surface.fill(ToQColor(color));
  painting = true;
  if (self->OnPaint) Dispatch([this] { self->OnPaint(self); });
  for (TPaintBox* box : boxes) {
    if (box->OnPaint) Dispatch([box] { box->OnPaint(box); });
  }
  painting = false;
}

void TForm::Impl::Drawn(const QRect& rect) {
  if (!painting && widget) widget->update(rect);
}

void TForm::Impl::RequestRepaint() {
  repaintPending = true;
  if (widget) widget->update();
}

void TForm::Impl::Unregister(TControl* control) {
  controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
  boxes.erase(std::remove(boxes.begin(), boxes.end(), control), boxes.end());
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
  for (TControl* c : d->controls) {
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

namespace {

const TPublishedMethod& FindMethod(std::span<const TPublishedMethod> methods, const char* name,
                                   const char* event) {
  for (const TPublishedMethod& m : methods)
    if (std::string_view(m.name) == name) return m;
  throw std::logic_error(std::string("layout names handler \"") + name + "\" for " + event +
                         ", but the form publishes no method of that name");
}

TNotifyEvent NotifyHandler(TForm& form, std::span<const TPublishedMethod> methods,
                           const char* name, const char* event) {
  if (name == nullptr || *name == '\0') return {};
  const TPublishedMethod& m = FindMethod(methods, name, event);
  if (!m.notify)
    throw std::logic_error(std::string("handler \"") + name + "\" for " + event +
                           " is not a notify handler (TObject* Sender)");
  return m.notify(form);
}

}  // namespace

void TForm::Build(const TFormLayout& layout, std::span<const TPublishedField> fields,
                  std::span<const TPublishedMethod> methods) {
  QWidget* w = d->widget.data();

  // Flags first: changing them later would recreate the native window. Customised flags are
  // what makes Qt tell the window manager "no maximise"; the fixed size tells it "no resize".
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (layout.borderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (layout.borderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
  if (layout.borderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  w->setWindowFlags(flags);
  d->caption = layout.caption != nullptr ? layout.caption : "";
  w->setWindowTitle(ToQString(d->caption));
  // The layout is made for 96 pixels per inch; on a denser screen Qt scales the whole window,
  // surface included, by the device pixel ratio, so the layout is used as it is.
  w->setFixedSize(layout.clientWidth, layout.clientHeight);
  w->move(layout.left, layout.top);  // a window's position is that of its frame
  d->color = layout.color;
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, ToQColor(layout.color));
  w->setPalette(palette);
  w->setFont(platform_detail::Resolve(layout.font).font);
  KeyPreview = layout.keyPreview;
  d->EnsureSurface();

  OnCreate = NotifyHandler(*this, methods, layout.onCreate, "OnCreate of the form");
  OnPaint = NotifyHandler(*this, methods, layout.onPaint, "OnPaint of the form");
  if (layout.onKeyDown != nullptr && *layout.onKeyDown != '\0') {
    const TPublishedMethod& m = FindMethod(methods, layout.onKeyDown, "OnKeyDown of the form");
    if (!m.key)
      throw std::logic_error(std::string("handler \"") + layout.onKeyDown +
                             "\" for OnKeyDown is not a key handler (Sender, Key, Shift)");
    OnKeyDown = m.key(*this);
  }

  std::vector<std::pair<int, QWidget*>> tabChain;
  for (const TControlLayout& c : layout.controls) {
    const std::string name = c.name != nullptr ? c.name : "";
    const TFont& font = c.font ? *c.font : layout.font;
    const std::string event = "the event of " + name;
    TComponent* control = nullptr;
    switch (c.kind) {
      case ckPaintBox: {
        auto* box = new TPaintBox(this, c.left, c.top, c.width, c.height);
        control = box;
        box->OnPaint = NotifyHandler(*this, methods, c.event, event.c_str());
        break;
      }
      case ckLabel: {
        auto* label = new TLabel(this, c.left, c.top, c.width, c.height, font, c.autoSize);
        control = label;
        label->SetCaption(c.caption != nullptr ? c.caption : "");
        if (c.event != nullptr && *c.event != '\0')
          throw std::logic_error("label \"" + name + "\" has no event, yet the layout names \"" +
                                 c.event + "\"");
        break;
      }
      case ckBitBtn: {
        auto* button = new TBitBtn(this, c.left, c.top, c.width, c.height,
                                   c.caption != nullptr ? c.caption : "", font, c.tabOrder, c.tabStop);
        control = button;
        button->OnClick = NotifyHandler(*this, methods, c.event, event.c_str());
        if (c.tabStop) tabChain.emplace_back(c.tabOrder, button->Handle());
        break;
      }
    }
    control->SetName(name);
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const TPublishedField& f) {
      return name == f.name;
    });
    if (field == fields.end())
      throw std::logic_error("layout has control \"" + name +
                             "\", but the form publishes no field of that name");
    if (!field->assign(*this, control))
      throw std::logic_error("published field \"" + name + "\" is not of the control's class");
  }
  std::stable_sort(tabChain.begin(), tabChain.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabChain.size(); ++i)
    QWidget::setTabOrder(tabChain[i - 1].second, tabChain[i].second);
}

// ---- Icons -----------------------------------------------------------------------------------

namespace {

std::map<std::string, const char* const*>& IconRegistry() {
  static std::map<std::string, const char* const*> registry;  // filled during static init
  return registry;
}

}  // namespace

TIconResource::TIconResource(const char* name, const char* const* xpm) { IconRegistry()[name] = xpm; }

// ---- TApplication ----------------------------------------------------------------------------

namespace {

TApplication theApplication;  // holds no Qt object until Initialize

// Messages Qt emits while it connects to the display are held back: if that fails, one line of
// our own replaces them; if it succeeds they are passed on.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

[[noreturn]] void NoDisplay() {
  std::fprintf(stderr,
               "%s: cannot open a display; set DISPLAY (or WAYLAND_DISPLAY), or run with "
               "QT_QPA_PLATFORM=offscreen\n",
               platform_detail::ProgramName());
  std::fflush(stderr);
  _exit(1);
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) NoDisplay();  // the platform plugin cannot start: no abort, no core
  heldMessages->push_back({type, context.category != nullptr ? context.category : "", text});
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Whether some platform that Qt would try can start without a display we know to be missing.
bool DisplayAvailable() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const std::string platforms = chosen != nullptr && *chosen != '\0' ? chosen : "wayland;xcb";
  std::size_t start = 0;
  while (start <= platforms.size()) {
    std::size_t end = platforms.find(';', start);
    if (end == std::string::npos) end = platforms.size();
    const std::string name = platforms.substr(start, end - start);
    if (name.rfind("xcb", 0) == 0) {
      if (EnvSet("DISPLAY")) return true;
    } else if (name.rfind("wayland", 0) == 0) {
      if (EnvSet("WAYLAND_DISPLAY")) return true;
    } else if (!name.empty()) {
      return true;  // offscreen, vnc, ...: no display needed, or Qt will say why itself
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

TApplication* Application = &theApplication;

struct TApplication::Impl {
  int argc = 1;
  std::string programName;
  char* argv[2] = {nullptr, nullptr};
  QApplication* ownApp = nullptr;  // created by Initialize, deleted by Run or at exit
  QIcon icon;
};

TApplication::TApplication() : TComponent(nullptr), d(std::make_unique<Impl>()) {}

TApplication::~TApplication() {
  DestroyComponents();
  d->icon = QIcon();
  delete d->ownApp;
}

void TApplication::Initialize() {
  if (QCoreApplication::instance() == nullptr) {
    if (!DisplayAvailable()) NoDisplay();
    // Qt is handed the program's name only, never the program's arguments.
    d->programName = platform_detail::ProgramName();
    d->argv[0] = d->programName.data();
    std::vector<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    d->ownApp = new QApplication(d->argc, d->argv);
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    for (const HeldMessage& m : held) {
      const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
      qt_message_output(m.type, context, m.text);
    }
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Fusion's own palette, so that the colours of the layout look alike on every desktop.
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setQuitOnLastWindowClosed(true);

  const auto& icons = IconRegistry();
  if (auto it = icons.find("MAINICON"); it != icons.end()) {
    d->icon = QIcon(QPixmap(it->second));
    QApplication::setWindowIcon(d->icon);
  }
  // Forms and icon hold widgets and pixmaps: they must go before the toolkit does.
  qAddPostRoutine([] {
    Application->DestroyComponents();
    Application->d->icon = QIcon();
  });
}

void TApplication::AddForm(TForm* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
  form->AfterConstruction();
}

int TApplication::Run() {
  int code = 0;
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    code = QApplication::exec();
  }
  DestroyComponents();
  mainForm_ = nullptr;
  d->icon = QIcon();
  delete d->ownApp;
  d->ownApp = nullptr;
  return code;
}

const QIcon& TApplication::Icon() const { return d->icon; }
