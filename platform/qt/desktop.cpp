// A form's fixed-size window on X11 window managers and Wayland compositors: Motif hints, sizes the system insists on, repaint after state changes.
#include "platform/qt/desktop.h"

#include "platform/qt/dispatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace platform_detail {

namespace {

// Set while the window's size limits are lifted for Qt alone (see FixedFrame): the requests that
// would tell the compositor about them are dropped on their way out (see below).
thread_local bool hideSizeLimits = false;

class HiddenSizeLimits {
public:
  HiddenSizeLimits() { hideSizeLimits = true; }
  ~HiddenSizeLimits() { hideSizeLimits = false; }
  HiddenSizeLimits(const HiddenSizeLimits&) = delete;
  HiddenSizeLimits& operator=(const HiddenSizeLimits&) = delete;
};

// _MOTIF_WM_HINTS bits, as window managers read them.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFuncMove = 0x4, kFuncMinimize = 0x8, kFuncMaximize = 0x10,
                        kFuncClose = 0x20;
constexpr std::uint32_t kDecorBorder = 0x2, kDecorTitle = 0x8, kDecorMenu = 0x10,
                        kDecorMinimize = 0x20, kDecorMaximize = 0x40;

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The atoms of names (XCB_ATOM_NONE where the server gives none), asked for together: one round
// trip to the server for all of them, where one each would hold up the window's first paint.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const std::array<std::string_view, N>& names) {
  std::array<xcb_intern_atom_cookie_t, N> asked{};
  for (std::size_t i = 0; i < N; ++i)
    asked[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
  std::array<xcb_atom_t, N> atoms{};
  for (std::size_t i = 0; i < N; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, asked[i], nullptr);
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
  }
  return atoms;
}

// The properties the toolkit cannot be told to write: the Motif hints, and the desktop entry's
// name where KDE (_KDE_NET_WM_DESKTOP_FILE) and GNOME (_GTK_APPLICATION_ID) look for it.
void WriteWindowProperties(QWindow* window, const MotifHints& hints) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto [motif, utf8, kde, gtk] = Atoms<4>(
      c, {"_MOTIF_WM_HINTS", "UTF8_STRING", "_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"});
  if (motif != XCB_ATOM_NONE)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, &hints);
  const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
  if (!entry.isEmpty() && utf8 != XCB_ATOM_NONE) {
    for (const xcb_atom_t atom : {kde, gtk}) {
      if (atom != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom, utf8, 8,
                            static_cast<std::uint32_t>(entry.size()), entry.constData());
    }
  }
  xcb_flush(c);
}

// Qt on Wayland bounds every size the compositor configures by the window's minimum and maximum
// size, and sends those same two sizes to the compositor (with a commit) whenever they change. A
// fixed window would then commit its own size against a maximised or fullscreen configure, which
// the compositor answers by ending the connection. So the bounds are lifted just before Qt applies
// anything the compositor sent (Qt applies a configure from a queued call on its platform window)
// and put back afterwards, unless the window is then maximised or fullscreen. Both changes are
// made with the size-limit requests held back: the compositor is only ever told min = max = the
// fixed size (what Qt sent when the window was created), and whatever it insists on is accepted.
class FixedFrame : public QObject {
public:
  FixedFrame(QWidget* window, QSize size, const MotifHints& hints)
      : QObject(window), window_(window), size_(size), hints_(hints) {
    qApp->installEventFilter(this);
  }
  ~FixedFrame() override {
    if (qApp != nullptr) qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::PlatformSurface:
        // Qt writes its own Motif hints when it creates the native window; ours replace them
        // before the window is mapped, together with the desktop entry's name.
        if (watched == window_->windowHandle() && OnX11() &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
          WriteWindowProperties(window_->windowHandle(), hints_);
        break;
      case QEvent::WindowStateChange:
        if (watched == window_) {
          // Every control paints itself again: after a new buffer of another size nothing of
          // the old picture may be taken for granted.
          for (QWidget* child : window_->findChildren<QWidget*>()) child->update();
          if (OnWayland()) ScheduleSettle();
        }
        break;
      case QEvent::MetaCall:
        if (OnWayland() && window_->isVisible() &&
            watched->inherits("QtWaylandClient::QWaylandWindow")) {
          Loosen();
          ScheduleSettle();
        }
        break;
      default: break;
    }
    return false;
  }

private:
  void Loosen() {
    const HiddenSizeLimits hidden;
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }

