# The picture libraries of zuvodize.exe, the same as the Linux tool's and linked in statically:
# zlib from Debian's libz-mingw-w64-dev, and libpng and libjpeg-turbo built with this toolchain
# from Debian's own source packages of the versions that libpng-dev and libjpeg62-turbo-dev have
# here (cmake/fetch_debian_source.sh, at configure time). Both live in the build folder, so a
# clean build fetches and compiles them once. Defines zu_codec_libs and, for INSTALL.txt,
# ZU_LIBPNG_VERSION, ZU_LIBJPEG_TURBO_VERSION and ZU_ZLIB_VERSION (Debian's versions) and the
# upstream releases in ZU_LIBPNG_UPSTREAM, ...
include(ExternalProject)

set(zu_codec_dir ${CMAKE_BINARY_DIR}/codec-libs)
foreach(library libpng libjpeg_turbo)
  if(library STREQUAL libpng)
    set(dev_package libpng-dev)
  else()
    set(dev_package libjpeg62-turbo-dev)
  endif()
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/fetch_debian_source.sh ${dev_package}
                          ${zu_codec_dir}
                  OUTPUT_VARIABLE version ERROR_VARIABLE warning RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "zuvodize.exe needs Debian's source of ${library}: ${warning}")
  elseif(warning)
    message(WARNING "${warning}")
  endif()
  string(TOUPPER ZU_${library}_VERSION version_variable)
  set(${version_variable} ${version})
endforeach()
execute_process(COMMAND dpkg-query -W -f=\${Version} libz-mingw-w64-dev
                OUTPUT_VARIABLE ZU_ZLIB_VERSION COMMAND_ERROR_IS_FATAL ANY)
foreach(library LIBPNG LIBJPEG_TURBO ZLIB)
  string(REGEX REPLACE "^([0-9]+:)?([0-9.]+).*" "\\2" ZU_${library}_UPSTREAM ${ZU_${library}_VERSION})
endforeach()
find_library(ZU_MINGW_ZLIB libz.a REQUIRED)
find_path(ZU_MINGW_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
message(STATUS "zuvodize.exe links libpng ${ZU_LIBPNG_VERSION}, libjpeg-turbo "
               "${ZU_LIBJPEG_TURBO_VERSION} and zlib ${ZU_ZLIB_VERSION}")

# Release builds without the build folder's path in them (the package is reproducible) and,
# for libjpeg-turbo, without SIMD: its accurate integer DCT (the default) gives the same pixels
# either way, and the C code needs no assembler.
set(zu_codec_c_flags "-march=i686 -ffile-prefix-map=${zu_codec_dir}=codec-libs")
set(zu_codec_cmake_args -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=${zu_codec_c_flags}
                        -DCMAKE_INSTALL_PREFIX=/usr/${ZU_MINGW_PREFIX})  # never installed

ExternalProject_Add(zu_libjpeg_turbo_build
  SOURCE_DIR ${zu_codec_dir}/libjpeg-turbo
  BINARY_DIR ${zu_codec_dir}/libjpeg-turbo-build
  CMAKE_ARGS ${zu_codec_cmake_args} -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
             -DBUILD=${ZU_LIBJPEG_TURBO_VERSION}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${zu_codec_dir}/libjpeg-turbo-build/libjpeg.a)
ExternalProject_Add(zu_libpng_build
  SOURCE_DIR ${zu_codec_dir}/libpng1.6
  BINARY_DIR ${zu_codec_dir}/libpng-build
  CMAKE_ARGS ${zu_codec_cmake_args} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
             -DZLIB_LIBRARY=${ZU_MINGW_ZLIB} -DZLIB_INCLUDE_DIR=${ZU_MINGW_ZLIB_INCLUDE_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target png_static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${zu_codec_dir}/libpng-build/libpng16.a)

add_library(zu_codec_libs INTERFACE)
target_include_directories(zu_codec_libs SYSTEM INTERFACE
  ${zu_codec_dir}/libpng1.6 ${zu_codec_dir}/libpng-build
  ${zu_codec_dir}/libjpeg-turbo ${zu_codec_dir}/libjpeg-turbo-build
  ${ZU_MINGW_ZLIB_INCLUDE_DIR})
target_link_libraries(zu_codec_libs INTERFACE
  ${zu_codec_dir}/libpng-build/libpng16.a ${zu_codec_dir}/libjpeg-turbo-build/libjpeg.a
  ${ZU_MINGW_ZLIB})
add_dependencies(zu_codec_libs zu_libjpeg_turbo_build zu_libpng_build)

# The libraries' licences beside the programs in the package (libjpeg-turbo's asks for its IJG
# README; INSTALL.txt says that the program is based in part on the IJG's work).
install(FILES ${zu_codec_dir}/libpng1.6/LICENSE DESTINATION licences COMPONENT driver
        RENAME libpng.txt)
install(FILES ${zu_codec_dir}/libjpeg-turbo/LICENSE.md DESTINATION licences COMPONENT driver
        RENAME libjpeg-turbo.md)
install(FILES ${zu_codec_dir}/libjpeg-turbo/README.ijg DESTINATION licences COMPONENT driver
        RENAME libjpeg-turbo-README.ijg)
install(FILES /usr/share/doc/libz-mingw-w64-dev/copyright DESTINATION licences COMPONENT driver
        RENAME zlib.txt)
