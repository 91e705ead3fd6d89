# Eigen 3 (Debian's libeigen3-dev) as the target Eigen3::Eigen, for the
# native, the Windows and the WebAssembly builds: header-only, so a cross
# build uses the build machine's copy (its own folder, /usr/include/eigen3,
# holds nothing else).
find_package(Eigen3 3.3 QUIET NO_MODULE)
if(NOT TARGET Eigen3::Eigen AND CMAKE_CROSSCOMPILING)
  find_path(eigen3_headers Eigen/Core PATHS /usr/include/eigen3 /usr/local/include/eigen3 NO_CMAKE_FIND_ROOT_PATH)
  if(eigen3_headers)
    add_library(Eigen3::Eigen INTERFACE IMPORTED)
    set_target_properties(Eigen3::Eigen PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${eigen3_headers})
  endif()
endif()
if(NOT TARGET Eigen3::Eigen)
  message(FATAL_ERROR "Eigen 3 not found (Debian: libeigen3-dev)")
endif()
