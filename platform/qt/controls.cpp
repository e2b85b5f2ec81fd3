// Controls on Qt: the windowless paint box, labels and buttons as Qt child widgets.
#include "platform/controls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "platform/qt/accessibility.h"
#include "platform/qt/dispatch.h"
#include "platform/qt/qt_bridge.h"

using platform_detail::ToQColor;
using platform_detail::ToQString;

// ---- TPaintBox -------------------------------------------------------------------------------

TPaintBox::TPaintBox(const TControlSite& site, int left, int top, int width, int height)
    : TControl(site, left, top, width, height),
      canvas_(std::make_unique<TCanvas>(site.surface, left, top, width, height, site.drawn)) {
  Canvas = canvas_.get();
  canvas_->SetTextModel(site.texts);
}

TPaintBox::~TPaintBox() { platform_detail::ForgetAccessibleBox(this); }

// ---- TLabel ----------------------------------------------------------------------------------

struct TLabel::Impl {
  QPointer<QLabel> label;
  platform_detail::ResolvedFont font;
};

TLabel::TLabel(const TControlSite& site, int left, int top, int width, int height,
               const TFont& font, bool autoSize)
    : TWinControl(site, left, top, width, height),
      d(new Impl{nullptr, platform_detail::Resolve(font)}),
      autoSize_(autoSize) {
  auto* label = new QLabel(site.parent);
  d->label = label;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  label->setIndent(0);
  label->setFocusPolicy(Qt::NoFocus);
  label->setFont(d->font.font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, ToQColor(site.color));
  palette.setColor(QPalette::WindowText, ToQColor(font.Color));
  label->setPalette(palette);
  label->setAutoFillBackground(true);  // opaque on the form's colour
  label->setGeometry(left, top, width, height);
  label->setVisible(true);
}

TLabel::~TLabel() {
  if (statusLine_) platform_detail::ForgetStatusLine(d->label.data());
  delete d->label.data();
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  const QString text = ToQString(caption);
  d->label->setText(text);
  if (autoSize_) {
    // The same cell the canvas gives this font: advance width by ascent plus descent.
    width_ = platform_detail::Advance(d->font, text);
    height_ = d->font.cell;
    d->label->setGeometry(left_, top_, width_, height_);
  }
  d->label->update();
  if (statusLine_) platform_detail::AnnounceStatusLine(d->label.data());
}

void TLabel::MakeStatusLine() {
  statusLine_ = true;
  platform_detail::RegisterStatusLine(d->label.data());
}

QWidget* TLabel::Handle() const { return d->label.data(); }

// ---- TBitBtn ---------------------------------------------------------------------------------

namespace {

// A push button that takes the focus from a press of the left mouse button only (Qt's click
// focus would take it from any button, so a right click would leave the focus mark on it).
class LeftFocusButton : public QPushButton {
public:
  using QPushButton::QPushButton;
  // Whether the click being emitted comes from the mouse, and where it was released.
  bool mouseClick = false;
  QPoint releasedAt;

protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    mouseClick = true;
    releasedAt = event->globalPosition().toPoint();
    QPushButton::mouseReleaseEvent(event);
    mouseClick = false;
  }
};

}  // namespace

struct TBitBtn::Impl {
  QPointer<QPushButton> button;
};

TBitBtn::TBitBtn(const TControlSite& site, int left, int top, int width, int height,
                 const std::string& caption, const TFont& font, bool tabStop)
    : TWinControl(site, left, top, width, height), d(new Impl{}), caption_(caption) {
  auto* button = new LeftFocusButton(site.parent);
  d->button = button;
  // '&' would mark a mnemonic; the caption is shown as it is.
  button->setText(ToQString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
  button->setFont(platform_detail::Resolve(font).font);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, ToQColor(font.Color));
  button->setPalette(palette);
  button->setAutoDefault(false);
  button->setDefault(false);
  // Focus from a left press (see LeftFocusButton), and from Tab only with a tab stop.
  button->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
  button->setGeometry(left, top, width, height);
  QObject::connect(button, &QPushButton::clicked, button, [this, button] {
    if (platform_detail::RepeatedPress(button, button->mouseClick, button->releasedAt)) return;
    platform_detail::RunPress(button, button->mouseClick, [this] {
      if (OnClick) platform_detail::Dispatch([this] { OnClick(this); });
    });
  });
  button->setVisible(true);
}

TBitBtn::~TBitBtn() {
  platform_detail::ForgetButton(d->button.data());
  delete d->button.data();
}

QWidget* TBitBtn::Handle() const { return d->button.data(); }
