// The main window: its layout, its event handlers, and the listing of the current solution.
#include "ui/Unit1.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"

TForm1* Form1 = nullptr;

namespace {

const TFont arial16{.Name = "Arial", .Height = -16, .Color = clBlack, .Style = {}};

TFont Arial16(TColor color, TFontStyles style) {
  TFont font = arial16;
  font.Color = color;
  font.Style = style;
  return font;
}

}  // namespace

// clang-format off
const TFormLayout form1Layout{
  .left = 204, .top = 104,
  .clientWidth = 695, .clientHeight = 672,
  .borderStyle = bsSingle,
  .borderIcons = biSystemMenu | biMinimize,
  .caption = "river crossing problem (1)",
  .color = clBtnFace,
  .font = Arial16(clGray, {}),
  .keyPreview = true,
  .pixelsPerInch = 96, .textHeight = 18,
  .onCreate = "FormCreate", .onPaint = "FormPaint", .onKeyDown = "FormKeyDown",
  .controls = {
    // kind       name        left  top width height caption                 font (none: the window's)       autoSize tabOrder tabStop event
    {ckPaintBox, "listbox",   328,   8,  360,  600, "",                      std::nullopt,                   false,   0,       false,  "listboxPaint"},
    {ckLabel,    "msglabel",   16, 624,  673,   25, "",                      Arial16(clBlack, {fsBold}),     false,   0,       false,  ""},
    {ckLabel,    "Label1",     16,  80,  133,   18, "A, B, C :  husbands",   std::nullopt,                   true,    0,       false,  ""},
    {ckLabel,    "Label2",     16, 112,  105,   18, "a,  b,  c :  wives",    std::nullopt,                   true,    0,       false,  ""},
    {ckBitBtn,   "resetBtn",   16,  16,   75,   25, "restart",               Arial16(clRed, {fsBold}),       false,   0,       false,  "resetBtnClick"},
    {ckBitBtn,   "goBtn",     112,  16,   75,   25, "GO",                    Arial16(clBlue, {fsBold}),      false,   1,       false,  "goBtnClick"},
  },
};
// clang-format on

namespace {

const TPublishedField form1Fields[] = {
    Published("listbox", &TForm1::listbox), Published("resetBtn", &TForm1::resetBtn),
    Published("goBtn", &TForm1::goBtn),     Published("msglabel", &TForm1::msglabel),
    Published("Label1", &TForm1::Label1),   Published("Label2", &TForm1::Label2),
};

const TPublishedMethod form1Methods[] = {
    Published("resetBtnClick", &TForm1::resetBtnClick),
    Published("goBtnClick", &TForm1::goBtnClick),
    Published("FormPaint", &TForm1::FormPaint),
    Published("listboxPaint", &TForm1::listboxPaint),
    Published("FormCreate", &TForm1::FormCreate),
    Published("FormKeyDown", &TForm1::FormKeyDown),
};

const char* const readyText = "press GO for solution";
const char* const exhaustedText = "No more solutions. Press restart";

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  Build(form1Layout, form1Fields, form1Methods);
  listbox->AccessibleName = "Solution listing";
  listbox->DescribeLine = DescribeListingLine;
  listbox->NameColumn = ListingColumnName;
  listbox->Summarize = ListingSummary;
  msglabel->MakeStatusLine();
}

void TForm1::FormCreate(TObject*) {
  ResetSearch();
  BuildSafeTable();
  BuildLoads();
  msglabel->SetCaption(readyText);
}

void TForm1::resetBtnClick(TObject*) {
  ClearListbox(listbox);
  ResetSearch();
  msglabel->SetCaption(readyText);
  SetActiveControl(nullptr);
}

void TForm1::goBtnClick(TObject*) {
  searchStatus = NextSolution(searchStatus);
  if (searchStatus == ssFound) {
    solutionCount = static_cast<std::uint16_t>(solutionCount + 1);
    msglabel->SetCaption("Solution " + std::to_string(solutionCount) + ". Press GO for more");
    DrawPath();
  } else if (searchStatus == ssExhausted) {
    msglabel->SetCaption(exhaustedText);
  }
  SetActiveControl(nullptr);
}

void TForm1::FormPaint(TObject*) { DrawFrame(listbox); }

void TForm1::listboxPaint(TObject*) {
  ClearListbox(listbox);
  DrawPath();
}

// Space never reaches a control, so it can never press a button, whatever modifiers are held.
void TForm1::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  if (Key == VK_SPACE) Key = 0;
}

// ---- The solution listing ----

