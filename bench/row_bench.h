#pragma once

namespace zu::bench {

// row-in-L1/<kernel>/1920: the row kernels on rows that stay in the L1 cache.
void RegisterRowBenchmarks();

}  // namespace zu::bench
