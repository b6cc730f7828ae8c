// Staging buffers are fixed, zero-filled global memory blocks; the handle is the address.
#include "platform/block_allocator.h"

#include <windows.h>

namespace zu::platform {

uint8_t* AllocateZeroedBlock(uint32_t size) {
  return static_cast<uint8_t*>(GlobalAlloc(GMEM_ZEROINIT, size));
}

void FreeBlock(uint8_t* block) { GlobalFree(block); }

}  // namespace zu::platform
