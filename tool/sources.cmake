# The zuvodize sources that both the Linux tool and zuvodize.exe build (paths from the project's
# top); each platform adds its side of the codec seam (tool/codec.h) and its own commands.
set(ZU_TOOL_SOURCES
  tool/arguments.cpp
  tool/bitmap_font.cpp
  tool/compose_command.cpp
  tool/contact_sheet.cpp
  tool/demo_command.cpp
  tool/driver_run.cpp
  tool/file_io.cpp
  tool/image.cpp
  tool/image_codec.cpp
  tool/mpo.cpp
  tool/picture_kind.cpp
  tool/settings.cpp
  tool/stereo_input.cpp
  tool/stereo_scene.cpp
  tool/stereo_split.cpp
  tool/surface_pixels.cpp
  tool/zuvodize.cpp
)
