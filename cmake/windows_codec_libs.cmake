# The picture libraries of zuvodize.exe, the same as the Linux tool's and linked in statically:
# libpng, libjpeg-turbo and zlib built with this toolchain from Debian's own source packages
# (cmake/codec_libs_from_source.cmake). zlib too comes from the source of the Linux build's:
# Debian's prebuilt libz-mingw-w64-dev is a package of its own, which the security updates of
# zlib do not reach. Defines zu_codec_libs and, for INSTALL.txt, each library's Debian version
# and upstream release: ZU_LIBPNG_VERSION, ZU_LIBPNG_UPSTREAM, ZU_LIBJPEG_TURBO_..., ZU_ZLIB_...
include(cmake/codec_libs_from_source.cmake)

set(zu_codec_dir ${CMAKE_BINARY_DIR}/codec-libs)
# -march=i686 as the DLL: libjpeg-turbo picks its MMX, SSE2 or AVX2 code at run time.
zu_codec_libs_from_source(zu_codec_libs ${zu_codec_dir} "-march=i686"
  -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
  -DCMAKE_INSTALL_PREFIX=/usr/${ZU_MINGW_PREFIX})  # never installed
foreach(library LIBPNG LIBJPEG_TURBO ZLIB)
  string(REGEX REPLACE "^([0-9]+:)?([0-9]+(\\.[0-9]+)*).*" "\\2" ZU_${library}_UPSTREAM
         ${ZU_${library}_VERSION})
endforeach()
message(STATUS "zuvodize.exe links libpng ${ZU_LIBPNG_VERSION}, libjpeg-turbo "
               "${ZU_LIBJPEG_TURBO_VERSION} and zlib ${ZU_ZLIB_VERSION}")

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
