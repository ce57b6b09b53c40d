# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix thread model, for std::thread and std::mutex). The libraries come from
# the prefix scripts/windows-deps.sh builds: pass it as TRISHOT_WIN64_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

if(NOT TRISHOT_WIN64_PREFIX AND DEFINED ENV{TRISHOT_WIN64_PREFIX})
  set(TRISHOT_WIN64_PREFIX $ENV{TRISHOT_WIN64_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRISHOT_WIN64_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${TRISHOT_WIN64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must see the prefix's .pc files and none of the host's.
if(TRISHOT_WIN64_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${TRISHOT_WIN64_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# The C and C++ runtimes go into each program, so only Windows' own DLLs and
# the prefix's are needed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Programs built here run under Wine when the build or the tests run them.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
