# nlohmann-json for the WebAssembly build: Debian's header-only library seen through a folder
# holding only a link to it, since all of /usr/include on the include path would clash with
# emscripten's own C++ library.
set(rc_nlohmann_dir ${CMAKE_BINARY_DIR}/nlohmann-include)
if(NOT EXISTS ${rc_nlohmann_dir}/nlohmann)
  file(MAKE_DIRECTORY ${rc_nlohmann_dir})
  file(CREATE_LINK /usr/include/nlohmann ${rc_nlohmann_dir}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES ${rc_nlohmann_dir})
endif()
