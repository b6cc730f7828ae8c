# The zuvodize sources that both the Linux tool and zuvodize.exe build (paths from the project's
# top), the codecs on libpng and libjpeg-turbo included; zuvodize.exe adds its own commands.
set(ZU_TOOL_SOURCES
  tool/arguments.cpp
  tool/bitmap_font.cpp
  tool/codec.cpp
  tool/compose_command.cpp
  tool/contact_sheet.cpp
  tool/demo_command.cpp
  tool/driver_run.cpp
  tool/exif_orientation.cpp
  tool/file_io.cpp
  tool/image.cpp
  tool/image_codec.cpp
  tool/jpeg_io.cpp
  tool/mpo.cpp
  tool/picture_kind.cpp
  tool/png_io.cpp
  tool/settings.cpp
  tool/status_names.cpp
  tool/stereo_input.cpp
  tool/stereo_scene.cpp
  tool/stereo_split.cpp
  tool/surface_pixels.cpp
  tool/zuvodize.cpp
)
