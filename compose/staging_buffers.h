#pragma once
#include <cstdint>

#include "common/slot_table.h"
#include "common/status.h"

namespace zu {

// Keeps the buffer when it already has the wanted size, else replaces it. A size that cannot be
// held in 32 bits is never requested: the buffer is then left absent, as after a failed request.
void EnsureStagingBuffer(StagingBuffer& buffer, uint64_t wantedSize);

// Frees whichever of the slot's buffers are held, first then second, and marks both absent.
// The recorded sizes stay; they mean nothing while a buffer is absent.
Status ReleaseSlotBuffers(uint32_t slot);

}  // namespace zu
