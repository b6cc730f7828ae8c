#include "platform/block_allocator.h"

#include <cstdlib>

#include "platform/portable/block_limit.h"

namespace zu::platform {

uint8_t* AllocateZeroedBlock(uint32_t size) {
  if (size > kLargestBlock) return nullptr;
  // calloc of 0 bytes may answer null, which would read as no memory.
  return static_cast<uint8_t*>(std::calloc(1, size == 0 ? 1 : size));
}

void FreeBlock(uint8_t* block) { std::free(block); }

}  // namespace zu::platform
