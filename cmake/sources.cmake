# Source lists shared by the native build and the 32-bit Windows build.
set(ZU_CORE_SOURCES
  common/slot_table.cpp
  compose/channel_mask.cpp
  compose/compose_frame.cpp
  compose/direct_row.cpp
  compose/kernels/channel_mask_row_avx2.cpp
  compose/kernels/channel_mask_row_avx512.cpp
  compose/kernels/channel_mask_row_c.cpp
  compose/kernels/channel_mask_row_sse2.cpp
  compose/kernels/cpu_level.cpp
  compose/kernels/luminance_row_avx2.cpp
  compose/kernels/luminance_row_avx512.cpp
  compose/kernels/luminance_row_c.cpp
  compose/kernels/luminance_row_sse2.cpp
  compose/kernels/luminance_row_ssse3.cpp
  compose/kernels/stream_copy.cpp
  compose/kernels/stream_copy_simd.cpp
  compose/luminance.cpp
  compose/staging_buffers.cpp
  compose/surface_access.cpp
  compose/view_bounds.cpp
  driver/auxiliary_hooks.cpp
  driver/failure_report.cpp
  driver/frame_hooks.cpp
  driver/lifecycle_hooks.cpp
  settings/slot_settings.cpp
)

# The portable stand-ins for DirectDraw surfaces and the registry, which the plain platform and
# the test platform share.
set(ZU_PORTABLE_STAND_IN_SOURCES
  platform/portable/memory_surface.cpp
  platform/portable/reg_file.cpp
  platform/portable/registry_store.cpp
)

# The plain portable seam on the stand-ins: zero-filled blocks, report lines to stderr, the
# installed registry store.
set(ZU_PORTABLE_SEAM_SOURCES
  platform/portable/block_allocator.cpp
  platform/portable/debug_report_sink.cpp
  platform/portable/registry_seam.cpp
)

# The plain portable platform, as the shared library and the tool run on.
set(ZU_PORTABLE_PLATFORM_SOURCES ${ZU_PORTABLE_STAND_IN_SOURCES} ${ZU_PORTABLE_SEAM_SOURCES})

# The test platform in place of the plain one's seams: surfaces with faults and a call log, a
# counting allocator with failure injection, captured report lines, counted registry calls.
set(ZU_TEST_PLATFORM_SOURCES
  tests/support/counting_allocator.cpp
  tests/support/counting_registry.cpp
  tests/support/report_capture.cpp
  tests/support/test_surface.cpp
)

# Memory surfaces between guard bands, with random fills and snapshots, for the tests, the
# fuzzers and the benchmark.
set(ZU_GUARDED_SURFACE_SOURCES tests/support/guarded_surface.cpp)

# The independent pixel and frame model (model/) that the tests, the fuzzers, the Wine tests and
# zuvodize.exe's check compare the driver's bytes with, and its use on memory surfaces.
set(ZU_MODEL_SOURCES model/frame_model.cpp)
set(ZU_FRAME_MODEL_SOURCES ${ZU_MODEL_SOURCES} tests/support/frame_model.cpp)

# The level that frames use, defined once per binary: in what ships, all that the CPU supports;
# in test builds, lowered by an in-process cap that ZUVODIZE_CPU sets from the moment the binary
# is loaded. The core leaves ActiveCpuLevel to one of the two.
set(ZU_SHIPPED_CPU_LEVEL_SOURCES compose/kernels/active_cpu_level.cpp)
set(ZU_CPU_LEVEL_ENVIRONMENT_SOURCES tests/support/cpu_level_cap.cpp
                                     tests/support/cpu_level_environment.cpp)

set(ZU_WINDOWS_PLATFORM_SOURCES
  platform/windows/block_allocator.cpp
  platform/windows/debug_report.cpp
  platform/windows/registry.cpp
  platform/windows/surface.cpp
)
