// A small form built from a layout: window properties, the repaint model, keys, focus, controls.
#include <QApplication>
#include <QExposeEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "tests/support/qt_test_support.h"

namespace {

using testsupport::Grab;
using testsupport::InkBounds;
using testsupport::Pixel;

const TFont kFormFont{"Arial", -16, clGray, {}};
const TFont kButtonFont{"Arial", -16, clBlue, {fsBold}};

TFormLayout TestLayout() {
  return TFormLayout{
      .left = 120,
      .top = 60,
      .clientWidth = 240,
      .clientHeight = 160,
      .borderStyle = bsSingle,
      .borderIcons = biSystemMenu | biMinimize,
      .caption = "platform test form",
      .color = clBtnFace,
      .font = kFormFont,
      .keyPreview = true,
      .pixelsPerInch = 96,
      .textHeight = 18,
      .onCreate = "",
      .onPaint = "FormPaint",
      .onKeyDown = "FormKeyDown",
      .controls = {
          {ckPaintBox, "box", 120, 10, 100, 80, "", std::nullopt, false, 0, false, "boxPaint"},
          {ckBitBtn, "button", 10, 10, 75, 25, "go", kButtonFont, false, 0, false, "buttonClick"},
          {ckLabel, "label", 10, 110, 50, 10, "A, B, C :  husbands", std::nullopt, true, 0, false,
           ""},
          {ckBitBtn, "ampersand", 10, 36, 75, 22, "&Save", kButtonFont, false, 0, false,
           "buttonClick"},
      }};
}

// Paints a black line along row 2 (form) and fills its box white with a blue mark at the box's
// origin, on a rectangle far larger than the box: the box canvas must clip it.
class TTestForm : public TForm {
public:
  TPaintBox* box = nullptr;
  TBitBtn* button = nullptr;
  TLabel* label = nullptr;
  TBitBtn* ampersand = nullptr;
  std::vector<std::string> log;
  std::vector<std::pair<std::uint16_t, TShiftState>> keys;
  bool swallowSpace = true;
  bool throwOnClick = false;

  explicit TTestForm(TComponent* owner, const TFormLayout& layout = TestLayout()) : TForm(owner) {
    static const TPublishedField fields[] = {
        Published("box", &TTestForm::box),
        Published("button", &TTestForm::button),
        Published("label", &TTestForm::label),
        Published("ampersand", &TTestForm::ampersand),
    };
    static const TPublishedMethod methods[] = {
        Published("FormPaint", &TTestForm::FormPaint),
        Published("boxPaint", &TTestForm::boxPaint),
        Published("buttonClick", &TTestForm::buttonClick),
        Published("FormKeyDown", &TTestForm::FormKeyDown),
    };
    Build(layout, fields, methods);
  }

  void FormPaint(TObject* sender) {
    log.push_back(sender == this ? "form" : "form?");
    Canvas->Pen.Color = clBlack;
    Canvas->MoveTo(0, 2);
    Canvas->LineTo(240, 2);
  }
  void boxPaint(TObject* sender) {
    log.push_back(sender == box ? "box" : "box?");
    box->Canvas->Brush = {bsSolid, clWhite};
    box->Canvas->FillRect(-100, -100, 1000, 1000);
    box->Canvas->Brush.Color = clBlue;
    box->Canvas->FillRect(0, 0, 2, 2);
  }
  void buttonClick(TObject* sender) {
    log.push_back(sender == button ? "click" : sender == ampersand ? "ampersand" : "click?");
    if (throwOnClick) throw std::runtime_error("the handler failed");
  }
  void FormKeyDown(TObject*, std::uint16_t& key, TShiftState shift) {
    keys.emplace_back(key, shift);
    if (key == VK_SPACE && swallowSpace) key = 0;
  }
};

class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TTestForm>(nullptr);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget()));
    Settle();
    form->log.clear();
  }
  void TearDown() override {
    form.reset();
    // Every widget went with its form.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  }

  QWidget* widget() const { return form->Handle(); }
  QWindow* window() const { return widget()->windowHandle(); }
  // Delivers what is queued: flushes of immediate drawing, pending repaints.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  static unsigned Face() {
    return QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
  }

  std::unique_ptr<TTestForm> form;
};

