#include "compose/staging_buffers.h"

#include <initializer_list>

#include "platform/block_allocator.h"

namespace zu {

void EnsureStagingBuffer(StagingBuffer& buffer, uint64_t wantedSize) {
  if (buffer.block != nullptr && buffer.size == wantedSize) return;
  if (buffer.block != nullptr) {
    platform::FreeBlock(buffer.block);
    buffer.block = nullptr;
  }
  if (wantedSize > UINT32_MAX) return;
  buffer.size = static_cast<uint32_t>(wantedSize);
  buffer.block = platform::AllocateZeroedBlock(buffer.size);
}

Status ReleaseSlotBuffers(uint32_t slot) {
  SlotState& state = SlotTable[slot];
  for (StagingBuffer* buffer : {&state.firstStaging, &state.secondStaging}) {
    if (buffer->block != nullptr) platform::FreeBlock(buffer->block);
    buffer->block = nullptr;
  }
  return RESULT_OK;
}

}  // namespace zu
