/*
 * Turns the host's two frame calls into one composition with the settings stored for the slot.
 * Both hooks check their arguments, settle one rectangle per surface and hand over to
 * ComposeFrame; they differ only in where the rectangles come from. Each exit goes through Finish,
 * so a failure is reported once and its status still reaches the host.
 */
#include "common/slot_table.h"
#include "common/status.h"
#include "compose/compose_frame.h"
#include "driver/failure_report.h"
#include "driver/hooks.h"

using namespace zu;

namespace {

// The report reads the platform's last error, so a call placed between a failure and this one
// could change the value printed.
Status Finish(uint32_t slot, uint32_t hostValue, SurfaceHandle first, SurfaceHandle second,
              Status status) {
  if (status != RESULT_OK) WriteFailureReport(slot, hostValue, first, second, status);
  return status;
}

// Indexes SlotTable unchecked: callers must have tested slot against kSlotCount. The settings are
// read anew for each frame.
Status ComposeWithSlotSettings(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                               SurfaceHandle second, const Rectangle& secondRect) {
  const SlotState& state = SlotTable[slot];
  return ComposeFrame(slot, first, firstRect, second, secondRect, state.redLeft, state.otherGreen,
                      state.anaglyphType);
}

// A 640 by 480 surface gives {0, 0, 640, 480}; on failure rect is left as it was.
bool WholeSurface(SurfaceHandle surface, Rectangle& rect) {
  platform::SurfaceDescription d{};
  if (!platform::DescribeSurface(surface, &d)) return false;
  rect = {0, 0, static_cast<int32_t>(d.width), static_cast<int32_t>(d.height)};
  return true;
}

}  // namespace

uint32_t ZRV_DDPreDisplay(uint32_t, uint32_t slot, uint32_t hostValue, SurfaceHandle first,
                          SurfaceHandle second) {
  if (slot >= kSlotCount || hostValue == 0 || first == nullptr || second == nullptr) {
    return Finish(slot, hostValue, first, second, RESULT_INVALID_ARGUMENT);
  }
  Rectangle firstRect{}, secondRect{};
  if (!WholeSurface(first, firstRect) || !WholeSurface(second, secondRect)) {
    return Finish(slot, hostValue, first, second, RESULT_LOCK_FAILED);
  }
  return Finish(slot, hostValue, first, second,
                ComposeWithSlotSettings(slot, first, firstRect, second, secondRect));
}

uint32_t ZRV_DDPreDisplayRect(uint32_t, uint32_t slot, uint32_t hostValue, SurfaceHandle first,
                              const Rectangle* firstRect, SurfaceHandle second,
                              const Rectangle* secondRect) {
  // The rectangle pointers are tested here because they are dereferenced below; their coordinates
  // are passed on unchecked.
  if (slot >= kSlotCount || hostValue == 0 || first == nullptr || second == nullptr ||
      firstRect == nullptr || secondRect == nullptr) {
    return Finish(slot, hostValue, first, second, RESULT_INVALID_ARGUMENT);
  }
  return Finish(slot, hostValue, first, second,
                ComposeWithSlotSettings(slot, first, *firstRect, second, *secondRect));
}