TEST_F(FormTest, WindowIsFixedUnmaximisableAndOnePixelPerPixel) {
  QWidget* w = widget();
  EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(120, 60));
  EXPECT_EQ(w->geometry().size(), QSize(240, 160));
  EXPECT_EQ(w->minimumSize(), QSize(240, 160));
  EXPECT_EQ(w->maximumSize(), QSize(240, 160));
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(w->windowTitle().toStdString(), "platform test form");

  // A drifting environment (scaling, a window frame) would break every pixel test: fail here.
  EXPECT_EQ(w->devicePixelRatioF(), 1.0);
  const QImage shot = Grab(w);
  EXPECT_EQ(shot.size(), QSize(240, 160));
  EXPECT_EQ(form->Surface().size(), QSize(240, 160));
}

// The surface is kept at device resolution, and a logical pixel of the form's canvas covers
// ratio x ratio device pixels, crisp. CTest runs this once more with QT_SCALE_FACTOR=2.
TEST_F(FormTest, SurfaceFollowsTheDevicePixelRatio) {
  const int k = qRound(widget()->devicePixelRatioF());
  EXPECT_EQ(form->Surface().size(), QSize(240 * k, 160 * k));
  form->Canvas->Pen = {1, clRed};
  form->Canvas->MoveTo(10, 140);
  form->Canvas->LineTo(30, 140);
  Settle();
  const QImage shot = Grab(widget());
  EXPECT_EQ(shot.size(), QSize(240 * k, 160 * k));
  EXPECT_EQ(InkBounds(shot, QRect(0, 135 * k, 100 * k, 15 * k), Face()),
            QRect(10 * k, 140 * k, 20 * k, k));
  EXPECT_TRUE(testsupport::AllPixels(shot, QRect(10 * k, 140 * k, 20 * k, k), clRed));
}

// The first show ran the form's OnPaint, then the box's, box drawing clipped to the box.
TEST_F(FormTest, ShowPaintsFormThenBoxClippedToTheBox) {
  form.reset();
  form = std::make_unique<TTestForm>(nullptr);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget()));
  Settle();
  EXPECT_EQ(form->log, (std::vector<std::string>{"form", "box"}));

  const QImage shot = Grab(widget());
  EXPECT_EQ(InkBounds(shot, QRect(95, 0, 145, 100), Face()),
            QRect(95, 2, 145, 1) | QRect(120, 10, 100, 80));
  EXPECT_EQ(Pixel(shot, 120, 10), clBlue);   // the box canvas's origin is the box's top-left
  EXPECT_EQ(Pixel(shot, 219, 89), clWhite);  // last pixel of the box
  EXPECT_EQ(Pixel(shot, 200, 2), clBlack);   // the form's line, not painted over by the box
}

// Drawing outside a paint shows at once, runs no paint handler, and stays until a repaint.
TEST_F(FormTest, ImmediateDrawingStaysUntilInvalidate) {
  form->Canvas->Brush = {bsSolid, clRed};
  form->Canvas->FillRect(10, 60, 30, 80);
  form->box->Canvas->Brush = {bsSolid, clBlack};
  form->box->Canvas->FillRect(50, 50, 60, 60);
  Settle();
  QImage shot = Grab(widget());
  EXPECT_TRUE(testsupport::AllPixels(shot, QRect(10, 60, 20, 20), clRed));
  EXPECT_TRUE(testsupport::AllPixels(shot, QRect(170, 60, 10, 10), clBlack));
  EXPECT_TRUE(form->log.empty());

  // Things that are no repaint leave it alone: a label's new caption, a click.
  form->label->SetCaption("something else");
  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(40, 20));
  Settle();
  shot = Grab(widget());
  EXPECT_EQ(Pixel(shot, 20, 70), clRed);
  EXPECT_EQ(Pixel(shot, 175, 65), clBlack);
  EXPECT_EQ(form->log, (std::vector<std::string>{"click"}));

  form->log.clear();
  form->Invalidate();
  Settle();
  EXPECT_EQ(form->log, (std::vector<std::string>{"form", "box"}));
  shot = Grab(widget());
  EXPECT_EQ(Pixel(shot, 20, 70), Face());
  EXPECT_EQ(Pixel(shot, 175, 65), clWhite);
}

