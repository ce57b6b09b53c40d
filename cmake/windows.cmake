# What the Windows build does differently, included by the top CMakeLists.txt
# when cross-building with cmake/mingw-w64-x86_64.cmake.

# Fonts ship beside the program instead of fontconfig (see font_files.cpp).
set(TRISHOT_FONT_LOOKUP "")

# SDL's sdl2.pc renames main to SDL_main and links SDL2main and -mwindows into
# everything; the programs keep their own main, and only trishot is a GUI
# program (its WIN32_EXECUTABLE property).
# The other libraries' .pc files bring the same through sdl2.pc.
add_compile_definitions(SDL_MAIN_HANDLED)
foreach(target SDL2 SDL2_IMAGE SDL2_TTF)
  set_property(TARGET PkgConfig::${target} PROPERTY INTERFACE_COMPILE_OPTIONS "")
  set_property(TARGET PkgConfig::${target} PROPERTY INTERFACE_LINK_OPTIONS "")
  get_target_property(libraries PkgConfig::${target} INTERFACE_LINK_LIBRARIES)
  list(FILTER libraries EXCLUDE REGEX "(mingw32|SDL2main)")
  set_property(TARGET PkgConfig::${target} PROPERTY INTERFACE_LINK_LIBRARIES "${libraries}")
endforeach()

# LAME has no pkg-config file: its headers and library are in the prefix.
if(TRISHOT_WIN64_PREFIX)
  include_directories(SYSTEM ${TRISHOT_WIN64_PREFIX}/include)
  link_directories(${TRISHOT_WIN64_PREFIX}/lib)
endif()

# Debian's SimpleIni.h keeps the template bodies behind SI_IMPLEMENTATION for
# its own library, which converts through ICU; here the header is used alone
# and converts with Windows' functions.
set_property(TARGET PkgConfig::SIMPLEINI APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
  SI_IMPLEMENTATION)
