// The main window TForm1 and the solution listing drawn in its paint box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"

class TForm1 : public TForm {
public:
  // Published fields: the window's controls, assigned by name when the layout is built.
  TPaintBox* listbox = nullptr;
  TBitBtn* resetBtn = nullptr;
  TBitBtn* goBtn = nullptr;
  TLabel* msglabel = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;

  // Published event handlers, bound by name from the layout.
  void resetBtnClick(TObject* Sender);
  void goBtnClick(TObject* Sender);
  void FormPaint(TObject* Sender);
  void listboxPaint(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

  explicit TForm1(TComponent* Owner);
};

// The one main window, set by the application object before FormCreate runs.
extern TForm1* Form1;

// The window's layout, as the window is built from it.
extern const TFormLayout form1Layout;

// The solution listing. Plain routines that draw at once, in a paint handler or outside one.
void DrawFrame(TPaintBox* box);     // sunken two-pixel frame around box, on Form1's canvas
void ClearListbox(TPaintBox* box);  // fills box white on its own canvas
void DrawPath();                    // clears Form1->listbox and lists the path the search holds
// What a screen reader says for line `line` of the listing, from the texts drawn on it, e.g.
// "crossing 2: husband A comes back; near bank: husbands B, C; wives b, c; far bank: husband A;
// wife a". Persons are named so that "A" and "a" never sound alike.
std::string DescribeListingLine(int line, const std::vector<TTextCell>& cells);
// The header of the listing's column whose texts start at `left`: "number", "near bank",
// "crossing" or "far bank".
std::string ListingColumnName(int left);
// What the listing shows as a whole, e.g. "Solution 3, 11 crossings", or "no solution shown".
std::string ListingSummary();
