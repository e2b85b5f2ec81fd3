# Compiler flags shared by every target: warnings always, hardening in optimised builds,
# sanitizers on request. Applied through the rc_flags interface library.
if(NOT EMSCRIPTEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

add_library(rc_flags INTERFACE)
target_compile_options(rc_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                       -Wno-sign-conversion -Wformat -Werror=format-security)
if(RC_WERROR)
  target_compile_options(rc_flags INTERFACE -Werror)
endif()

if(EMSCRIPTEN)
  # WebAssembly has no stack to smash nor relocations to protect; the hardening below has no
  # meaning there.
elseif(RC_SANITIZE)
  set(rc_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(rc_flags INTERFACE ${rc_san})
  target_link_options(rc_flags INTERFACE ${rc_san})
else()
  # Hardening. CMake ignores CPPFLAGS, so _FORTIFY_SOURCE is set here; it needs optimisation,
  # hence not in Debug builds.
  target_compile_options(rc_flags INTERFACE -fstack-protector-strong -fstack-clash-protection
                         $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  target_link_options(rc_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
