/*
 * Answers hooks with a fixed status and keeps no state, so their order does not matter here. The
 * interlace hooks report RESULT_NOT_SUPPORTED, the others success.
 */
#include "common/status.h"
#include "driver/hooks.h"

using namespace zu;

uint32_t ZRV_DDPreQueue(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                        uint32_t* hostCounter) {
  // Zero is the only value ever written; a null pointer is accepted and still gives RESULT_OK.
  if (hostCounter != nullptr) *hostCounter = 0;
  return RESULT_OK;
}

uint32_t ZRV_DDPreStart() { return RESULT_OK; }
uint32_t ZRV_DDPostStart() { return RESULT_OK; }
uint32_t ZRV_DDPostQueue() { return RESULT_OK; }
uint32_t ZRV_DDPostDisplay() { return RESULT_OK; }
uint32_t ZRV_DDPrePause() { return RESULT_OK; }
uint32_t ZRV_DDPostPause() { return RESULT_OK; }
uint32_t ZRV_DDConfigure() { return RESULT_OK; }

uint32_t ZRV_DDInterlaceStart() { return RESULT_NOT_SUPPORTED; }
uint32_t ZRV_DDInterlaceStop() { return RESULT_NOT_SUPPORTED; }
uint32_t ZRV_DDInterlaceReversed() { return RESULT_NOT_SUPPORTED; }
