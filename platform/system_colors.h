// Internal to platform/: the system colours a TColor can name, by name, and the desktop style's own value of each.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics.h"

namespace platform_detail {

// The system colours a window of ours can meet, by what they colour.
enum class SystemColor : std::uint8_t {
  WindowBackground,
  WindowText,
  Highlight,
  HighlightedText,
  ButtonShadow,
  ButtonText,
  ButtonHighlight,
  ButtonFace,
};

// The system colour `color` names (bit 31 set, its classic index in the low byte: 5 window
// background, 8 window text, 13 highlight, 14 highlighted text, 15 button face, 16 button
// shadow, 18 button text, 20 button highlight; any other index: button face); none for a plain
// 0xRRGGBB colour.
std::optional<SystemColor> SystemColorOf(TColor color);

// 0xRRGGBB of a system colour in the desktop's Fusion palette (light), which the page draws with
// and the desktop's palette has on a default desktop.
std::uint32_t FusionRgb(SystemColor color);

}  // namespace platform_detail
