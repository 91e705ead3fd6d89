# The installed tree of the Linux build (cmake --install BUILD --prefix P),
# and its Debian package (cpack -G DEB in BUILD):
#   bin/zolmet
#   libexec/zolmet/zolmet-pdf          the PDF writer the tool runs (librsvg, cairo)
#   lib/libzolmet30.so.3.0 (SONAME libzolmet30.so.3), lib/libzolmet_platform.so.3.0
#   include/zolmet/ZOLMET30.h and include/zolmet/platform/*.h
#   lib/cmake/zolmet/         find_package(zolmet) gives zolmet::zolmet30
#   lib/pkgconfig/zolmet30.pc
#   share/man/man1/zolmet.1
#   share/zolmet/results.schema.json   the format of zolmet dc|ac --json
#   share/zolmet/equivalents.schema.json  the format of zolmet thevenin|superpose --json
# The libraries find each other through a relative run path, so the tree
# works wherever it is unpacked; the tool loads neither (it carries what it
# needs, see the top CMakeLists.txt).
include(CMakePackageConfigHelpers)

foreach(library IN ITEMS zolmet30 zolmet_platform)
  set_target_properties(${library} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
endforeach()
set_target_properties(zolmet_platform PROPERTIES EXPORT_NAME platform)
target_include_directories(zolmet30 INTERFACE $<INSTALL_INTERFACE:include>)

install(TARGETS zolmet RUNTIME DESTINATION bin)
if(TARGET zolmet_pdf)
  install(TARGETS zolmet_pdf RUNTIME DESTINATION libexec/zolmet)
endif()
install(TARGETS zolmet30 zolmet_platform EXPORT zolmet_targets LIBRARY DESTINATION lib)
install(FILES host/ZOLMET30.h DESTINATION include/zolmet)
install(FILES platform/window_messages.h platform/message_box.h platform/file_dialogs.h
        DESTINATION include/zolmet/platform)
install(EXPORT zolmet_targets NAMESPACE zolmet:: FILE zolmetTargets.cmake
        DESTINATION lib/cmake/zolmet)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/zolmetConfig.cmake
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/zolmetTargets.cmake\")\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zolmetConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zolmetConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/zolmetConfigVersion.cmake
        DESTINATION lib/cmake/zolmet)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zolmet30.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zolmet30.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zolmet30.pc DESTINATION lib/pkgconfig)
install(FILES ${PROJECT_SOURCE_DIR}/man/zolmet.1 DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/schema/results.schema.json ${PROJECT_SOURCE_DIR}/schema/equivalents.schema.json
        DESTINATION share/zolmet)
# The licence where a Debian system looks for a package's terms.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/zolmet RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolmet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "linear circuit analyser ZOLMET30: tool, library and headers")
set(CPACK_PACKAGE_CONTACT "ZOLMET30 developers <zolmet@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
if(TARGET zolmet_pdf)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", librsvg2-2, libcairo2")
endif()
include(CPack)