  void ScheduleSettle() {
    if (settlePending_) return;
    settlePending_ = true;
    QTimer::singleShot(0, this, [this] {
      settlePending_ = false;
      if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
      const HiddenSizeLimits hidden;
      window_->setFixedSize(size_);
    });
  }

  QWidget* window_;
  QSize size_;
  MotifHints hints_;
  bool settlePending_ = false;
};

}  // namespace

MotifHints FixedFrameMotifHints(bool systemMenu, bool minimize, bool maximize) {
  MotifHints h{kHintFunctions | kHintDecorations, kFuncMove, kDecorBorder | kDecorTitle, 0, 0};
  if (systemMenu) {
    h.functions |= kFuncClose;
    h.decorations |= kDecorMenu;
  }
  if (minimize) {
    h.functions |= kFuncMinimize;
    h.decorations |= kDecorMinimize;
  }
  if (maximize) {
    h.functions |= kFuncMaximize;
    h.decorations |= kDecorMaximize;
  }
  return h;
}

void KeepFixedFrame(QWidget* window, QSize clientSize, bool systemMenu, bool minimize,
                    bool maximize) {
  new FixedFrame(window, clientSize, FixedFrameMotifHints(systemMenu, minimize, maximize));
}

}  // namespace platform_detail

// Qt's Wayland code sends every request through libwayland's wl_proxy_marshal_flags, which hands
// it on to wl_proxy_marshal_array_flags through the dynamic linker. The program defines (and
// exports) that function too, so the call reaches this one: it drops xdg_toplevel's set_max_size
// and set_min_size while the size limits are hidden, and passes everything else on unchanged to
// libwayland's own. The library is already loaded whenever this runs: only it calls here. A
// libwayland that made that inner call directly would bypass this, and the compositor would see
// the lifted limits again (nothing else changes); the Wayland end-to-end test would notice.
extern "C" wl_proxy* wl_proxy_marshal_array_flags(wl_proxy* proxy, std::uint32_t opcode,
                                                  const wl_interface* interface,
                                                  std::uint32_t version, std::uint32_t flags,
                                                  wl_argument* args) {
  using Marshal = wl_proxy* (*)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t,
                                std::uint32_t, wl_argument*);
  using ClassOf = const char* (*)(wl_proxy*);
  struct Library {
    Marshal marshal = nullptr;
    ClassOf classOf = nullptr;
  };
  static const Library wayland = [] {
    Library l;
    if (void* handle = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
      l.marshal = reinterpret_cast<Marshal>(dlsym(handle, "wl_proxy_marshal_array_flags"));
      l.classOf = reinterpret_cast<ClassOf>(dlsym(handle, "wl_proxy_get_class"));
      dlclose(handle);  // the loader keeps it: it was loaded before and stays loaded
    }
    return l;
  }();
  if (wayland.marshal == nullptr || wayland.classOf == nullptr) {
    std::fprintf(stderr, "%s: libwayland-client.so.0 lacks wl_proxy_marshal_array_flags\n",
                 platform_detail::ProgramName());
    std::abort();
  }
  // The request numbers of xdg_toplevel, fixed by the stable xdg-shell protocol.
  constexpr std::uint32_t kSetMaxSize = 7, kSetMinSize = 8;
  if (platform_detail::hideSizeLimits && (opcode == kSetMaxSize || opcode == kSetMinSize) &&
      std::strcmp(wayland.classOf(proxy), "xdg_toplevel") == 0)
    return nullptr;
  return wayland.marshal(proxy, opcode, interface, version, flags, args);
}
