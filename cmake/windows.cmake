# The 32-bit Windows build (configured with cmake/mingw-i686.cmake): the DLL, its Wine test
# host and the package. Included from the top-level CMakeLists.txt instead of the native build.
enable_language(RC)
include(cmake/windows_dll.cmake)
include(cmake/windows_tool.cmake)
if(ZU_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/wine)
  add_subdirectory(tests/wine_kernels)
endif()
include(cmake/windows_package.cmake)
