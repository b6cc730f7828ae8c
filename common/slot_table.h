#pragma once
#include <cstdint>

namespace zu {

constexpr uint32_t kSlotCount = 4;

struct StagingBuffer {
  uint8_t* block;  // null while absent
  uint32_t size;   // counts only while block is held
};

// The channel-mask composer's row buffers, kept from frame to frame.
struct StagingBuffers {
  StagingBuffer first;
  StagingBuffer second;
};

struct SlotState {
  uint32_t redLeft;
  uint32_t otherGreen;
  uint32_t anaglyphType;
  StagingBuffers staging;
};

// Process-wide, zero at load. Hooks of one slot never overlap; different slots share nothing.
extern SlotState SlotTable[kSlotCount];

}  // namespace zu
