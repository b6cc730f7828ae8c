# Source lists shared by the native build and the 32-bit Windows build.
set(ZU_CORE_SOURCES
  common/slot_table.cpp
  compose/channel_mask.cpp
  compose/channel_mask_row_c.cpp
  compose/compose_frame.cpp
  compose/kernel_choice.cpp
  compose/luminance.cpp
  compose/luminance_row_c.cpp
  compose/staging_buffers.cpp
  compose/surface_access.cpp
  compose/view_bounds.cpp
  driver/auxiliary_hooks.cpp
  driver/failure_report.cpp
  driver/frame_hooks.cpp
  driver/lifecycle_hooks.cpp
  settings/slot_settings.cpp
)

set(ZU_PORTABLE_PLATFORM_SOURCES
  platform/portable/block_allocator.cpp
  platform/portable/debug_report_sink.cpp
  platform/portable/memory_surface.cpp
  platform/portable/reg_file.cpp
  platform/portable/registry_store.cpp
)

set(ZU_WINDOWS_PLATFORM_SOURCES
  platform/windows/block_allocator.cpp
  platform/windows/debug_report.cpp
  platform/windows/registry.cpp
  platform/windows/surface.cpp
)
