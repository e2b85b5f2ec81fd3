// TCanvas on a QImage: the pixel rules of graphics.h mapped onto QPainter, plus colour and font resolution.
#include "platform/graphics.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <utility>

#include "platform/canvas_core.h"
#include "platform/qt/qt_bridge.h"
#include "platform/system_colors.h"

namespace platform_detail {

QColor ToQColor(TColor color) {
  if ((color & 0x80000000u) == 0) {
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
  }
  // A system colour is its role in the application's palette.
  const QPalette palette = QGuiApplication::palette();
  switch (*SystemColorOf(color)) {
    case SystemColor::WindowBackground: return palette.color(QPalette::Base);
    case SystemColor::WindowText: return palette.color(QPalette::WindowText);
    case SystemColor::Highlight: return palette.color(QPalette::Highlight);
    case SystemColor::HighlightedText: return palette.color(QPalette::HighlightedText);
    case SystemColor::ButtonShadow: return palette.color(QPalette::Dark);
    case SystemColor::ButtonText: return palette.color(QPalette::ButtonText);
    case SystemColor::ButtonHighlight: return palette.color(QPalette::Light);
    case SystemColor::ButtonFace: return palette.color(QPalette::Button);
  }
  return palette.color(QPalette::Button);
}

namespace {
bool Grey(const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); }
}  // namespace

QImage::Format SurfaceFormat(const QColor& fill, qreal devicePixelRatio) {
  return Grey(fill) && devicePixelRatio == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

void AdmitColour(QImage& surface, const QColor& color) {
  if (surface.format() == QImage::Format_Grayscale8 && !Grey(color))
    surface.convertTo(QImage::Format_RGB32);
}

namespace {

QFont MakeFont(const TFont& font, int pixelSize) {
  QFont f(ToQString(font.Name));
  f.setPixelSize(std::max(1, pixelSize));
  f.setBold(font.Style.Contains(fsBold));
  f.setItalic(font.Style.Contains(fsItalic));
  f.setUnderline(font.Style.Contains(fsUnderline));
  f.setStrikeOut(font.Style.Contains(fsStrikeOut));
  return f;
}

struct CellMetrics {
  int ascent, cell;
};

CellMetrics Measure(const QFont& f) {
  const QFontMetricsF fm(f);
  return {static_cast<int>(std::lround(fm.ascent())),
          static_cast<int>(std::lround(fm.ascent() + fm.descent()))};
}

// A face as its metrics tell it apart: the name without regard to case (Qt and fontconfig match
// names so), and the style.
using FaceKey = std::pair<std::string, int>;

FaceKey FaceOf(const TFont& font) {
  std::string name = font.Name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int styleBits = 0;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (font.Style.Contains(s)) styleBits |= 1 << s;
  return {std::move(name), styleBits};
}

// Every face's cell metrics measured so far, by pixel size. Loading a face at a size is what
// measuring costs (about half a millisecond of the start for each), and a face's metrics at a size do
// not change, so no face is measured twice at one size.
std::map<FaceKey, std::map<int, CellMetrics>>& Measured() {
  static std::map<FaceKey, std::map<int, CellMetrics>> measured;
  return measured;
}

CellMetrics MeasureAt(const TFont& font, int px) {
  std::map<int, CellMetrics>& sizes = Measured()[FaceOf(font)];
  if (auto it = sizes.find(px); it != sizes.end()) return it->second;
  return sizes.emplace(px, Measure(MakeFont(font, px))).first->second;
}

// The largest pixel size whose cell is no taller than `cell` (1 if even its cell is taller).
int PixelSizeForCell(const TFont& font) {
  // Start from an estimate made from one measurement of the face (one made already where there
  // is one: the window's other texts have usually measured it at a size near this) and step from
  // there; the cell grows steadily with the size, so the first size that fits going down is the
  // answer unless the next one up fits too.
  const int height = font.Height;
  auto cellAt = [&font](int px) { return MeasureAt(font, px).cell; };
  const std::map<int, CellMetrics>& known = Measured()[FaceOf(font)];
  const auto [refSize, refCell] = known.empty()
                                      ? std::pair{height, cellAt(height)}
                                      : std::pair{known.begin()->first, known.begin()->second.cell};
  int px = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * refSize /
                                                    std::max(1, refCell))));
  while (px > 1 && cellAt(px) > height) --px;
  while (px < 4 * height && cellAt(px + 1) <= height) ++px;
  return px;
}

}  // namespace

ResolvedFont Resolve(const TFont& font) {
  // Height 0 has no meaning of its own here: it takes the usual 16-pixel em.
  const int pixelSize =
      font.Height > 0 ? PixelSizeForCell(font) : (font.Height < 0 ? -font.Height : 16);
  ResolvedFont r;
  r.font = MakeFont(font, pixelSize);
  const CellMetrics m = MeasureAt(font, std::max(1, pixelSize));
  r.ascent = m.ascent;
  r.cell = m.cell;
  return r;
}

