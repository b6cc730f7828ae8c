# ZUVODIZE_ZU.dll: the portable core over the Windows platform calls, exporting exactly what
# driver/ZUVODIZE_ZU.def lists. Everything of the GCC and C++ runtimes is linked in, so the DLL
# imports only KERNEL32, ADVAPI32 and msvcrt; surfaces are reached through their own methods.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/zu_version.h CONTENT
"#pragma once
#define ZU_VERSION_MAJOR ${PROJECT_VERSION_MAJOR}
#define ZU_VERSION_MINOR ${PROJECT_VERSION_MINOR}
#define ZU_VERSION_PATCH ${PROJECT_VERSION_PATCH}
#define ZU_VERSION_TEXT \"${PROJECT_VERSION}\"
")

# The DLL as shipped, and beside it in levels/ the same DLL whose kernel level ZUVODIZE_CPU can
# cap, so that the Wine tests run every level of the row kernels on real surfaces.
function(zu_add_driver_dll target)
  add_library(${target} SHARED
    ${ZU_CORE_SOURCES}
    ${ZU_WINDOWS_PLATFORM_SOURCES}
    driver/dll_main.cpp
    driver/version.rc
    driver/ZUVODIZE_ZU.def
  )
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ZUVODIZE_ZU)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                               ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                      $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()

zu_add_driver_dll(ZUVODIZE_ZU)
zu_add_driver_dll(ZUVODIZE_ZU_levels)
set_target_properties(ZUVODIZE_ZU_levels PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/levels
                      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/levels)
target_compile_definitions(ZUVODIZE_ZU_levels PRIVATE ZU_CPU_LEVEL_FROM_ENVIRONMENT)
