# The 32-bit Windows build (configured with cmake/mingw-i686.cmake): the DLL, its Wine test
# host and the package. Included from the top-level CMakeLists.txt instead of the native build.
enable_language(RC)
include(cmake/windows_dll.cmake)

# The host side that zuvodize.exe and the Wine test host share: the DLL loaded and its hooks
# called as a host does, DirectDraw surfaces, the import-table rewriter.
add_library(zu_windows_host STATIC
  host/windows/dd_guids.cpp
  host/windows/dd_surfaces.cpp
  host/windows/driver_library.cpp
  host/windows/hook_call.cpp
  host/windows/import_patch.cpp
  host/windows/windows_error.cpp
)
target_include_directories(zu_windows_host PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zu_windows_host PUBLIC ddraw)

include(cmake/windows_tool.cmake)
if(ZU_BUILD_TESTS)
  enable_testing()
  find_program(ZU_WINE wine)
  # In this order CTest runs the DLL's tests first; the other way round each took ten times as
  # long under CTest in a fresh prefix (Wine keeping the output pipe open after the exit).
  add_subdirectory(tests/wine)
  add_subdirectory(tests/wine_kernels)
endif()
include(cmake/windows_package.cmake)
