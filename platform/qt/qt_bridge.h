// Internal to platform/: conversions from the platform's value types to Qt's, shared by its sources.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/graphics.h"

namespace platform_detail {

// 0xRRGGBB as is; a system colour (bit 31 set) from the application palette.
QColor ToQColor(TColor color);

inline QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// A TFont resolved to a Qt font and the character cell this platform gives it: the baseline lies
// `ascent` pixels below the cell's top and the cell is `cell` pixels high (ascent plus descent as
// the face reports them, rounded as a whole). Positive TFont::Height picks the largest pixel
// size whose cell is no taller than that height; negative Height is the pixel (em) size itself.
struct ResolvedFont {
  QFont font;
  int ascent = 0;
  int cell = 0;
};
ResolvedFont Resolve(const TFont& font);

// Advance width of text in a resolved font, in whole logical pixels.
int Advance(const ResolvedFont& font, const QString& text);

}  // namespace platform_detail