int Advance(const ResolvedFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  return static_cast<int>(std::lround(QFontMetricsF(font.font).horizontalAdvance(text)));
}

}  // namespace platform_detail

using platform_detail::ToQColor;

namespace {

QRect ToQRect(const platform_detail::Box& b) {
  return QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

// The canvas on a QImage. A form's surface is Grayscale8 while every colour drawn on it is a grey
// (SurfaceFormat); text is drawn so that its pixels are those it would have on RGB32.
class QtCanvas final : public platform_detail::CanvasCore {
public:
  using CanvasCore::CanvasCore;

  QImage scratch;  // RGB32 pixels for text drawn on a Grayscale8 image (PaintOnRgbCopy)

  // A text as shaped in a font. A listing draws the same few dozen texts on every paint;
  // shaping is most of the cost of drawing a text, so it is done once per text and font.
  struct ShapedText {
    QList<QGlyphRun> runs;  // positions relative to the baseline's left end
    int advance;
    QRect ink;  // relative to the baseline's left end

    // What the text left on a Grayscale8 surface where every pixel it may touch was one grey: the
    // same text, ink and brush on the same grey leave the same pixels wherever they are drawn
    // (glyphs are placed from the text's whole-pixel origin). A listing draws its texts again on
    // its cleared background at every paint; they are copied from here instead of drawn again
    // through an RGB32 copy (PaintOnRgbCopy), which costs several times as much.
    struct OnGrey {
      QRgb ink, brush;  // brush 0 for none: a solid brush is opaque
      uchar ground;
      QImage pixels;  // Grayscale8, the size of the pixels the text may touch
    };
    mutable std::vector<OnGrey> onGrey;  // at most kOnGreyKept
  };
  static constexpr std::size_t kOnGreyKept = 2;
  // The font last resolved, and the texts shaped in it.
  platform_detail::FontCache<platform_detail::ResolvedFont, ShapedText> fonts;

  const ShapedText& Shape(const std::string& text, const TFont& f) {
    fonts.Font(f, platform_detail::Resolve);
    return fonts.Text(text, ShapeText);
  }

  static ShapedText ShapeText(const std::string& text, const platform_detail::ResolvedFont& font) {
    const QString s = platform_detail::ToQString(text);
    QTextLayout layout(s, font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedText out{layout.glyphRuns(),
                   platform_detail::Advance(font, s),
                   QFontMetricsF(font.font).boundingRect(s).toAlignedRect(),
                   {}};
    const qreal baseline = line.isValid() ? line.ascent() : 0;
    for (QGlyphRun& run : out.runs) {
      QList<QPointF> positions = run.positions();
      for (QPointF& p : positions) p.ry() -= baseline;
      run.setPositions(positions);
    }
    return out;
  }

  platform_detail::Box SurfaceBox() const override {
    if (surface == nullptr || surface->isNull()) return {};
    const QSizeF size = surface->deviceIndependentSize();
    return {0, 0, static_cast<int>(std::ceil(size.width())),
            static_cast<int>(std::ceil(size.height()))};
  }

  // Area the canvas may touch, in image logical pixels.
  QRect QBounds() const { return ToQRect(Bounds()); }

  // A painter in canvas coordinates, clipped, with antialiasing off for lines and fills.
  void Begin(QPainter& p) const {
    p.begin(surface);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(QBounds());
    p.translate(ox, oy);
  }

  // Antialiased text is blended with other rounding on Grayscale8 than on RGB32. So on a Grayscale8
  // image (always at a device pixel ratio of 1) `paint` draws on an RGB32 copy of the pixels it
  // may touch (`rect`, canvas coordinates), with the same clip and origin, and those pixels are
  // copied back: as they are where all of them are grey, else after the image became RGB32.
  template <typename Paint>
  void PaintOnRgbCopy(const QRect& rect, const Paint& paint) {
    const QRect area = rect.translated(ox, oy) & QBounds();
    if (area.isEmpty()) return;
    // One scratch image, grown as needed and kept: Qt keeps its paint engine with it.
    if (scratch.width() < area.width() || scratch.height() < area.height())
      scratch = QImage(std::max(scratch.width(), area.width()),
                       std::max(scratch.height(), area.height()), QImage::Format_RGB32);
    const int w = area.width(), h = area.height();
    for (int row = 0; row < h; ++row) {
      const uchar* from = surface->constScanLine(area.y() + row) + area.x();
      auto* to = reinterpret_cast<QRgb*>(scratch.scanLine(row));
      for (int col = 0; col < w; ++col) to[col] = qRgb(from[col], from[col], from[col]);
    }
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(QBounds().translated(-area.topLeft()) & QRect(0, 0, w, h));
    p.translate(ox - area.x(), oy - area.y());
    paint(p);
    p.end();
    // Back as grey bytes while every pixel is grey; else the image becomes RGB32 and takes them all.
    bool grey = true;
    for (int row = 0; row < h && grey; ++row) {
      const auto* from = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
      uchar* to = surface->scanLine(area.y() + row) + area.x();
      unsigned mixed = 0;
      for (int col = 0; col < w; ++col) {
        const QRgb pixel = from[col];
        mixed |= (qRed(pixel) ^ qGreen(pixel)) | (qGreen(pixel) ^ qBlue(pixel));
        to[col] = static_cast<uchar>(qBlue(pixel));
      }
      grey = mixed == 0;
    }
    if (grey) return;
    surface->convertTo(QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
      const auto* from = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
      std::copy(from, from + w,
                reinterpret_cast<QRgb*>(surface->scanLine(area.y() + row)) + area.x());
    }
  }

  // Draws a text (`drawn`) on the Grayscale8 surface over `rect` (canvas coordinates: the pixels it
  // may touch) from its pixels on an earlier, like ground where there are such, else through an
  // RGB32 copy, keeping what it left for next time.
  template <typename Paint>
  void PaintTextOnGrey(const ShapedText& drawn, const QRect& rect, QRgb ink, QRgb brush,
                       const Paint& paint) {
    const QRect area = rect.translated(ox, oy);
    const bool whole = (area & QBounds()) == area && !area.isEmpty();
    if (!whole) return PaintOnRgbCopy(rect, paint);
    const uchar ground = surface->constScanLine(area.y())[area.x()];
    for (int row = 0; row < area.height(); ++row) {
      const uchar* line = surface->constScanLine(area.y() + row) + area.x();
      if (std::any_of(line, line + area.width(), [ground](uchar v) { return v != ground; }))
        return PaintOnRgbCopy(rect, paint);
    }
    for (const ShapedText::OnGrey& kept : drawn.onGrey) {
      if (kept.ink != ink || kept.brush != brush || kept.ground != ground) continue;
      for (int row = 0; row < area.height(); ++row)
        std::memcpy(surface->scanLine(area.y() + row) + area.x(), kept.pixels.constScanLine(row),
                    static_cast<std::size_t>(area.width()));
      return;
    }
    PaintOnRgbCopy(rect, paint);
    if (surface->format() != QImage::Format_Grayscale8) return;
    if (drawn.onGrey.size() >= kOnGreyKept) drawn.onGrey.erase(drawn.onGrey.begin());
    drawn.onGrey.push_back({ink, brush, ground, surface->copy(area)});
  }

  void Fill(std::span<const platform_detail::Box> rects, TColor color) override {
    // QPainter draws both end points of a line and its diagonals need not match the canvas's
    // rule, so a line comes here as rectangles too.
    const QColor c = ToQColor(color);
    platform_detail::AdmitColour(*surface, c);
    QPainter p;
    Begin(p);
    for (const platform_detail::Box& r : rects) p.fillRect(ToQRect(r), c);
    p.end();
  }

  int Advance(const std::string& text, const TFont& font) override {
    return Shape(text, font).advance;
  }

  Placed DrawText(int x, int y, const std::string& text, const TFont& f,
                  const TBrush& brush) override {
    const ShapedText& shaped = Shape(text, f);
    const platform_detail::ResolvedFont& font = fonts.Current();
    const QRect cellRect(x, y, shaped.advance, font.cell);

    const QColor ink = ToQColor(f.Color);
    platform_detail::AdmitColour(*surface, ink);
    const bool solid = brush.Style == bsSolid;
    if (solid) platform_detail::AdmitColour(*surface, ToQColor(brush.Color));
    const QPoint baseline(x, y + font.ascent);
    // Glyphs may overhang their cell (italics, antialiased edges).
    const QRect touched = cellRect | shaped.ink.translated(baseline).adjusted(-2, -2, 2, 2);
    auto paint = [&](QPainter& p) {
      if (solid) p.fillRect(cellRect, ToQColor(brush.Color));
      p.setPen(ink);
      // The runs carry the font's underline and strike-out along with the glyphs.
      for (const QGlyphRun& run : shaped.runs) p.drawGlyphRun(baseline, run);
    };
    if (surface->format() == QImage::Format_Grayscale8) {
      PaintTextOnGrey(shaped, touched, ink.rgba(), solid ? ToQColor(brush.Color).rgba() : 0, paint);
    } else {
      QPainter p;
      Begin(p);
      paint(p);
      p.end();
    }
    return {{x, y, x + shaped.advance, y + font.cell},
            {touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1}};
  }
};

}  // namespace

std::unique_ptr<platform_detail::CanvasCore> platform_detail::NewCanvas(
    QImage* image, int ox, int oy, int clipW, int clipH,
    std::function<void(int x, int y, int w, int h)> onDrawn) {
  return std::make_unique<QtCanvas>(image, ox, oy, clipW, clipH, std::move(onDrawn));
}
