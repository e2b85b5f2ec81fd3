// Internal to platform/: how a form and its paint boxes appear to screen readers (Qt's accessibility interfaces).
#pragma once

#include "platform/controls.h"
#include "platform/text_model.h"

class QWidget;

namespace platform_detail {

// The form's window becomes a window named by its caption whose first children are its paint
// boxes, each a table of the lines of text its surface shows (TTextModel), then its labels and
// buttons with Qt's own interfaces. When the texts of a box change, the box tells screen readers
// that its content changed once the drawing is over (only after a screen reader asked for it).
// The form hands over its window, its text model and itself (its paint boxes are those of its
// components, in creation order), all of which must outlive the registration: register once the
// widget exists, unregister before the widget or the model goes.
void RegisterAccessibleForm(QWidget* window, TTextModel* texts, const TComponent* form);
void UnregisterAccessibleForm(QWidget* window);
// A paint box is going: its interface goes first.
void ForgetAccessibleBox(const TPaintBox* box);

}  // namespace platform_detail
