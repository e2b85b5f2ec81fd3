// Internal to platform/: running event handlers, defined with the event loop in application.cpp.
#pragma once

#include <functional>

namespace platform_detail {

// Runs an event handler; an exception escaping it is reported on standard error and in a
// modeless message box, and the event loop goes on (Qt must not be unwound through).
void Dispatch(const std::function<void()>& handler);

// The program's short name, for messages on standard error.
const char* ProgramName();

}  // namespace platform_detail