// The system asking for a repaint (an expose, the window shown again) runs the paint handlers.
TEST_F(FormTest, ExposeAndShowAgainRepaint) {
  form->Canvas->Brush = {bsSolid, clRed};
  form->Canvas->FillRect(10, 60, 30, 80);
  QExposeEvent expose{QRegion(0, 0, 240, 160)};
  QCoreApplication::sendEvent(window(), &expose);
  Settle();
  EXPECT_EQ(form->log, (std::vector<std::string>{"form", "box"}));
  EXPECT_EQ(Pixel(Grab(widget()), 20, 70), Face());

  form->log.clear();
  widget()->hide();
  Settle();
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget()));
  Settle();
  EXPECT_EQ(form->log, (std::vector<std::string>{"form", "box"}));
}

TEST_F(FormTest, ClickRunsOnClickAndTheButtonTakesTheFocusUntilGivenBack) {
  EXPECT_EQ(QApplication::focusWidget(), widget());  // no control picked when the window activated
  EXPECT_EQ(form->ActiveControl(), nullptr);

  // Only the left mouse button clicks a button or gives it the focus.
  QTest::mouseClick(window(), Qt::RightButton, {}, QPoint(40, 20));
  EXPECT_TRUE(form->log.empty());
  EXPECT_EQ(QApplication::focusWidget(), widget());

  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(form->log, (std::vector<std::string>{"click"}));
  EXPECT_EQ(form->ActiveControl(), form->button);

  form->SetActiveControl(nullptr);
  EXPECT_EQ(QApplication::focusWidget(), widget());
  EXPECT_EQ(form->ActiveControl(), nullptr);

  // No tab stop: Tab does not move the focus to the button.
  form->KeyPreview = false;
  QTest::keyClick(window(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), widget());
}

// An error escaping a handler shows in a message box and the loop goes on.
TEST_F(FormTest, HandlerErrorIsShownAndTheLoopGoesOn) {
  form->throwOnClick = true;
  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(40, 20));
  Settle();
  QMessageBox* box = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w)) box = b;
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text().toStdString(), "the handler failed");
  form->throwOnClick = false;
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // a click, not a double click
  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(40, 20));
  Settle();
  EXPECT_EQ(form->log, (std::vector<std::string>{"click", "click"}));
  delete box;
}

// A '&' in a caption is shown as written, not taken as the mark of a shortcut: the caption's
// ink is as wide as the whole text, and Alt with the letter after it clicks nothing.
TEST_F(FormTest, AmpersandInACaptionIsShownAndIsNoShortcut) {
  auto* button = static_cast<QPushButton*>(form->ampersand->Handle());
  const QImage shown = Grab(button);
  const QString text = button->text();
  button->setText(QString());  // the bare button: what differs from it is the caption's ink
  const QImage bare = Grab(button);
  button->setText(text);
  QRect ink;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != bare.pixel(x, y)) ink |= QRect(x, y, 1, 1);
  QImage probe(1, 1, QImage::Format_RGB32);
  TCanvas measure(&probe);
  measure.Font = kButtonFont;
  ASSERT_FALSE(ink.isNull());
  EXPECT_NEAR(ink.width(), measure.TextWidth("&Save"), 3);

  QTest::keyClick(window(), Qt::Key_S, Qt::AltModifier);
  QTest::qWait(300);  // a shortcut would click after a short animation
  EXPECT_TRUE(form->log.empty()) << form->log.front();
}

