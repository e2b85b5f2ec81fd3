// Object and control classes of the window layer: paint box, label, bitmap button, event types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

#include "platform/toolkit_types.h"

class TObject {
public:
  virtual ~TObject() = default;
};

// Owns the components created with it as owner and destroys them with itself, newest first.
// A component with an owner must be a heap object (the owner deletes it); deleting it earlier
// takes it off its owner's list.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The components this one owns, in creation order.
  const std::vector<TComponent*>& Components() const { return owned_; }

protected:
  // Destroys the owned components now, newest first. A class whose owned components need its own
  // members (a form: its window) calls it in its destructor, before those members go.
  void DestroyComponents();
  // Lets go of the owned components without destroying them, for a process that is ending while
  // they hold toolkit objects that may no longer be touched. They stay referenced from a global
  // list, so that a leak checker counts them as kept, not lost.
  void AbandonComponents();

private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> owned_;
};

// A set of the flags of one scoped enumeration (the layer's flag sets: shift state, border
// icons). Each set is a type of its own: it takes only its own flags, compares only with its own
// kind, and turns into no number, so a flag of another enumeration that happens to share a prefix
// (a search status, a brush style) cannot be mixed in by mistake.
template <class Flag>
class TFlagSet {
public:
  constexpr TFlagSet() = default;  // the empty set
  // A single flag is the set that holds it (implicit, as in `Shift == ssShift`).
  constexpr TFlagSet(Flag flag) : bits_(Bit(flag)) {}  // NOLINT(google-explicit-constructor)

  constexpr bool Contains(Flag flag) const { return (bits_ & Bit(flag)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TFlagSet& operator|=(TFlagSet other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend constexpr TFlagSet operator|(TFlagSet a, TFlagSet b) { return a |= b; }
  friend constexpr bool operator==(TFlagSet, TFlagSet) = default;

private:
  static constexpr std::uint8_t Bit(Flag flag) { return static_cast<std::uint8_t>(flag); }
  std::uint8_t bits_ = 0;
};

// Modifier keys held during a key event.
enum class TShiftFlag : std::uint8_t { Shift = 1, Alt = 2, Ctrl = 4 };
using TShiftState = TFlagSet<TShiftFlag>;
inline constexpr TShiftFlag ssShift = TShiftFlag::Shift, ssAlt = TShiftFlag::Alt,
                            ssCtrl = TShiftFlag::Ctrl;
constexpr TShiftState operator|(TShiftFlag a, TShiftFlag b) { return TShiftState(a) | b; }

// Virtual-key codes as key events deliver them (letters and digits are their upper-case ASCII).
inline constexpr std::uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27,
                               VK_SPACE = 32, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
                               VK_F1 = 112;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is passed by reference: a handler that sets it to 0 stops the key from going further.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

// What a form hands each control it builds, the only link from a control to its form: the form
// as owner, the widget that parents a control's own widget, the client-area surface that a
// windowless control draws on, the routine that shows a drawn rectangle at the next flush (image
// logical pixels), and the form's colour.
struct TControlSite {
  TComponent* owner;
  TNativeWidget* parent;
  TSurface* surface;
  std::function<void(int x, int y, int w, int h)> drawn;
  TColor color;
  TTextModel* texts;  // told of what a paint box draws, for screen readers
};

// A control placed on a form at fixed client coordinates, owned by the form. Its bounds never
// change after creation, except the size of a label with AutoSize, which follows its caption.
class TControl : public TComponent {
public:
  TControl(const TControlSite& site, int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

protected:
  int left_, top_, width_, height_;
};

// A control with a widget of its own (a label or a button). Handle() is for the platform and
// tests: the Qt widget behind the control.
class TWinControl : public TControl {
public:
  using TControl::TControl;
  virtual TNativeWidget* Handle() const = 0;
};

// One column of a line of a paint box's texts, as screen readers get it: the column's left edge in
// box coordinates and the texts of the line that lie in it.
struct TTextCell {
  int left;
  std::string text;
};

// A windowless drawing area. It draws on its form's surface: Canvas has its origin at the box's
// top-left and is clipped to the box. OnPaint runs whenever the form repaints (after the form's
// own OnPaint), never for a mere flush of immediate drawing.
//
// Screen readers see it as a table of the texts it shows, one row per line of text, one column
// per band of x its texts share; drawing and pixels are the same with or without one.
class TPaintBox : public TControl {
public:
  TPaintBox(const TControlSite& site, int left, int top, int width, int height);
  ~TPaintBox() override;
  TCanvas* Canvas;
  TNotifyEvent OnPaint;
  // What the box shows, as screen readers name it ("": the component's name).
  std::string AccessibleName;
  // How a speech synthesiser should say a line of its texts (`line` counts from 0 at the top;
  // `cells` are the line's non-empty cells, left to right); unset: no description.
  std::function<std::string(int line, const std::vector<TTextCell>& cells)> DescribeLine;
  // The header of the column whose texts start at `left` (box coordinates), e.g. "near bank";
  // unset: the columns have no headers.
  std::function<std::string(int left)> NameColumn;
  // What the box shows as a whole, the table's caption for screen readers, e.g. "Solution 3";
  // unset: none.
  std::function<std::string()> Summarize;

private:
  std::unique_ptr<TCanvas> canvas_;
};

// A line of text, opaque on its form's colour, left-aligned, single line, top-aligned in its
// bounds. With AutoSize its width and height follow its caption: Width becomes the caption's
// advance width and Height the font's cell height (as TCanvas measures them); without AutoSize
// it keeps the bounds it was given. The form's colour is taken when the label is created.
class TLabel : public TWinControl {
public:
  TLabel(const TControlSite& site, int left, int top, int width, int height, const TFont& font,
         bool autoSize);
  ~TLabel() override;
  // Sets the text (shown as it is, no markup); the label is repainted with it at the next flush.
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // Makes the label the form's status line: screen readers announce each new caption as a
  // notification, and read the current one as the form's description. Call before the form is
  // shown; no pixel changes.
  void MakeStatusLine();
  bool IsStatusLine() const { return statusLine_; }
  TNativeWidget* Handle() const override;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
  std::string caption_;
  bool autoSize_;  // the size follows the caption: its advance by the font's cell
  bool statusLine_ = false;
};

// A push button showing its caption only (no glyph, no accelerator), in a font of its own with
// its colour and style. OnClick runs on a completed click (press and release on the button).
// With TabStop false tab navigation skips it; a press of the left mouse button still gives it the
// focus (other mouse buttons never do).
class TBitBtn : public TWinControl {
public:
  TBitBtn(const TControlSite& site, int left, int top, int width, int height,
          const std::string& caption, const TFont& font, bool tabStop);
  ~TBitBtn() override;
  const std::string& Caption() const { return caption_; }
  TNotifyEvent OnClick;
  TNativeWidget* Handle() const override;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
  std::string caption_;
};
