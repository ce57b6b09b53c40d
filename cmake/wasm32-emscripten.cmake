# Building the browser build's libraries with Debian's Emscripten
# (scripts/web-deps.sh): Emscripten's own toolchain file, with the prefix being
# built (TRISHOT_WEB_PREFIX) searched for packages, libraries and .pc files.
#
# Each feature check of a configure step is a small project that reads this
# file again, and most of its time goes into starting Python: so the checks are
# handed the compiler's versions (else each runs `emcc -v` twice) and llvm-ar
# and llvm-ranlib themselves (which emar and emranlib only start Python to run).
if(NOT CMAKE_AR)
  execute_process(COMMAND em-config LLVM_ROOT OUTPUT_VARIABLE llvm_root
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND em-config LLVM_ADD_VERSION OUTPUT_VARIABLE llvm_version
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(llvm_version AND NOT llvm_version STREQUAL "None")
    set(llvm_version -${llvm_version})
  else()
    set(llvm_version "")
  endif()
  set(CMAKE_AR ${llvm_root}/llvm-ar${llvm_version} CACHE FILEPATH "Archiver")
  set(CMAKE_RANLIB ${llvm_root}/llvm-ranlib${llvm_version} CACHE FILEPATH "Archive indexer")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRISHOT_WEB_PREFIX CMAKE_C_COMPILER_VERSION
  CMAKE_CXX_COMPILER_VERSION EMSCRIPTEN_VERSION CMAKE_AR CMAKE_RANLIB)

if(NOT TRISHOT_WEB_PREFIX AND DEFINED ENV{TRISHOT_WEB_PREFIX})
  set(TRISHOT_WEB_PREFIX $ENV{TRISHOT_WEB_PREFIX})
endif()
if(TRISHOT_WEB_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TRISHOT_WEB_PREFIX})
  # pkg-config must see the prefix's .pc files and none of the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${TRISHOT_WEB_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
