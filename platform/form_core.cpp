// The form's behaviour common to both front ends: handler dispatch, paint order, key routing.
#include "platform/form_core.h"

#include <exception>

namespace platform_detail {

void Dispatch(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    ReportHandlerError(e.what());
  } catch (...) {
    ReportHandlerError("unknown exception in an event handler");
  }
}

void RunPaintHandlers(TForm& form) {
  if (form.OnPaint) Dispatch([&form] { form.OnPaint(&form); });
  for (TComponent* c : form.Components()) {
    auto* box = dynamic_cast<TPaintBox*>(c);
    if (box != nullptr && box->OnPaint) Dispatch([box] { box->OnPaint(box); });
  }
}

bool RunKeyDown(TForm& form, std::uint16_t key, TShiftState shift) {
  if (key == 0 || !form.OnKeyDown) return false;
  Dispatch([&] { form.OnKeyDown(&form, key, shift); });
  return key == 0;
}

void RouteKeyDown(TForm& form, std::uint16_t key, TShiftState shift, TWinControl* focused,
                  const std::function<void(TBitBtn&)>& press) {
  if (form.KeyPreview && RunKeyDown(form, key, shift)) return;
  if (auto* button = dynamic_cast<TBitBtn*>(focused); button != nullptr && key == VK_SPACE) {
    press(*button);
    return;
  }
  if (!form.KeyPreview) RunKeyDown(form, key, shift);
}

}  // namespace platform_detail
