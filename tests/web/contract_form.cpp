// A small form on the page for the browser's contract test (page_test.mjs contract): what its handlers hear, written to its status line.
#include <stdexcept>
#include <string>

#include "platform/application.h"
#include "platform/forms.h"

namespace {

// Builds one window from a static layout and tables that pair names with members. Each handler
// passes its event to one method, which appends it to a growing string and shows the whole string
// in a label. Three handlers go further: one zeroes a key, one turns key preview off and one
// throws.
const TFont kFont{"Arial", -16, clBlack, {}};

// The log's events, each after a ';': "paint form", "paint box", "key N", "click NAME".
class TContractForm : public TForm {
public:
  TPaintBox* box = nullptr;
  TLabel* log = nullptr;
  TBitBtn* count = nullptr;
  TBitBtn* preview = nullptr;
  TBitBtn* fail = nullptr;

  explicit TContractForm(TComponent* owner) : TForm(owner) {
    // clang-format off
    static const TFormLayout layout{
      .left = 0, .top = 0, .clientWidth = 400, .clientHeight = 200,
      .borderStyle = bsSingle, .borderIcons = biSystemMenu | biMinimize,
      .caption = "platform contract form", .color = clBtnFace, .font = kFont,
      .keyPreview = true, .pixelsPerInch = 96, .textHeight = 18,
      .onCreate = "", .onPaint = "FormPaint", .onKeyDown = "FormKeyDown",
      .controls = {
        {ckPaintBox, "box",     200, 10, 100, 80, "",        std::nullopt, false, 0, false, "boxPaint"},
        {ckLabel,    "log",      10, 150, 380, 20, "",       std::nullopt, false, 0, false, ""},
        {ckBitBtn,   "count",    10, 10, 75, 25, "count",    kFont,        false, 0, false, "countClick"},
        {ckBitBtn,   "preview",  10, 50, 75, 25, "preview",  kFont,        false, 1, false, "previewClick"},
        {ckBitBtn,   "fail",     10, 90, 75, 25, "fail",     kFont,        false, 2, false, "failClick"},
      }};
    // clang-format on
    static const TPublishedField fields[] = {
        Published("box", &TContractForm::box),     Published("log", &TContractForm::log),
        Published("count", &TContractForm::count), Published("preview", &TContractForm::preview),
        Published("fail", &TContractForm::fail),
    };
    // The layout names its handlers by string, so these names must stay spelled as they are there;
    // the same holds for the control names in the fields table.
    static const TPublishedMethod methods[] = {
        Published("FormPaint", &TContractForm::FormPaint),
        Published("boxPaint", &TContractForm::boxPaint),
        Published("FormKeyDown", &TContractForm::FormKeyDown),
        Published("countClick", &TContractForm::countClick),
        Published("previewClick", &TContractForm::previewClick),
        Published("failClick", &TContractForm::failClick),
    };
    Build(layout, fields, methods);
    // Must follow Build: log starts null, and only the fields table handed to Build gives access
    // to it here.
    log->MakeStatusLine();
  }

  void FormPaint(TObject*) { Note("paint form"); }
  void boxPaint(TObject*) { Note("paint box"); }
  // Swallows Z, lets every other key through.
  void FormKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    // Noted before the key is zeroed, so Z still shows, as ";key 90".
    Note("key " + std::to_string(key));
    if (key == 'Z') key = 0;
  }
  void countClick(TObject*) { Note("click count"); }
  void previewClick(TObject*) {
    Note("click preview");
    // The layout starts this as true, and nothing in this class sets it back.
    KeyPreview = false;
  }
  void failClick(TObject*) {
    // Noted before the throw, so the click is in the log although the handler never returns
    // normally.
    Note("click fail");
    throw std::runtime_error("the handler failed");
  }

private:
  void Note(const std::string& event) {
    text_ += ";" + event;
    // An event that arrives while log is null stays in text_ and shows with the next one noted
    // after log is set.
    if (log != nullptr) log->SetCaption(text_);
  }
  std::string text_;
};

TContractForm* contractForm = nullptr;

}  // namespace

int main() {
  Application->Initialize();
  Application->CreateForm(contractForm);
  return Application->Run();
}
