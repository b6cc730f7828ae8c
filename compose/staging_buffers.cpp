/*
 * Keeps a slot's two staging blocks at the size asked for, reusing a block across calls while the
 * size is unchanged.
 */
#include "compose/staging_buffers.h"

#include <initializer_list>

#include "platform/block_allocator.h"

namespace zu {

void EnsureStagingBuffer(StagingBuffer& buffer, uint64_t wantedSize) {
  if (buffer.block != nullptr && buffer.size == wantedSize) return;
  if (buffer.block != nullptr) {
    platform::FreeBlock(buffer.block);
    // Cleared before the size check, so the early return below cannot leave a pointer to the freed
    // block.
    buffer.block = nullptr;
  }
  // Checked before the narrowing cast: 4294967296 would become 0.
  if (wantedSize > UINT32_MAX) return;
  buffer.size = static_cast<uint32_t>(wantedSize);
  buffer.block = platform::AllocateZeroedBlock(buffer.size);
}

void ReleaseStagingBuffers(StagingBuffers& buffers) {
  for (StagingBuffer* buffer : {&buffers.first, &buffers.second}) {
    if (buffer->block != nullptr) platform::FreeBlock(buffer->block);
    buffer->block = nullptr;
  }
}

void ReleaseSlotBuffers(uint32_t slot) { ReleaseStagingBuffers(SlotTable[slot].staging); }

}  // namespace zu
