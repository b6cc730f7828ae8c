#pragma once
#include <cstdint>

#include "common/slot_settings.h"

namespace zu {

struct StagingBuffer {
  uint8_t* block;  // null while absent
  uint32_t size;   // counts only while block is held
};

// The channel-mask composer's row buffers, kept from frame to frame.
struct StagingBuffers {
  StagingBuffer first;
  StagingBuffer second;
};

// A slot's settings, as initialisation read them, and its buffers.
struct SlotState : SlotSettings {
  StagingBuffers staging;
};

// Process-wide, zero at load. Hooks of one slot never overlap; different slots share nothing.
extern SlotState SlotTable[kSlotCount];

}  // namespace zu
