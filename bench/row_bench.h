#pragma once

namespace zu::bench {

// row-in-L1/<kernel>/1920: the row kernels on rows that stay in the L1 cache;
// frame-by-rows/<kernel>/1920x1080 and frame-as-one-row/...: on a frame whose pitch is the row
// length, one call per row or one call for the whole frame.
void RegisterRowBenchmarks();

}  // namespace zu::bench
