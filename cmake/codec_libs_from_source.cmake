# libpng, libjpeg-turbo and zlib built from Debian's own source packages, of the versions that
# libpng-dev, libjpeg62-turbo-dev and zlib1g-dev have here (cmake/fetch_debian_source.sh, at
# configure time), so that what links them has the Linux tool's codec. zlib too comes from the
# source of the Linux build's. Everything lives in the build folder: a clean build fetches and
# compiles them once, later builds reuse them.
include(ExternalProject)

# zu_codec_libs_from_source(TARGET FOLDER C_FLAGS CMAKE_ARG...): the interface library TARGET
# links the three static libraries, built in FOLDER with the C flags and CMake arguments given
# (a toolchain, a compiler). Sets ZU_LIBPNG_VERSION, ZU_LIBJPEG_TURBO_VERSION and ZU_ZLIB_VERSION
# (Debian's) in the caller's scope.
function(zu_codec_libs_from_source target folder c_flags)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/fetch_debian_source.sh ${folder}
                          libpng-dev libjpeg62-turbo-dev zlib1g-dev
                  OUTPUT_VARIABLE fetched ERROR_VARIABLE warning RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${target} needs Debian's sources of its libraries: ${warning}")
  elseif(warning)
    message(WARNING "${warning}")
  endif()
  string(REGEX REPLACE ".*libpng-dev ([^\n]*).*" "\\1" png_version "${fetched}")
  string(REGEX REPLACE ".*libjpeg62-turbo-dev ([^\n]*).*" "\\1" jpeg_version "${fetched}")
  string(REGEX REPLACE ".*zlib1g-dev ([^\n]*).*" "\\1" zlib_version "${fetched}")
  if(NOT WIN32)
    # zlib's CMakeLists.txt names its Windows resource file for every system, and Debian's
    # source leaves it out; it is built only for Windows.
    file(MAKE_DIRECTORY ${folder}/zlib/win32)
    file(TOUCH ${folder}/zlib/win32/zlib1.rc)
  endif()
  set(ZU_LIBPNG_VERSION ${png_version} PARENT_SCOPE)
  set(ZU_LIBJPEG_TURBO_VERSION ${jpeg_version} PARENT_SCOPE)
  set(ZU_ZLIB_VERSION ${zlib_version} PARENT_SCOPE)

  # Release builds without the build folder's path in them and with signed overflow defined
  # (-fwrapv: damaged JPEGs overflow libjpeg-turbo's `long` arithmetic, which has 32 bits in
  # zuvodize.exe); libjpeg-turbo with its SIMD code (nasm), chosen at run time as in Debian's
  # build: its SIMD and C inverse DCTs give other pixels for damaged coefficients.
  set(flags "${c_flags} -fwrapv -ffile-prefix-map=${folder}=codec-libs")
  set(cmake_args ${ARGN} -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=${flags})

  ExternalProject_Add(${target}_libjpeg_turbo
    SOURCE_DIR ${folder}/libjpeg-turbo
    BINARY_DIR ${folder}/libjpeg-turbo-build
    CMAKE_ARGS ${cmake_args} -DENABLE_SHARED=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
               -DWITH_TURBOJPEG=OFF -DBUILD=${jpeg_version}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${folder}/libjpeg-turbo-build/libjpeg.a)
  # zlib's build writes its zconf.h into the build folder (and renames the source's).
  if(WIN32)
    set(zlib ${folder}/zlib-build/libzlibstatic.a)
  else()
    set(zlib ${folder}/zlib-build/libz.a)  # zlib names it so on Unix
  endif()
  set(zlib_include_dirs ${folder}/zlib-build ${folder}/zlib)
  ExternalProject_Add(${target}_zlib
    SOURCE_DIR ${folder}/zlib
    BINARY_DIR ${folder}/zlib-build
    CMAKE_ARGS ${cmake_args}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target zlibstatic
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${zlib})
  string(REPLACE ";" "|" zlib_include_arg "${zlib_include_dirs}")
  ExternalProject_Add(${target}_libpng
    DEPENDS ${target}_zlib
    SOURCE_DIR ${folder}/libpng1.6
    BINARY_DIR ${folder}/libpng-build
    LIST_SEPARATOR |
    CMAKE_ARGS ${cmake_args} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
               -DZLIB_LIBRARY=${zlib} -DZLIB_INCLUDE_DIR=${zlib_include_arg}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target png_static
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${folder}/libpng-build/libpng16.a)

  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE
    ${folder}/libpng1.6 ${folder}/libpng-build
    ${folder}/libjpeg-turbo ${folder}/libjpeg-turbo-build ${zlib_include_dirs})
  target_link_libraries(${target} INTERFACE
    ${folder}/libpng-build/libpng16.a ${folder}/libjpeg-turbo-build/libjpeg.a ${zlib})
  add_dependencies(${target} ${target}_libjpeg_turbo ${target}_libpng ${target}_zlib)
endfunction()
