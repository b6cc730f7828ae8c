#pragma once
#include <cstdint>

#include "common/status.h"
#include "platform/surface.h"

namespace zu {

// One line of debugger output for a failed frame hook. Both frame hooks name ZRV_DDPreDisplay.
void WriteFailureReport(uint32_t slot, uint32_t hostValue, SurfaceHandle first,
                        SurfaceHandle second, Status status);

}  // namespace zu
