# The kernel levels' names, lowest first, read from their one list (kCpuLevelNames in
# compose/kernels/cpu_level.h). include() it for zu_cpu_levels(VAR); the test scripts run
# `cmake -P cmake/cpu_levels.cmake`, which prints the names on one line.
function(zu_cpu_levels out)
  file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../compose/kernels/cpu_level.h" line
       REGEX "kCpuLevelNames\\[\\] = ")
  string(REGEX MATCHALL "\"[a-z0-9]+\"" names "${line}")
  string(REPLACE "\"" "" names "${names}")
  if(NOT names)
    message(FATAL_ERROR "no kCpuLevelNames line in compose/kernels/cpu_level.h")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zu_cpu_levels(names)
  string(REPLACE ";" " " names "${names}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${names}")
endif()
