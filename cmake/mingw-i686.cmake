# Cross build of the 32-bit Windows DLL with Debian's mingw-w64 i686 toolchain.
# The win32 thread model needs no libwinpthread, so the artefacts import only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZU_MINGW_PREFIX i686-w64-mingw32)
find_program(ZU_MINGW_CXX NAMES ${ZU_MINGW_PREFIX}-g++-win32 ${ZU_MINGW_PREFIX}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${ZU_MINGW_CXX})
# C for the picture libraries that zuvodize.exe links in (cmake/windows_codec_libs.cmake).
find_program(ZU_MINGW_CC NAMES ${ZU_MINGW_PREFIX}-gcc-win32 ${ZU_MINGW_PREFIX}-gcc REQUIRED)
set(CMAKE_C_COMPILER ${ZU_MINGW_CC})
set(CMAKE_RC_COMPILER ${ZU_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZU_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Plain i686: the DLL must run on processors without SSE2. SIMD kernels name their instruction
# set per function and realign the stack at their entry points (compose/kernels/simd_support.h), since
# the i686 stack is only 4-byte aligned.
set(CMAKE_CXX_FLAGS_INIT "-march=i686")
set(CMAKE_C_FLAGS_INIT "-march=i686")