// With key preview, a key set to 0 reaches no control: Space does not press a focused button.
// A key left alone goes on to the control, and Space does press it.
TEST_F(FormTest, KeyPreviewSwallowsOnlyKeysSetToZero) {
  form->SetActiveControl(form->button);
  ASSERT_EQ(QApplication::focusWidget(), form->button->Handle());

  QTest::keyClick(window(), Qt::Key_Space);
  QTest::keyClick(window(), Qt::Key_Space, Qt::ShiftModifier);
  QTest::keyClick(window(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(form->log.empty());
  EXPECT_FALSE(static_cast<QPushButton*>(form->button->Handle())->isDown());

  form->swallowSpace = false;
  QTest::keyClick(window(), Qt::Key_Space);
  EXPECT_EQ(form->log, (std::vector<std::string>{"click"}));
  // Each Space key-down reached the handler once (the modifiers came as key-downs of their own).
  EXPECT_EQ(std::count_if(form->keys.begin(), form->keys.end(),
                          [](const auto& k) { return k.first == VK_SPACE; }),
            4);
}

// Without key preview the form hears the keys no control takes: a focused button takes Space
// (and presses it), G goes on to the form; with the window holding the focus the form hears Space
// too. The page keeps the same rules (tests/web/page_test.mjs contract).
TEST_F(FormTest, WithoutKeyPreviewTheFormHearsWhatNoControlTakes) {
  form->KeyPreview = false;
  form->SetActiveControl(form->button);
  QTest::keyClick(window(), Qt::Key_G);
  QTest::keyClick(window(), Qt::Key_Space);
  EXPECT_EQ(form->log, (std::vector<std::string>{"click"}));
  ASSERT_EQ(form->keys.size(), 1u);
  EXPECT_EQ(form->keys[0].first, 'G');

  form->SetActiveControl(nullptr);
  QTest::keyClick(window(), Qt::Key_Space);
  EXPECT_EQ(form->log, (std::vector<std::string>{"click"}));
  ASSERT_EQ(form->keys.size(), 2u);
  EXPECT_EQ(form->keys[1].first, VK_SPACE);
}

struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::uint16_t vk;
  TShiftState shift;
  const char* name;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class FormKeys : public FormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FormKeys, KeyDownGetsTheVirtualKeyAndShiftState) {
  const KeyCase& k = GetParam();
  QTest::keyClick(window(), k.key, k.modifiers);
  ASSERT_FALSE(form->keys.empty());
  EXPECT_EQ(form->keys.back().first, k.vk);
  EXPECT_EQ(form->keys.back().second, k.shift);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FormKeys,
    ::testing::Values(KeyCase{Qt::Key_Space, {}, VK_SPACE, {}, "Space"},
                      KeyCase{Qt::Key_Space, Qt::ShiftModifier | Qt::ControlModifier, VK_SPACE,
                              ssShift | ssCtrl, "ShiftCtrlSpace"},
                      KeyCase{Qt::Key_A, {}, 'A', {}, "LetterA"},
                      KeyCase{Qt::Key_A, Qt::ShiftModifier, 'A', ssShift, "ShiftA"},
                      KeyCase{Qt::Key_7, Qt::AltModifier, '7', ssAlt, "AltDigit7"},
                      KeyCase{Qt::Key_Return, {}, VK_RETURN, {}, "Return"},
                      KeyCase{Qt::Key_Escape, {}, VK_ESCAPE, {}, "Escape"},
                      KeyCase{Qt::Key_Left, {}, VK_LEFT, {}, "Left"},
                      KeyCase{Qt::Key_Down, {}, VK_DOWN, {}, "Down"},
                      KeyCase{Qt::Key_F3, {}, VK_F1 + 2, {}, "F3"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// An auto-sized label takes the caption's advance and the font's cell; it is opaque on the
// form's colour, in its font's colour, with the text at its top-left.
TEST_F(FormTest, AutoSizedLabelFollowsItsCaption) {
  QImage probe(1, 1, QImage::Format_RGB32);
  TCanvas measure(&probe);
  measure.Font = kFormFont;
  QWidget* label = form->label->Handle();
  EXPECT_EQ(label->geometry(), QRect(10, 110, measure.TextWidth("A, B, C :  husbands"), 18));
  EXPECT_EQ(form->label->Width(), label->width());

  form->label->SetCaption("a,  b,  c :  wives");
  EXPECT_EQ(label->geometry(), QRect(10, 110, measure.TextWidth("a,  b,  c :  wives"), 18));
  EXPECT_EQ(form->label->Height(), 18);
  Settle();
  const QImage shot = Grab(widget());
  const QRect ink = InkBounds(shot, QRect(0, 100, 240, 40), Face());
  EXPECT_TRUE(label->geometry().contains(ink));
  EXPECT_LE(ink.left(), 10 + 1);
  // Grey text on the face: no ink darker than the font's grey, and some as dark as it.
  int darkest = 255;
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x)
      darkest = std::min(darkest, qGray(shot.pixel(x, y)));
  EXPECT_GE(darkest, 0x80 - 2);
  EXPECT_LE(darkest, 0x90);
}

struct BadLayout {
  const char* name;
  void (*change)(TFormLayout&);
  const char* mentions;
};
void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.name; }

class FormBuild : public ::testing::TestWithParam<BadLayout> {
protected:
  void TearDown() override { EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()); }
};

// A layout that names what the form does not publish is a programming error, reported by name;
// the half-built form leaves no window behind.
TEST_P(FormBuild, RejectsWhatTheFormDoesNotPublish) {
  TFormLayout layout = TestLayout();
  GetParam().change(layout);
  try {
    TTestForm form(nullptr, layout);
    FAIL() << "Build accepted the layout";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FormBuild,
    ::testing::Values(
        BadLayout{"UnknownClickHandler", [](TFormLayout& l) { l.controls[1].event = "goBtnClick"; },
                  "goBtnClick"},
        BadLayout{"UnknownFormHandler", [](TFormLayout& l) { l.onPaint = "Paint"; }, "Paint"},
        BadLayout{"KeyHandlerForPaint", [](TFormLayout& l) { l.onPaint = "FormKeyDown"; },
                  "FormKeyDown"},
        BadLayout{"NotifyHandlerForKeys", [](TFormLayout& l) { l.onKeyDown = "FormPaint"; },
                  "FormPaint"},
        BadLayout{"UnknownControlName", [](TFormLayout& l) { l.controls[2].name = "Label1"; },
                  "Label1"},
        BadLayout{"FieldOfAnotherClass", [](TFormLayout& l) { l.controls[2].name = "box"; },
                  "box"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Owned components go with their owner, newest first; one deleted early leaves its owner's list.
TEST(Components, OwnerDeletesWhatItOwnsNewestFirst) {
  std::vector<std::string> gone;
  struct Logged : TComponent {
    Logged(TComponent* owner, std::string n, std::vector<std::string>& out)
        : TComponent(owner), name(std::move(n)), log(out) {}
    ~Logged() override { log.push_back(name); }
    std::string name;
    std::vector<std::string>& log;
  };
  auto* owner = new Logged(nullptr, "owner", gone);
  new Logged(owner, "a", gone);
  auto* b = new Logged(owner, "b", gone);
  new Logged(b, "b1", gone);
  auto* c = new Logged(owner, "c", gone);
  new Logged(owner, "d", gone);
  delete c;
  delete owner;
  EXPECT_EQ(gone, (std::vector<std::string>{"c", "owner", "d", "b", "b1", "a"}));
}

}  // namespace