namespace {

constexpr int numberRight = 40;  // crossing numbers end here
constexpr int nearX = 60;
constexpr int crossingX = 160;
constexpr int farX = 260;
constexpr int linePitch = 20;
constexpr TPersonSet everyone = 63;

// Crossings the search holds. After exhaustion it keeps depth 1 with an empty first entry, which
// is no crossing at all: the listing then shows the start row, as after a reset.
int HeldCrossings() {
  int n = 0;
  while (n < depth && path[n + 1] != 0) ++n;
  return n;
}

// Persons so that a speech synthesiser cannot confuse them (read aloud, "A" and "a" sound
// alike): "husbands A, B; wife a", or with `joined` one list, "husband A and wife a".
std::string SpokenPersons(const std::string& letters, bool joined) {
  std::vector<std::string> husbands, wives;
  for (char person : letters) {
    if (std::isupper(static_cast<unsigned char>(person))) husbands.emplace_back(1, person);
    if (std::islower(static_cast<unsigned char>(person))) wives.emplace_back(1, person);
  }
  auto group = [](const char* one, const char* many, const std::vector<std::string>& who) {
    std::string text = who.size() == 1 ? one : many;
    for (std::size_t i = 0; i < who.size(); ++i) text += (i == 0 ? " " : ", ") + who[i];
    return who.empty() ? std::string() : text;
  };
  const std::string h = group("husband", "husbands", husbands);
  const std::string w = group("wife", "wives", wives);
  if (h.empty() || w.empty()) return h + w;
  return h + (joined ? " and " : "; ") + w;
}

std::string SpokenBank(const char* bank, const std::string& letters) {
  const std::string persons = SpokenPersons(letters, false);
  return std::string(bank) + ": " + (persons.empty() ? "empty" : persons);
}

}  // namespace

std::string ListingColumnName(int left) {
  if (left < nearX) return "number";
  if (left < crossingX) return "near bank";
  if (left < farX) return "crossing";
  return "far bank";
}

std::string ListingSummary() {
  const int crossings = HeldCrossings();
  if (crossings == 0 || solutionCount == 0) return "no solution shown";
  return "Solution " + std::to_string(solutionCount) + ", " + std::to_string(crossings) +
         " crossings";
}

// A line is told by its columns as DrawPath places them (ListingColumnName). A crossing's text is
// its load and an arrow: "Aa -->" goes over, " <-- A" comes back.
std::string DescribeListingLine(int line, const std::vector<TTextCell>& cells) {
  std::string number, nearBank, crossing, farBank;
  for (const TTextCell& cell : cells) {
    const std::string column = ListingColumnName(cell.left);
    if (column == "number")
      number = cell.text;
    else if (column == "near bank")
      nearBank = cell.text;
    else if (column == "crossing")
      crossing = cell.text;
    else
      farBank = cell.text;
  }
  const std::string banks =
      SpokenBank("near bank", nearBank) + "; " + SpokenBank("far bank", farBank);
  if (number.empty()) return (line == 0 ? "at the start: " : "at the end: ") + banks;

  const bool back = crossing.find("<--") != std::string::npos;
  std::string load;
  for (char c : crossing)
    if (std::isalpha(static_cast<unsigned char>(c))) load += c;
  const bool one = load.size() == 1;
  const std::string move =
      back ? (one ? " comes back" : " come back") : (one ? " goes over" : " go over");
  return "crossing " + number + ": " + SpokenPersons(load, true) + move + "; " + banks;
}

void DrawFrame(TPaintBox* box) {
  const int l = box->Left(), t = box->Top(), w = box->Width(), h = box->Height();
  TCanvas* c = Form1->Canvas;
  c->Pen.Width = 1;
  for (int i = 0; i <= 1; ++i) {  // outer ring, then inner ring
    c->Pen.Color = clBlack;
    c->MoveTo(l + w + 1 - i, t - 2 + i);
    c->LineTo(l - 2 + i, t - 2 + i);
    c->LineTo(l - 2 + i, t + h + 1 - i);
    c->Pen.Color = clGray;
    c->LineTo(l + w + 1 - i, t + h + 1 - i);
    c->LineTo(l + w + 1 - i, t - 2 + i);
  }
}

void ClearListbox(TPaintBox* box) {
  TCanvas* c = box->Canvas;
  c->Brush.Style = bsSolid;
  c->Brush.Color = clWhite;
  c->FillRect(0, 0, box->Width(), box->Height());
}

void DrawPath() {
  TPaintBox* box = Form1->listbox;
  ClearListbox(box);
  TCanvas* c = box->Canvas;
  c->Font.Name = "arial";
  c->Font.Height = 18;
  c->Font.Style = {};
  c->Font.Color = clBlack;
  c->Brush.Style = bsClear;

  TPersonSet farBank = 0;
  const int crossings = HeldCrossings();
  for (int m = 1; m <= crossings; ++m) {
    const int y = linePitch * (m - 1);
    const std::string number = std::to_string(m);
    c->TextOut(numberRight - c->TextWidth(number), y, number);
    const TPersonSet load = loads[path[m]];
    c->TextOut(nearX, y, PartyText(static_cast<TPersonSet>(farBank ^ everyone)));
    c->TextOut(crossingX, y, m % 2 == 1 ? PartyText(load) + " -->" : " <-- " + PartyText(load));
    c->TextOut(farX, y, PartyText(farBank));
    farBank = static_cast<TPersonSet>(farBank ^ load);
  }
  const int y = linePitch * crossings;
  c->TextOut(nearX, y, PartyText(static_cast<TPersonSet>(farBank ^ everyone)));
  c->TextOut(farX, y, PartyText(farBank));
}
