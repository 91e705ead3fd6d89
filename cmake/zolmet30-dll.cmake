# ZOLMET30.DLL: the interface module for Windows hosts, exporting the seven
# functions of host/ZOLMET30.def, undecorated, at its ordinals; DllMain
# runs the library's load and unload. A 32-bit host's compiler calls the
# stdcall names (_WEP@4 and so on), so in the 32-bit build the import
# library is made by dlltool -k from host/ZOLMET30-stdcall.def in place of
# the linker's: its symbols are the decorated names, each importing the
# undecorated export.
target_sources(zolmet30 PRIVATE ${PROJECT_SOURCE_DIR}/host/dll_main.cpp
                                ${PROJECT_SOURCE_DIR}/host/ZOLMET30.def)
set_target_properties(zolmet30 PROPERTIES PREFIX "" OUTPUT_NAME ZOLMET30 SUFFIX ".DLL")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_link_options(zolmet30 PRIVATE -Wl,--enable-stdcall-fixup)
  add_custom_command(TARGET zolmet30 POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} -k -d ${PROJECT_SOURCE_DIR}/host/ZOLMET30-stdcall.def
            -D ZOLMET30.DLL -l $<TARGET_LINKER_FILE:zolmet30>
    COMMENT "Import library of ZOLMET30.DLL for stdcall callers")
endif()
