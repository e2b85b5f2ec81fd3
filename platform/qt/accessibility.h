// Internal to platform/: how a form and its paint boxes appear to screen readers (Qt's accessibility interfaces).
#pragma once

#include "platform/controls.h"
#include "platform/text_model.h"

#include <QPoint>
#include <functional>

class QWidget;

namespace platform_detail {

// The form's window becomes a window named by its caption, described by its status line, whose
// first children are its paint boxes, each a table of the lines of text its surface shows
// (TTextModel) with its cells as direct children (index = row x columns + column), then its
// labels and buttons with Qt's own interfaces. When the texts of a box change, the box tells
// screen readers which cells went and came once the drawing is over (only after a screen reader
// asked for it). While a screen reader runs, Tab moves the keyboard focus from the window into
// each paint box and back, and the arrow keys move a current cell, each move told as a focus
// change; without one the keys go on as before.
// The form hands over its window, its text model and itself (its paint boxes are those of its
// components, in creation order), all of which must outlive the registration: register once the
// widget exists, unregister before the widget or the model goes.
void RegisterAccessibleForm(QWidget* window, TTextModel* texts, const TComponent* form);
void UnregisterAccessibleForm(QWidget* window);
// A paint box is going: its interface goes first.
void ForgetAccessibleBox(const TPaintBox* box);

// A label that is its form's status line: it reads as a notification, and each new caption is
// announced (AnnounceStatusLine, after the text changed). Forget it before the widget goes.
void RegisterStatusLine(QWidget* label);
void AnnounceStatusLine(QWidget* label);
void ForgetStatusLine(QWidget* label);

// One press per press while a screen reader runs. A screen reader's click command (Orca's flat
// review click) synthesises a mouse click, judges it failed when the pointer has not visibly moved
// by the time it looks, and then clicks again at the object's centre and finally presses the
// object's action: one command, two or three presses, whose clicks may also reach the program
// after the action. So while a screen reader is active, a press of a button within a short time
// of a mouse click on it, by a mouse click at (nearly) the same point or through the
// accessibility action, is a repeat of that command and is dropped, as is a mouse click within a
// short time of an action on it. `mouse` with the global point of the release; false for the
// action. A key pressing a focused button always counts. Without a screen reader every press
// counts, as before. Forget a button before its widget goes.
bool RepeatedPress(const QWidget* button, bool mouse, QPoint at);
void ForgetButton(const QWidget* button);

// Runs a press of a form's button (its handler; `mouse` as for RepeatedPress). A screen reader that
// gathers where the form's cells lie (Orca's flat review does, and so does its reading of a
// notification) may keep what it gathered until its focus moves to another object: once one has
// asked since Tab moved its focus, after a press by a key or the mouse the button takes the
// reader's focus, told as a new object, so that the reader reads the button with the message (its
// description) and gathers the window anew; after a key the status line's own announcement of that
// press is left out, or the message would be said twice. A press by the action, and every press
// without a screen reader or before one asked, just runs the handler.
void RunPress(QWidget* button, bool mouse, const std::function<void()>& handler);

}  // namespace platform_detail
