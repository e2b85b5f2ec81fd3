// System colours: each classic index names one colour, and the page's values are the desktop's Fusion palette's.
#include <QColor>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>

#include "platform/qt/qt_bridge.h"
#include "platform/system_colors.h"

namespace {

using platform_detail::SystemColor;

TEST(SystemColors, EachIndexNamesItsColourAndThePageDrawsTheDesktopsFusionValue) {
  const std::tuple<int, SystemColor> cases[] = {
      {5, SystemColor::WindowBackground}, {8, SystemColor::WindowText},
      {13, SystemColor::Highlight},       {14, SystemColor::HighlightedText},
      {15, SystemColor::ButtonFace},      {16, SystemColor::ButtonShadow},
      {18, SystemColor::ButtonText},      {20, SystemColor::ButtonHighlight},
      {99, SystemColor::ButtonFace},  // an index no window of ours uses: the button face
  };
  for (const auto& [index, name] : cases) {
    const TColor color = 0x80000000u | static_cast<TColor>(index);
    EXPECT_EQ(platform_detail::SystemColorOf(color), std::optional(name)) << "index " << index;
    // The page's value of the colour is what the desktop draws it with (Fusion, light).
    const QColor desktop = platform_detail::ToQColor(color);
    EXPECT_EQ(platform_detail::FusionRgb(name),
              static_cast<std::uint32_t>(desktop.rgb() & 0xFFFFFF))
        << "index " << index;
  }
  EXPECT_EQ(platform_detail::SystemColorOf(clBlue), std::nullopt);
  EXPECT_EQ(platform_detail::SystemColorOf(0x00EFEFEF), std::nullopt);
}

}  // namespace
