# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The -posix
# compilers are the ones whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEPHRANE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEPHRANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEPHRANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEPHRANE_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come only from the mingw sysroot and
# the prefix the cross-built SDL libraries are installed into (given as
# CMAKE_PREFIX_PATH); programs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZEPHRANE_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
