// The program's icon resource MAINICON, compiled in from its XPM text.
#include "platform/forms.h"

#include "ui/mainicon.xpm"

namespace {
const TIconResource mainIcon("MAINICON", MAINICON_xpm);
}
