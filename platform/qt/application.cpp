// TApplication on Qt Widgets: toolkit set-up, the message loop, handler dispatch and its error box, the one teardown.
#include "platform/application.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"
#include "platform/qt/dispatch.h"
#include "platform/qt/display.h"
#include "platform/qt/fonts.h"

namespace platform_detail {

// An error that escapes a handler is reported on standard error and in a message box, and the
// message loop goes on. The box is modeless: a nested loop could re-enter the handlers.
void ReportHandlerError(const char* what) {
  std::fprintf(stderr, "%s: %s\n", ProgramName(), what);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  auto* box = new QMessageBox(QMessageBox::Critical, QString::fromLocal8Bit(ProgramName()),
                              QString::fromLocal8Bit(what), QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

const char* ProgramName() { return program_invocation_short_name; }

}  // namespace platform_detail

// ---- Icons -----------------------------------------------------------------------------------

namespace {

struct IconSource {
  const char* const* xpm = nullptr;
  struct Pixels {
    const std::uint32_t* argb;
    int width, height;
  };
  std::vector<Pixels> sizes;  // further sizes
};

std::map<std::string, IconSource>& IconRegistry() {
  static std::map<std::string, IconSource> registry;  // filled during static init
  return registry;
}

}  // namespace

TIconResource::TIconResource(const char* name, const char* const* xpm) {
  IconRegistry()[name].xpm = xpm;
}

TIconResource::TIconResource(const char* name, const std::uint32_t* argb, int width, int height) {
  IconRegistry()[name].sizes.push_back({argb, width, height});
}

// ---- Start-up without a display --------------------------------------------------------------

namespace {

// Messages Qt emits while it connects to the display are held back: if that fails, one line of
// our own replaces them; if it succeeds they are passed on.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The platform plugin cannot start: one line with the toolkit's own reasons, no abort.
    std::vector<std::string> texts;
    for (const HeldMessage& m : *heldMessages)
      if (m.type != QtDebugMsg && m.type != QtInfoMsg) texts.push_back(m.text.toStdString());
    texts.push_back(text.toStdString());
    platform_detail::NoDisplay(platform_detail::ToolkitFailureReason(texts));
  }
  heldMessages->push_back({type, context.category != nullptr ? context.category : "", text});
}

// Fusion's light palette as the toolkit gives it without a desktop theme: each colour role
// (QPalette::ColorRole order, WindowText to PlaceholderText) of the active, disabled and inactive
// groups, as ARGB.
QPalette FixedPalette() {
  static constexpr QRgb active[] = {
      0xff000000, 0xffefefef, 0xffffffff, 0xffcacaca, 0xff9f9f9f, 0xffb8b8b8, 0xff000000,
      0xffffffff, 0xff000000, 0xffffffff, 0xffefefef, 0xff767676, 0xff308cc6, 0xffffffff,
      0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000};
  static constexpr QRgb disabled[] = {
      0xffbebebe, 0xffefefef, 0xffffffff, 0xffcacaca, 0xffbebebe, 0xffb8b8b8, 0xffbebebe,
      0xffffffff, 0xffbebebe, 0xffefefef, 0xffefefef, 0xffb1b1b1, 0xff919191, 0xffffffff,
      0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000};
  static_assert(std::size(active) == QPalette::NColorRoles);
  QPalette palette;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    palette.setColor(QPalette::Active, r, QColor::fromRgba(active[role]));
    palette.setColor(QPalette::Inactive, r, QColor::fromRgba(active[role]));
    palette.setColor(QPalette::Disabled, r, QColor::fromRgba(disabled[role]));
  }
  return palette;
}

// The application object lives as long as the process: its destructor is an exit handler.
TApplication theApplication;  // holds no Qt object until Initialize

}  // namespace

TApplication* Application = &theApplication;

// ---- TApplication ----------------------------------------------------------------------------

struct TApplication::Impl {
  int argc = 1;
  std::string programName;
  char* argv[2] = {nullptr, nullptr};
  QApplication* ownApp = nullptr;  // created by Initialize, deleted by the teardown
  QIcon icon;
};

TApplication::TApplication() : TComponent(nullptr), d(std::make_unique<Impl>()) {}

TApplication::~TApplication() { Teardown(Way::ProcessExit); }

void TApplication::Initialize() {
  if (QCoreApplication::instance() == nullptr) {
    platform_detail::PrepareDisplay();
    // Qt is handed the program's name only, never the program's arguments.
    d->programName = platform_detail::ProgramName();
    d->argv[0] = d->programName.data();
    std::vector<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    d->ownApp = new QApplication(d->argc, d->argv);
    platform_detail::ReleaseDisplayCheck();
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    for (const HeldMessage& m : held) {
      // Without XDG_RUNTIME_DIR the toolkit falls back to a directory of its own and says so on
      // every start; the program needs no runtime directory, so the remark is not passed on.
      if (m.text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) continue;
      // No category is no category, not an empty one (which would print as a stray ": ").
      const QMessageLogContext context(nullptr, 0, nullptr,
                                       m.category.empty() ? nullptr : m.category.c_str());
      qt_message_output(m.type, context, m.text);
    }
  }
  platform_detail::WatchForLostDisplay();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Fusion's light palette, fixed, so that the colours of the layout look alike on every desktop:
  // the style's and the toolkit's own palettes follow a dark desktop theme, which would darken the
  // window, its buttons and the message.
  QApplication::setPalette(FixedPalette());
  QApplication::setQuitOnLastWindowClosed(true);
  QGuiApplication::setDesktopFileName(QStringLiteral(RC_DESKTOP_FILE_NAME));
  platform_detail::CheckArialFont();

  const auto& icons = IconRegistry();
  if (auto it = icons.find("MAINICON"); it != icons.end() && it->second.xpm != nullptr) {
    d->icon = QIcon(QPixmap(it->second.xpm));
    const QSize own = d->icon.availableSizes().value(0);
    for (const IconSource::Pixels& p : it->second.sizes) {
      if (QSize(p.width, p.height) == own) continue;
      // The image only borrows the pixels, which live as long as the program.
      d->icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p.argb), p.width,
                                                  p.height, QImage::Format_ARGB32)));
    }
    QApplication::setWindowIcon(d->icon);
  }
  // Whoever destroys the toolkit (a test's main, or the teardown itself) takes the forms and
  // the icon with it, before the toolkit goes.
  qAddPostRoutine([] { Application->Teardown(Way::ToolkitDestroyed); });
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
  Teardown(Way::LoopEnded);
  return code;
}

// The one teardown, on every way out. While the toolkit lives (the loop has returned, or the
// toolkit is being destroyed) the forms go first, newest first, then the icon, then the toolkit
// if it is ours. In an exit handler Qt may already be gone, or be ending the process from inside
// its loop (a lost display): nothing of Qt is touched then, and what is still held is let go,
// kept referenced, for the system to take back.
void TApplication::Teardown(Way way) {
  mainForm_ = nullptr;
  if (way == Way::ProcessExit) {
    if (Components().empty() && d->ownApp == nullptr && d->icon.isNull()) return;
    AbandonComponents();
    [[maybe_unused]] static const Impl* const kept = d.release();
    return;
  }
  DestroyComponents();
  d->icon = QIcon();
  // Deleting the toolkit runs the post routine, which finds nothing left.
  if (way == Way::LoopEnded) delete std::exchange(d->ownApp, nullptr);
}

const QIcon& TApplication::Icon() const { return d->icon; }
