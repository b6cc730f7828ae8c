#pragma once
// Zero-filled blocks: GlobalAlloc(GMEM_ZEROINIT) / GlobalFree on Windows.
#include <cstdint>

namespace zu::platform {

// A request of 0 bytes yields a valid block; null means no memory.
uint8_t* AllocateZeroedBlock(uint32_t size);
void FreeBlock(uint8_t* block);

}  // namespace zu::platform
