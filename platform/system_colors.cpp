// The system colours by name, and their values in the Fusion palette.
#include "platform/system_colors.h"

namespace platform_detail {

std::optional<SystemColor> SystemColorOf(TColor color) {
  if ((color & 0x80000000u) == 0) return std::nullopt;
  switch (color & 0xFFu) {
    case 5: return SystemColor::WindowBackground;
    case 8: return SystemColor::WindowText;
    case 13: return SystemColor::Highlight;
    case 14: return SystemColor::HighlightedText;
    case 16: return SystemColor::ButtonShadow;
    case 18: return SystemColor::ButtonText;
    case 20: return SystemColor::ButtonHighlight;
    case 15:
    default: return SystemColor::ButtonFace;
  }
}

std::uint32_t FusionRgb(SystemColor color) {
  switch (color) {
    case SystemColor::WindowBackground: return 0xFFFFFF;
    case SystemColor::WindowText: return 0x000000;
    case SystemColor::Highlight: return 0x308CC6;
    case SystemColor::HighlightedText: return 0xFFFFFF;
    case SystemColor::ButtonShadow: return 0x9F9F9F;
    case SystemColor::ButtonText: return 0x000000;
    case SystemColor::ButtonHighlight: return 0xFFFFFF;
    case SystemColor::ButtonFace: return 0xEFEFEF;
  }
  return 0xEFEFEF;
}

}  // namespace platform_detail
