// Internal to platform/qt/: running event handlers (platform_detail::Dispatch, whose report the
// desktop gives on standard error and in a modeless message box, in application.cpp).
#pragma once

#include "platform/form_core.h"

namespace platform_detail {

// The program's short name, for messages on standard error.
const char* ProgramName();

}  // namespace platform_detail
