# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64).
#
# The -posix variant of the compiler is the one with std::thread and std::mutex. Libraries are
# looked for only in the Windows dependency cache that scripts/windows/build-deps.sh makes: pass
# its prefix as KALIBET_WINDOWS_PREFIX (a cache variable or the environment variable), never the
# machine's own /usr, whose libraries are Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kalibet_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kalibet_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kalibet_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_kalibet_triple}-windres)
set(CMAKE_AR ${_kalibet_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_kalibet_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# -O2 rather than -O3 in Release: at -O3 g++ 12 warns of overlapping memcpy inside std::string
# where there is none (GCC bug 105329), and warnings are errors here.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")

if(NOT KALIBET_WINDOWS_PREFIX AND DEFINED ENV{KALIBET_WINDOWS_PREFIX})
  set(KALIBET_WINDOWS_PREFIX "$ENV{KALIBET_WINDOWS_PREFIX}")
endif()
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KALIBET_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_kalibet_triple})
if(KALIBET_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KALIBET_WINDOWS_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${KALIBET_WINDOWS_PREFIX}")
endif()
# Programs (moc, rcc, tclsh) run on this machine; libraries and headers come from the cache.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run under wine (CTest and gtest_discover_tests use it).
find_program(KALIBET_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(KALIBET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${KALIBET_WINE}")
endif()
