// Internal to platform/: the inside of a TForm (its widget, surface and repaint state), shared with the controls.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/forms.h"

class QEvent;
class QPaintEvent;

namespace platform_detail {
class FormWidget;
class WindowEvents;
}  // namespace platform_detail

struct TForm::Impl {
  explicit Impl(TForm* self);
  ~Impl();

  TForm* self;
  QPointer<platform_detail::FormWidget> widget;
  std::unique_ptr<platform_detail::WindowEvents> windowEvents;

  // The client area as the paint handlers and immediate drawing left it, at device resolution.
  QImage surface;
  std::unique_ptr<TCanvas> canvas;

  std::vector<TControl*> controls;   // creation order
  std::vector<TPaintBox*> boxes;     // creation order; their OnPaint runs in this order
  std::string caption;
  TColor color = clBtnFace;

  // Set by whatever needs the paint handlers to run (show, expose, restore, Invalidate, a new
  // surface); consumed by the next paintEvent. Without it a paintEvent only shows the surface.
  bool repaintPending = true;
  bool painting = false;             // inside the paint handlers: drawing needs no flush
  std::set<int> swallowedKeys;       // Qt keys whose press OnKeyDown swallowed; their release too

  // (Re)creates the surface when it is missing or the device pixel ratio changed.
  void EnsureSurface();
  // Fills the surface with the form's colour and runs OnPaint, then each box's OnPaint.
  void RunPaintHandlers();
  // A canvas drew into rect (client coordinates): show it at the next flush.
  void Drawn(const QRect& rect);
  void RequestRepaint();

  void Unregister(TControl* control);
};
