# The Linux build exports what driver/ZUVODIZE_ZU.def lists and nothing else: a linker version
# script made from the .def at configure time. Visibility alone is not enough, since templates
# of the standard library instantiated in the driver keep default visibility.
function(zu_export_only_def_names target def_file)
  if(WIN32)
    return()  # the .def itself is the export list of the DLL
  endif()
  file(STRINGS ${def_file} lines REGEX "^[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]+@[0-9]+")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*" name "${line}")
    string(APPEND names "    ${name};\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.version)
  file(GENERATE OUTPUT ${script} CONTENT "{\n  global:\n${names}  local:\n    *;\n};\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
