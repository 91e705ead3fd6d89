# The settings both mingw-w64 toolchain files share; ZOLMET_MINGW_TRIPLET
# names the target. Everything is linked -static, so that neither the
# program nor ZOLMET30.DLL needs a compiler run-time DLL beside it, and the
# C library's printf is mingw-w64's own, whose number formats (two exponent
# digits, correct rounding) equal those of the Linux reports.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ZOLMET_MINGW_TRIPLET})

set(CMAKE_C_COMPILER ${ZOLMET_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOLMET_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOLMET_MINGW_TRIPLET}-windres)
set(CMAKE_DLLTOOL ${ZOLMET_MINGW_TRIPLET}-dlltool)
set(CMAKE_OBJDUMP ${ZOLMET_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ZOLMET_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
