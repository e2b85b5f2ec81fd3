// Program start: the application object, the main window, the message loop.
#include "platform/forms.h"
#include "ui/Unit1.h"

// The program takes no command-line arguments and hands none to the toolkit.
int main() {
  Application->Initialize();
  Application->CreateForm(Form1);
  return Application->Run();
}
