// The toolkit's floor for start-up and memory: a bare Qt Widgets window of river-crossing's size,
// place and window flags, with nothing in it but the pixel the start-up probe looks for.
// With --with-text it also shows a label and a button in Arial (regular and bold), the least a
// window with captions pays for fonts, so that measure.sh can tell that cost from the program's.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <cstring>

namespace {

class BareWindow : public QWidget {
protected:
  // The window background (painted by Qt before this) and one black pixel where river-crossing
  // has the top-left of its listing frame, so that one probe fits both programs.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawPoint(326, 6);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool withText = argc > 1 && std::strcmp(argv[1], "--with-text") == 0;
  QApplication app(argc, argv);
  BareWindow window;
  // Fixed size, no maximise: the same flags river-crossing gives the window manager.
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  window.setFixedSize(695, 672);
  window.move(204, 104);
  window.setWindowTitle(QStringLiteral("bare window"));
  if (withText) {
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    auto* label = new QLabel(QStringLiteral("press GO for solution"), &window);
    label->setFont(arial);
    label->setGeometry(16, 624, 673, 25);
    arial.setBold(true);
    auto* button = new QPushButton(QStringLiteral("GO"), &window);
    button->setFont(arial);
    button->setGeometry(112, 16, 75, 25);
  }
  window.show();
  return QApplication::exec();
}
