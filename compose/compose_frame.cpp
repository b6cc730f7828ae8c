/*
 * Refuses a slot outside the table before indexing it, then passes both views to the composition
 * that anaglyphType selects and returns that call's status. Only the channel mask uses the slot,
 * for its staging buffers.
 */
#include "compose/compose_frame.h"

#include "common/slot_table.h"
#include "compose/surface_access.h"

namespace zu {

Status ComposeFrame(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                    SurfaceHandle second, const Rectangle& secondRect, uint32_t redLeft,
                    uint32_t otherGreen, uint32_t anaglyphType) {
  // The hooks never pass such a slot; the host contract still asks ComposeFrame to refuse it.
  if (slot >= kSlotCount) return RESULT_INVALID_REQUEST;
  switch (anaglyphType) {
    case 0:
      return ComposeChannelMaskOnSurfaces(SlotTable[slot].staging, first, firstRect, second,
                                          secondRect, {redLeft});
    // Types 1 and 2 differ only in the last setting; both pass otherGreen on, which type 0
    // ignores.
    case 1:
      return ComposeLuminanceOnSurfaces(first, firstRect, second, secondRect,
                                        {redLeft, otherGreen, 1});
    case 2:
      return ComposeLuminanceOnSurfaces(first, firstRect, second, secondRect,
                                        {redLeft, otherGreen, 0});
    default:
      return RESULT_INVALID_REQUEST;
  }
}

}  // namespace zu
