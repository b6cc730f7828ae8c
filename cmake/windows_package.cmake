# `package`: ZUVODIZE_ZU-<version>.zip in the build directory, with the DLL, the example .reg
# files found in examples/ when the package is made, and INSTALL.txt.
configure_file(packaging/INSTALL.txt ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt @ONLY
               NEWLINE_STYLE CRLF)

install(TARGETS ZUVODIZE_ZU RUNTIME DESTINATION . COMPONENT driver)
install(FILES ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt DESTINATION . COMPONENT driver)
install(DIRECTORY examples/ DESTINATION . COMPONENT driver OPTIONAL
        FILES_MATCHING PATTERN "*.reg")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ZUVODIZE_ZU-${PROJECT_VERSION})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_ALL driver)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
