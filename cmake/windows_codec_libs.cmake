# The picture libraries of zuvodize.exe, the same as the Linux tool's and linked in statically:
# libpng, libjpeg-turbo and zlib built with this toolchain from Debian's own source packages of
# the versions that libpng-dev, libjpeg62-turbo-dev and zlib1g-dev have here
# (cmake/fetch_debian_source.sh, at configure time). zlib too comes from the source of the Linux
# build's: Debian's prebuilt libz-mingw-w64-dev is a package of its own, which the security
# updates of zlib do not reach. All live in the build folder, so a clean build fetches and
# compiles them once. Defines zu_codec_libs and, for INSTALL.txt, each library's Debian version
# and upstream release: ZU_LIBPNG_VERSION, ZU_LIBPNG_UPSTREAM, ZU_LIBJPEG_TURBO_..., ZU_ZLIB_...
include(ExternalProject)

set(zu_codec_dir ${CMAKE_BINARY_DIR}/codec-libs)
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/fetch_debian_source.sh ${zu_codec_dir}
                        libpng-dev libjpeg62-turbo-dev zlib1g-dev
                OUTPUT_VARIABLE fetched ERROR_VARIABLE warning RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zuvodize.exe needs Debian's sources of its libraries: ${warning}")
elseif(warning)
  message(WARNING "${warning}")
endif()
string(REGEX REPLACE ".*libpng-dev ([^\n]*).*" "\\1" ZU_LIBPNG_VERSION "${fetched}")
string(REGEX REPLACE ".*libjpeg62-turbo-dev ([^\n]*).*" "\\1" ZU_LIBJPEG_TURBO_VERSION "${fetched}")
string(REGEX REPLACE ".*zlib1g-dev ([^\n]*).*" "\\1" ZU_ZLIB_VERSION "${fetched}")
foreach(library LIBPNG LIBJPEG_TURBO ZLIB)
  string(REGEX REPLACE "^([0-9]+:)?([0-9]+(\\.[0-9]+)*).*" "\\2" ZU_${library}_UPSTREAM
         ${ZU_${library}_VERSION})
endforeach()
message(STATUS "zuvodize.exe links libpng ${ZU_LIBPNG_VERSION}, libjpeg-turbo "
               "${ZU_LIBJPEG_TURBO_VERSION} and zlib ${ZU_ZLIB_VERSION}")

# Release builds without the build folder's path in them (the package is reproducible), with
# signed overflow defined (-fwrapv: damaged JPEGs overflow libjpeg-turbo's 32-bit `long`
# arithmetic, which is undefined in C) and libjpeg-turbo with its i386 SIMD (nasm), chosen at run
# time as on Linux: its SIMD and C inverse DCTs give other pixels for damaged coefficients, and
# the Linux tool's library runs the SIMD code.
set(zu_codec_c_flags "-march=i686 -fwrapv -ffile-prefix-map=${zu_codec_dir}=codec-libs")
set(zu_codec_cmake_args -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=${zu_codec_c_flags}
                        -DCMAKE_INSTALL_PREFIX=/usr/${ZU_MINGW_PREFIX})  # never installed

ExternalProject_Add(zu_libjpeg_turbo_build
  SOURCE_DIR ${zu_codec_dir}/libjpeg-turbo
  BINARY_DIR ${zu_codec_dir}/libjpeg-turbo-build
  CMAKE_ARGS ${zu_codec_cmake_args} -DENABLE_SHARED=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
             -DWITH_TURBOJPEG=OFF
             -DBUILD=${ZU_LIBJPEG_TURBO_VERSION}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${zu_codec_dir}/libjpeg-turbo-build/libjpeg.a)
# zlib's build writes its zconf.h into the build folder (and renames the source's).
set(zu_zlib ${zu_codec_dir}/zlib-build/libzlibstatic.a)
set(zu_zlib_include_dirs ${zu_codec_dir}/zlib-build ${zu_codec_dir}/zlib)
ExternalProject_Add(zu_zlib_build
  SOURCE_DIR ${zu_codec_dir}/zlib
  BINARY_DIR ${zu_codec_dir}/zlib-build
  CMAKE_ARGS ${zu_codec_cmake_args}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target zlibstatic
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${zu_zlib})
string(REPLACE ";" "|" zu_zlib_include_arg "${zu_zlib_include_dirs}")
ExternalProject_Add(zu_libpng_build
  DEPENDS zu_zlib_build
  SOURCE_DIR ${zu_codec_dir}/libpng1.6
  BINARY_DIR ${zu_codec_dir}/libpng-build
  LIST_SEPARATOR |
  CMAKE_ARGS ${zu_codec_cmake_args} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
             -DZLIB_LIBRARY=${zu_zlib} -DZLIB_INCLUDE_DIR=${zu_zlib_include_arg}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target png_static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${zu_codec_dir}/libpng-build/libpng16.a)

add_library(zu_codec_libs INTERFACE)
target_include_directories(zu_codec_libs SYSTEM INTERFACE
  ${zu_codec_dir}/libpng1.6 ${zu_codec_dir}/libpng-build
  ${zu_codec_dir}/libjpeg-turbo ${zu_codec_dir}/libjpeg-turbo-build ${zu_zlib_include_dirs})
target_link_libraries(zu_codec_libs INTERFACE
  ${zu_codec_dir}/libpng-build/libpng16.a ${zu_codec_dir}/libjpeg-turbo-build/libjpeg.a
  ${zu_zlib})
add_dependencies(zu_codec_libs zu_libjpeg_turbo_build zu_libpng_build zu_zlib_build)

# The libraries' licences beside the programs in the package (libjpeg-turbo's asks for its IJG
# README; INSTALL.txt says that the program is based in part on the IJG's work).
install(FILES ${zu_codec_dir}/libpng1.6/LICENSE DESTINATION licences COMPONENT driver
        RENAME libpng.txt)
install(FILES ${zu_codec_dir}/libjpeg-turbo/LICENSE.md DESTINATION licences COMPONENT driver
        RENAME libjpeg-turbo.md)
install(FILES ${zu_codec_dir}/libjpeg-turbo/README.ijg DESTINATION licences COMPONENT driver
        RENAME libjpeg-turbo-README.ijg)
install(FILES ${zu_codec_dir}/zlib/LICENSE DESTINATION licences COMPONENT driver
        RENAME zlib.txt)
