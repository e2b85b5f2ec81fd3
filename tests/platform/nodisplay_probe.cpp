// Starts the toolkit the way the program does and prints the platform it got; the platform tests and the
// Wayland end-to-end test run it under chosen displays. With --form it also shows a window with a
// caption in the layout's font until the event loop has run once, then closes it, and says
// whether the toolkit outlived Run.
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string_view>

#include "platform/forms.h"

namespace {

class TProbeForm : public TForm {
public:
  TLabel* Label1 = nullptr;
  explicit TProbeForm(TComponent* owner) : TForm(owner) {
    static const TPublishedField fields[] = {Published("Label1", &TProbeForm::Label1)};
    Build(TFormLayout{.left = 0,
                      .top = 0,
                      .clientWidth = 120,
                      .clientHeight = 40,
                      .borderStyle = bsSingle,
                      .borderIcons = biSystemMenu,
                      .caption = "probe",
                      .color = clBtnFace,
                      .font = TFont{},
                      .keyPreview = false,
                      .pixelsPerInch = 96,
                      .textHeight = 18,
                      .onCreate = "",
                      .onPaint = "",
                      .onKeyDown = "",
                      .controls = {{ckLabel, "Label1", 8, 8, 60, 18, "Label", std::nullopt, true, 0,
                                    false, ""}}},
          fields, {});
  }
};
TProbeForm* probeForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  Application->Initialize();
  std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
  std::fflush(stdout);
  if (argc > 1 && std::string_view(argv[1]) == "--form") {
    Application->CreateForm(probeForm);
    QTimer::singleShot(0, [] { probeForm->Handle()->close(); });
  }
  const int code = Application->Run();  // with no form it only takes the toolkit down
  // Run takes down the toolkit that Initialize created, however the loop ended.
  if (argc > 1) std::printf("toolkit %s\n", QCoreApplication::instance() ? "alive" : "destroyed");
  return code;
}
