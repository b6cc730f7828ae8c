#pragma once

namespace zu {

// Where a frame's views lie. Video memory may be mapped write-combined, where every ordinary
// load is uncached: such frames read their rows through streaming loads (compose/row_loop.h).
enum class ViewMemory { kSystem, kVideo };

}  // namespace zu
