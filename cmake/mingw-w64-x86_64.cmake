# Cross-compiles for Windows x64 with Debian's MinGW-w64 (posix threads: C++20 coroutines and
# std::thread need them). ZANTIRO_WINDOWS_QT names the Qt built for Windows (scripts/test-windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ZANTIRO_WINDOWS_QT AND DEFINED ENV{ZANTIRO_WINDOWS_QT})
  set(ZANTIRO_WINDOWS_QT "$ENV{ZANTIRO_WINDOWS_QT}")
endif()
# try_compile projects read this file again: they are handed the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZANTIRO_WINDOWS_QT)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZANTIRO_WINDOWS_QT})
# Tools run here (the host's moc, rcc, uic); libraries, headers and packages only for Windows.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
