#pragma once
#include <cstdint>

#include "common/slot_table.h"

namespace zu {

// Keeps the buffer when it already has the wanted size, else replaces it. A size that cannot be
// held in 32 bits is never requested: the buffer is then left absent, as after a failed request.
void EnsureStagingBuffer(StagingBuffer& buffer, uint64_t wantedSize);

// Frees whichever of the two buffers are held, first then second, and marks both absent. The
// recorded sizes stay; they mean nothing while a buffer is absent.
void ReleaseStagingBuffers(StagingBuffers& buffers);

// ReleaseStagingBuffers on the slot's buffers.
void ReleaseSlotBuffers(uint32_t slot);

}  // namespace zu
