// Starts the toolkit the way the program does; the platform tests run it without a display.
#include "platform/forms.h"

int main() {
  Application->Initialize();
  return 0;
}
