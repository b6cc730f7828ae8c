# `package`: ZUVODIZE_ZU-<version>.zip in the build directory, made by packaging/make-package
# from the install rules of component `driver`: the DLL, zuvodize.exe, the example .reg files
# found in examples/, INSTALL.txt and their SHA256SUMS. Two builds of the same sources give the
# same bytes, in any folder: no link timestamps, no build paths, fixed times and order in the zip.
configure_file(packaging/INSTALL.txt ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt @ONLY
               NEWLINE_STYLE CRLF)

install(TARGETS ZUVODIZE_ZU RUNTIME DESTINATION . COMPONENT driver)
install(FILES ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt DESTINATION . COMPONENT driver)
install(DIRECTORY examples/ DESTINATION . COMPONENT driver OPTIONAL
        FILES_MATCHING PATTERN "*.reg")

target_sources(zuvodize PRIVATE tool/windows/zuvodize_version.rc)
foreach(target ZUVODIZE_ZU zuvodize zu_tool_windows_objects zu_windows_host)
  target_compile_options(${target} PRIVATE
                         $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>
                         $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)
endforeach()
foreach(target ZUVODIZE_ZU zuvodize)
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
endforeach()

# A build folder configured when CPack made the package still holds CPack's configuration,
# which would reserve the name `package`.
file(REMOVE ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
add_custom_target(package
  COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/make-package ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
          ZUVODIZE_ZU-${PROJECT_VERSION}
  COMMENT "Making ZUVODIZE_ZU-${PROJECT_VERSION}.zip"
  VERBATIM)
add_dependencies(package ZUVODIZE_ZU zuvodize)
