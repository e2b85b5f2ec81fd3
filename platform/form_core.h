// Internal to platform/: what a form does alike on every front end: running handlers under one exception policy, the paint handlers' order, and where a key-down goes.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/controls.h"
#include "platform/forms.h"

namespace platform_detail {

// Runs an event handler. An exception escaping it is reported (ReportHandlerError) and the
// program goes on: the desktop's event loop must not be unwound through, and the page must not
// stop with it.
void Dispatch(const std::function<void()>& handler);

// The front end's report of a handler that threw: what the exception says, on standard error and
// where the user sees it. Defined by each front end.
void ReportHandlerError(const char* what);

// The paint handlers of a repaint, in their order: the form's OnPaint, then each paint box's
// OnPaint in creation order, each dispatched. The caller has filled the client area with the
// form's colour and drops what the text model held before.
void RunPaintHandlers(TForm& form);

// Runs the form's OnKeyDown for a key-down with virtual-key code `key` (none: 0, never heard);
// true if the handler set the key to 0, which then goes no further.
bool RunKeyDown(TForm& form, std::uint16_t key, TShiftState shift);

// Where a key-down goes on a front end that routes keys itself, as the desktop's toolkit does:
// with KeyPreview the form's OnKeyDown hears it first and a key set to 0 goes no further; then a
// focused button takes Space (press is called with it); any other key, not taken by a control,
// reaches OnKeyDown without KeyPreview. `focused`: the control holding the focus (nullptr: the
// window itself).
void RouteKeyDown(TForm& form, std::uint16_t key, TShiftState shift, TWinControl* focused,
                  const std::function<void(TBitBtn&)>& press);

}  // namespace platform_detail
