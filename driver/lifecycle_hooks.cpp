/*
 * Checks the host's arguments, then loads the slot's settings from the registry when it is
 * initialised and frees its staging buffers when it is de-initialised; both act on the slot's
 * entry in SlotTable, which outlives the call.
 */
#include "common/slot_table.h"
#include "common/status.h"
#include "compose/staging_buffers.h"
#include "driver/hooks.h"
#include "settings/slot_settings.h"

using namespace zu;

namespace {
bool SlotArgumentsValid(uint32_t slot, uint32_t hostValue, uint32_t fourth, uint32_t fifth) {
  return slot < kSlotCount && hostValue != 0 && fourth != 0 && fifth != 0;
}
}  // namespace

uint32_t ZRV_DDPostInitialize(uint32_t, uint32_t slot, uint32_t hostValue, uint32_t fourth,
                              uint32_t fifth) {
  if (!SlotArgumentsValid(slot, hostValue, fourth, fifth)) return RESULT_INVALID_ARGUMENT;
  // Binds only the settings part of the entry, so initialising a slot again leaves the staging
  // buffers it holds in place.
  SlotSettings& settings = SlotTable[slot];
  // A missing key or value leaves that setting at 0; initialisation still succeeds.
  settings = ReadSlotValues(platform::RegistryLocalMachine(), slot).settings;
  return RESULT_OK;
}

uint32_t ZRV_DDPostInitializeEx(uint32_t first, uint32_t slot, uint32_t hostValue, uint32_t fourth,
                                uint32_t fifth) {
  return ZRV_DDPostInitialize(first, slot, hostValue, fourth, fifth);
}

uint32_t ZRV_DDPreDeinitialize(uint32_t, uint32_t slot, uint32_t hostValue, uint32_t fourth,
                               uint32_t fifth) {
  if (!SlotArgumentsValid(slot, hostValue, fourth, fifth)) return RESULT_INVALID_ARGUMENT;
  // The settings stay in the table; only the buffers go.
  ReleaseSlotBuffers(slot);
  return RESULT_OK;
}
