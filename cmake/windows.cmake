# The Windows build (mingw-w64 toolchain files beside this one): every
# program and ZOLMET30.DLL in the top of the build folder, so that a program
# finds the DLL beside it, and the platform layer on the window system's own
# services, linked into each module.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_library(zolmet_platform STATIC
  platform/message_box.cpp
  platform/file_dialogs.cpp
  platform/windows/window_messages.cpp
  platform/windows/system.cpp
  platform/windows/c_locale.cpp
)
target_link_libraries(zolmet_platform PUBLIC user32 comdlg32)
set(cli_streams cli/windows/streams.cpp)

# The build's programs run under wine in the tests, with a wine prefix of
# the build folder's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
