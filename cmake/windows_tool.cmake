# zuvodize.exe: the tool as a 32-bit Windows console program. compose and demo run the portable
# core on memory surfaces and an in-process registry store, as the Linux tool does (the core is
# compiled into the program with ZU_PORTABLE_PLATFORM); check, show and settings use the real
# DLL, DirectDraw and the registry. Everything is linked in statically, so the program imports
# only system DLLs and runs when copied alone.
include(tool/sources.cmake)

# What only zuvodize.exe has: check, show and settings (tool/windows/).
set(ZU_WINDOWS_TOOL_SOURCES
  tool/windows/check_case.cpp
  tool/windows/check_command.cpp
  tool/windows/check_settings.cpp
  tool/windows/driver_text.cpp
  tool/windows/other_view.cpp
  tool/windows/own_console.cpp
  tool/windows/pattern_views.cpp
  tool/windows/registry_view.cpp
  tool/windows/settings_command.cpp
  tool/windows/settings_table.cpp
  tool/windows/settings_write.cpp
  tool/windows/show_command.cpp
  tool/windows/show_loop.cpp
  tool/windows/show_presenter.cpp
  tool/windows/show_timing.cpp
  tool/windows/show_views.cpp
)

include(cmake/windows_codec_libs.cmake)

# Compiled once for the program as shipped and for its test build, zuvodize_testing.exe, which
# adds the options its tests use (tool/windows/test_build.h; tests/tool_windows/): a display
# depth change in show's loop, the driver's blocks counted, a registry that fails.
add_library(zu_tool_windows_objects OBJECT
  ${ZU_TOOL_SOURCES}
  ${ZU_CORE_SOURCES}
  ${ZU_SHIPPED_CPU_LEVEL_SOURCES}
  ${ZU_PORTABLE_PLATFORM_SOURCES}
  ${ZU_WINDOWS_TOOL_SOURCES}
  tool/windows/windows_main.cpp
)
target_include_directories(zu_tool_windows_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                                           ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(zu_tool_windows_objects PRIVATE zu_codec_libs)
target_compile_definitions(zu_tool_windows_objects PRIVATE ZU_PORTABLE_PLATFORM)

function(zu_add_windows_tool target)
  add_executable(${target} $<TARGET_OBJECTS:zu_tool_windows_objects> ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                              ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(${target} PRIVATE ZU_PORTABLE_PLATFORM)
  # Large-address-aware: 4 GB of address space on 64-bit Windows instead of 2, so that the two
  # surfaces of a pair at the size limit (800 MB at 32 bits) find room.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                      -Wl,--large-address-aware $<$<CONFIG:Release,MinSizeRel>:-s>)
  target_link_libraries(${target} PRIVATE zu_windows_host zu_codec_libs ddraw advapi32 version)
endfunction()

zu_add_windows_tool(zuvodize tool/windows/test_build_none.cpp)
zu_add_windows_tool(zuvodize_testing tests/tool_windows/driver_block_count.cpp
                    tests/tool_windows/test_options.cpp)

install(TARGETS zuvodize RUNTIME DESTINATION . COMPONENT driver)
