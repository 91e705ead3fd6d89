# nlohmann-json (Debian's nlohmann-json3-dev) as the target
# nlohmann_json::nlohmann_json, for the native, the Windows and the
# WebAssembly builds.
find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND AND CMAKE_CROSSCOMPILING)
  # Header-only: a cross build uses the build machine's copy, seen through a
  # folder that holds nothing else (not the whole of its /usr/include;
  # emscripten searches no prefix of the build machine unless told).
  find_path(nlohmann_json_headers nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
  if(nlohmann_json_headers)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/nlohmann-json)
    file(CREATE_LINK ${nlohmann_json_headers}/nlohmann ${CMAKE_BINARY_DIR}/nlohmann-json/nlohmann SYMBOLIC)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/nlohmann-json)
    set(nlohmann_json_FOUND TRUE)
  endif()
endif()
if(NOT nlohmann_json_FOUND)
  message(FATAL_ERROR "nlohmann-json not found (Debian: nlohmann-json3-dev)")
endif()
