# zuvodize.exe: the tool as a 32-bit Windows console program. compose and demo run the portable
# core on memory surfaces and an in-process registry store, as the Linux tool does (the core is
# compiled into the program with ZU_PORTABLE_PLATFORM); check, show and settings use the real
# DLL, DirectDraw and the registry. Everything is linked in statically, so the program imports
# only system DLLs and runs when copied alone.
include(tool/sources.cmake)

# What only zuvodize.exe has: check, show and settings (tool/windows/).
set(ZU_WINDOWS_TOOL_SOURCES
  tool/windows/anaglyph_model.cpp
  tool/windows/check_case.cpp
  tool/windows/check_command.cpp
  tool/windows/check_settings.cpp
  tool/windows/dd_driver.cpp
  tool/windows/dd_guids.cpp
  tool/windows/dd_surfaces.cpp
  tool/windows/import_patch.cpp
  tool/windows/pattern_views.cpp
  tool/windows/registry_view.cpp
  tool/windows/settings_command.cpp
  tool/windows/settings_table.cpp
  tool/windows/settings_write.cpp
  tool/windows/show_block_count.cpp
  tool/windows/show_command.cpp
  tool/windows/show_loop.cpp
  tool/windows/show_presenter.cpp
  tool/windows/show_timing.cpp
  tool/windows/show_views.cpp
)

find_path(ZU_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)

add_executable(zuvodize
  ${ZU_TOOL_SOURCES}
  ${ZU_CORE_SOURCES}
  ${ZU_PORTABLE_PLATFORM_SOURCES}
  ${ZU_WINDOWS_TOOL_SOURCES}
  tool/main.cpp
  tool/windows/codec_stb.cpp
)
target_include_directories(zuvodize PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                            ${CMAKE_BINARY_DIR}/generated)
target_include_directories(zuvodize SYSTEM PRIVATE ${ZU_STB_INCLUDE_DIR})
target_compile_definitions(zuvodize PRIVATE ZU_PORTABLE_PLATFORM)
# Large-address-aware: 4 GB of address space on 64-bit Windows instead of 2, so that the two
# surfaces of a pair at the size limit (800 MB at 32 bits) find room.
target_link_options(zuvodize PRIVATE -static -static-libgcc -static-libstdc++
                    -Wl,--large-address-aware $<$<CONFIG:Release,MinSizeRel>:-s>)
target_link_libraries(zuvodize PRIVATE ddraw advapi32 version)

install(TARGETS zuvodize RUNTIME DESTINATION . COMPONENT driver)
