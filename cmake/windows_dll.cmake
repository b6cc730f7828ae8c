# ZUVODIZE_ZU.dll: the portable core over the Windows platform calls, exporting exactly what
# driver/ZUVODIZE_ZU.def lists. Everything of the GCC and C++ runtimes is linked in, so the DLL
# imports only KERNEL32, ADVAPI32 and msvcrt; surfaces are reached through their own methods.

# The core and the Windows platform calls, compiled once for both DLLs below (the core's archive
# also serves the row-kernel tests in tests/wine_kernels/).
set(zu_dll_flags $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
add_library(zu_core_objects OBJECT ${ZU_CORE_SOURCES})
add_library(zu_platform_windows OBJECT ${ZU_WINDOWS_PLATFORM_SOURCES} driver/dll_main.cpp)
foreach(objects zu_core_objects zu_platform_windows)
  target_include_directories(${objects} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${objects} PRIVATE ${zu_dll_flags})
endforeach()
add_library(zu_core STATIC $<TARGET_OBJECTS:zu_core_objects>)
target_include_directories(zu_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# The kernel-level cap of the test builds, which ZUVODIZE_CPU sets.
add_library(zu_cpu_level_from_environment OBJECT ${ZU_CPU_LEVEL_ENVIRONMENT_SOURCES})
target_include_directories(zu_cpu_level_from_environment PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(zu_cpu_level_from_environment PRIVATE ${zu_dll_flags})

# The DLL as shipped, and beside it in levels/ the same DLL with the cap, so that the Wine tests
# run every level of the row kernels on real surfaces.
function(zu_add_driver_dll target)
  add_library(${target} SHARED
    $<TARGET_OBJECTS:zu_core_objects>
    $<TARGET_OBJECTS:zu_platform_windows>
    ${ARGN}
    driver/version.rc
    driver/ZUVODIZE_ZU.def
  )
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ZUVODIZE_ZU)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                               ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE ${zu_dll_flags})
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                      $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()

zu_add_driver_dll(ZUVODIZE_ZU ${ZU_SHIPPED_CPU_LEVEL_SOURCES})
zu_add_driver_dll(ZUVODIZE_ZU_levels $<TARGET_OBJECTS:zu_cpu_level_from_environment>)
set_target_properties(ZUVODIZE_ZU_levels PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/levels
                      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/levels)
