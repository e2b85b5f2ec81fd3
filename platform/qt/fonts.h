// Internal to platform/: whether the system has a face that stands in for Arial, said once on standard error when not.
#pragma once

#include <string>

namespace platform_detail {

// The warning for a system whose font for "Arial" resolves to `family` ("" when it has no fonts
// at all), or "" when that face stands in for Arial (Arial itself, or a face made with its metrics).
std::string ArialWarning(const std::string& family);

// Resolves "Arial" as the window's fonts do and prints ArialWarning on standard error, once per
// process. Needs the toolkit; the program goes on with what the system has.
void CheckArialFont();

}  // namespace platform_detail
