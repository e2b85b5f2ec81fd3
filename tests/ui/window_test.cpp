// The main window driven through real simulated input: layout, messages, buttons, keys, focus.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/search.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"

namespace {

// The search status (ssStart, ssFound, ssExhausted) and the modifier keys (ssShift, ssAlt, ssCtrl)
// share a prefix; a mix-up of the two, or of a flag set with a number or another flag set, must
// not compile. Mixable holds where the program could compare, combine or convert the two kinds.
template <class A, class B>
concept Mixable = requires(A a, B b) {
  a == b;
}
|| requires(A a, B b) { a | b; }
|| requires(A a, B b) { a& b; }
|| std::is_convertible_v<A, B>;
static_assert(Mixable<TShiftState, TShiftFlag> && Mixable<TShiftFlag, TShiftFlag>,
              "the check sees a legal use");
static_assert(!Mixable<TShiftState, TSearchStatus> && !Mixable<TSearchStatus, TShiftState>);
static_assert(!Mixable<TShiftFlag, TSearchStatus> && !Mixable<TSearchStatus, TShiftFlag>);
static_assert(!Mixable<TShiftState, int> && !Mixable<int, TShiftState>);
static_assert(!Mixable<TShiftState, TBorderIcon> && !Mixable<TBorderIcons, TShiftFlag>);

const std::string readyText = "press GO for solution";
const std::string exhaustedText = "No more solutions. Press restart";

class Window : public WindowFixture {
protected:
  static QWindow* Win() { return Form1->Handle()->windowHandle(); }
  static QPoint Center(TControl* c) {
    return {c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
  }
  // A real click on a control, routed by the toolkit from the window.
  static void Click(TControl* c) {
    QTest::mouseClick(Win(), Qt::LeftButton, Qt::NoModifier, Center(c));
    QApplication::processEvents();
  }
  static std::string Message() {
    const auto* label = qobject_cast<QLabel*>(Form1->msglabel->Handle());
    EXPECT_EQ(label->text().toStdString(), Form1->msglabel->Caption());
    return label->text().toStdString();
  }
  static std::string SolutionText(int n) {
    return "Solution " + std::to_string(n) + ". Press GO for more";
  }
  static void ExpectFocusOnWindow() {
    EXPECT_EQ(QApplication::focusWidget(), Form1->Handle());
    EXPECT_FALSE(Form1->goBtn->Handle()->hasFocus());
    EXPECT_FALSE(Form1->resetBtn->Handle()->hasFocus());
  }
};

// Position, size, frame, caption and the controls as laid out.
TEST_F(Window, GeometryFlagsAndCaption) {
  QWidget* w = Form1->Handle();
  EXPECT_EQ(w->devicePixelRatioF(), 1.0) << "pixel tests need one-to-one pixels";
  EXPECT_EQ(w->geometry(), QRect(204, 104, 695, 672));
  EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(204, 104));
  EXPECT_EQ(WindowImage().size(), QSize(695, 672));
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the window cannot be resized";
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w->windowTitle().toStdString(), "river crossing problem (1)");

