# What the browser build does differently, included by the top CMakeLists.txt
# when cross-building with Emscripten (emcmake; see scripts/web-build.sh). The
# libraries come from scripts/web-deps.sh's prefix; the header-only ones from
# the host, staged by web-build.sh.

# Fonts ship in the media package instead of fontconfig (see font_files.cpp).
set(TRISHOT_FONT_LOOKUP "")
# No worker threads: pthreads would need the page served with cross-origin
# isolation headers, and every worker of the kit has a path without one.
add_compile_definitions(TRISHOT_NO_THREADS)
# The game ends a failed load by throwing, and the command line reports its
# errors that way: Emscripten leaves exceptions uncaught unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# SimpleIni's header alone, as on Linux: the settings are UTF-8 bytes.
set_property(TARGET PkgConfig::SIMPLEINI PROPERTY INTERFACE_LINK_LIBRARIES "")
set_property(TARGET PkgConfig::SIMPLEINI APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
  SI_IMPLEMENTATION SI_NO_CONVERSION)

# SDL's audio and events call these; Emscripten's own SDL port would bring them.
# From a file: the generators would mangle their dollar signs on the command line.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")

# The program's link, applied to trishot by src/CMakeLists.txt.
set(TRISHOT_WEB_LINK_OPTIONS
  # The game's loop blocks; Asyncify lets FlipScreen and the kit's sleeps hand
  # the tab back and carry on where they were.
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  # main's return and exit() reach the page's onExit with the status.
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\"]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json
  # Emscripten 3.1.6 fails to minify its HTML shell at -O1 and above (the page is ours anyway).
  -sMINIFY_HTML=0
)
