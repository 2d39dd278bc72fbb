# Cross build for 32-bit Windows with Debian's MinGW-w64. The posix thread model is the one
# whose libstdc++ has std::mutex and std::thread, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# Double precision in SSE2 registers, as the 64-bit build and the compilers of Windows do by
# default: GCC's i686 default, the x87 unit's extended precision, rounds near-ties otherwise,
# so a cell index, a schedule time or a collision could differ between the two builds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Libraries and headers come from the MinGW tree and from the prefixes the Windows builds of
# FLTK and GoogleTest were installed into (WINDOWS_DEPS_PREFIXES), never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${WINDOWS_DEPS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