  struct Expect {
    TWinControl* control;
    QRect bounds;
    const char* text;
  };
  const Expect controls[] = {
      {Form1->resetBtn, {16, 16, 75, 25}, "restart"},
      {Form1->goBtn, {112, 16, 75, 25}, "GO"},
      {Form1->msglabel, {16, 624, 673, 25}, "press GO for solution"},
      {Form1->Label1, {16, 80, 133, 18}, "A, B, C :  husbands"},
      {Form1->Label2, {16, 112, 105, 18}, "a,  b,  c :  wives"},
  };
  for (const Expect& e : controls) {
    QWidget* cw = e.control->Handle();
    EXPECT_EQ(cw->pos(), e.bounds.topLeft()) << e.text;
    const bool autoSized = e.control == Form1->Label1 || e.control == Form1->Label2;
    if (autoSized) {  // the legends size themselves to their text: about the layout's size
      EXPECT_NEAR(cw->width(), e.bounds.width(), 8) << e.text;
    } else {
      EXPECT_EQ(cw->size(), e.bounds.size()) << e.text;
    }
    const QString text = qobject_cast<QLabel*>(cw) ? qobject_cast<QLabel*>(cw)->text()
                                                   : qobject_cast<QPushButton*>(cw)->text();
    EXPECT_EQ(text.toStdString(), e.text);
  }
  EXPECT_EQ(Form1->goBtn->Handle()->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
  EXPECT_EQ(Form1->resetBtn->Handle()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_TRUE(Form1->goBtn->Handle()->font().bold());
  EXPECT_TRUE(Form1->msglabel->Handle()->font().bold());
  EXPECT_EQ(Form1->Label1->Handle()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

// At start: the ready message, a white box in its frame showing the start row alone.
TEST_F(Window, StartState) {
  EXPECT_EQ(Message(), readyText);
  EXPECT_EQ(searchStatus, ssStart);
  EXPECT_EQ(InkRows(BoxImage()), 1);
  ExpectFocusOnWindow();
}

// GO through to exhaustion and beyond, with the listing following the count.
TEST_F(Window, GoCountsThroughEveryThenReportsExhaustion) {
  Click(Form1->goBtn);
  EXPECT_EQ(Message(), SolutionText(1));
  EXPECT_EQ(InkRows(BoxImage()), 12);  // 11 crossings and the final line
  ExpectFocusOnWindow();

  for (int n = 2; n <= 1560; ++n) Click(Form1->goBtn);
  EXPECT_EQ(Message(), SolutionText(1560));
  EXPECT_EQ(depth, 17);
  const QImage last = BoxImage();
  EXPECT_EQ(InkRows(last), 18);

  Click(Form1->goBtn);
  EXPECT_EQ(Message(), exhaustedText);
  EXPECT_EQ(BoxImage(), last) << "the last solution stays drawn";
  Click(Form1->goBtn);
  EXPECT_EQ(Message(), exhaustedText);
  EXPECT_EQ(solutionCount, 1560);
  EXPECT_EQ(searchStatus, ssExhausted);
  EXPECT_EQ(BoxImage(), last);
  ExpectFocusOnWindow();
}

// Restart from each state clears the box at once, shows the ready message, and the next GO
// starts again from solution 1.
TEST_F(Window, RestartFromEveryState) {
  struct Case {
    const char* when;
    int gos;
  };
  for (const Case c :
       {Case{"before the first GO", 0}, Case{"mid-way", 700}, Case{"after exhaustion", 1561}}) {
    SCOPED_TRACE(c.when);
    Go(c.gos);
    Click(Form1->resetBtn);
    EXPECT_EQ(Message(), readyText);
    EXPECT_EQ(InkRows(BoxImage()), 0) << "white box after restart";
    ExpectFocusOnWindow();
    Click(Form1->goBtn);
    EXPECT_EQ(Message(), SolutionText(1));
    EXPECT_EQ(depth, 11);
    Click(Form1->resetBtn);
  }
}

// Space presses nothing, with any modifier, even when a button holds the focus because the mouse
// was pressed on it and released outside it. Other keys still reach the window.
TEST_F(Window, SpaceNeverPressesAButton) {
  Click(Form1->goBtn);
  for (Qt::KeyboardModifiers mods :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
        Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    QTest::keyClick(Win(), Qt::Key_Space, mods);
    QApplication::processEvents();
    EXPECT_EQ(Message(), SolutionText(1));
  }
  for (TBitBtn* button : {Form1->goBtn, Form1->resetBtn}) {
    QTest::mousePress(Win(), Qt::LeftButton, Qt::NoModifier, Center(button));
    QTest::mouseRelease(Win(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 300));
    QApplication::processEvents();
    ASSERT_TRUE(button->Handle()->hasFocus()) << "a press gives the button the focus";
    QTest::keyClick(Win(), Qt::Key_Space);
    QTest::keyClick(Win(), Qt::Key_Space, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Message(), SolutionText(1)) << button->Caption();
    EXPECT_EQ(solutionCount, 1);
  }
  uint16_t seen = 0;
  const TKeyEvent handler = Form1->OnKeyDown;
  Form1->OnKeyDown = [&](TObject* s, uint16_t& key, TShiftState shift) {
    seen = key;
    handler(s, key, shift);
  };
  QTest::keyClick(Win(), Qt::Key_Return);
  EXPECT_EQ(seen, VK_RETURN) << "other keys pass through the preview";
  Form1->OnKeyDown = handler;
}

// Tab navigation never stops on a button.
TEST_F(Window, ButtonsAreNoTabStops) {
  for (TBitBtn* button : {Form1->goBtn, Form1->resetBtn})
    EXPECT_FALSE(button->Handle()->focusPolicy() & Qt::TabFocus) << button->Caption();
  QTest::keyClick(Win(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_FALSE(Form1->goBtn->Handle()->hasFocus());
  EXPECT_FALSE(Form1->resetBtn->Handle()->hasFocus());
}

// A repaint keeps the message and redraws the current listing; minimise and restore too.
TEST_F(Window, RepaintKeepsMessageAndListing) {
  Click(Form1->goBtn);
  Click(Form1->goBtn);
  Click(Form1->goBtn);
  const QImage shown = BoxImage();
  ClearListbox(Form1->listbox);  // spoil the box: the repaint must bring the listing back
  Repaint();
  EXPECT_EQ(Message(), SolutionText(3));
  EXPECT_EQ(BoxImage(), shown);

  Form1->Handle()->showMinimized();
  QApplication::processEvents();
  Form1->Handle()->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->Handle()));
  QApplication::processEvents();
  EXPECT_EQ(Message(), SolutionText(3));
  EXPECT_EQ(BoxImage(), shown);
  EXPECT_EQ(Form1->Handle()->geometry(), QRect(204, 104, 695, 672));
}

// The program icon: 32 x 32, letters and boat on a transparent ground, water in the lower corners.
TEST(Icon, MainIconIsLoadedAndUsed) {
  Application->Initialize();
  const QIcon& icon = Application->Icon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(QApplication::windowIcon().cacheKey(), icon.cacheKey());
  const QImage img = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(img.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "transparent top corners";
  EXPECT_EQ(qAlpha(img.pixel(31, 0)), 0);
  EXPECT_EQ(img.pixel(0, 31), qRgb(0, 0, 255)) << "water in the lower corners";
  EXPECT_EQ(img.pixel(31, 31), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(16, 20), qRgb(192, 192, 192)) << "a grey boat";
  EXPECT_EQ(img.pixel(16, 17), qRgb(0, 0, 0)) << "with a black rim";
  // Larger sizes for task switchers, rendered from the scalable drawing, beside it;
  // the 32 px picture above stays the one drawn for that size.
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(),
            "io.github.rivercrossing.RiverCrossing");
}

}  // namespace
