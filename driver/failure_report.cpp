#include "driver/failure_report.h"

#include <cstdio>
#include <cstring>

#include "platform/debug_report.h"

namespace zu {

namespace {
// The report prints 32-bit values; wider references show their low 32 bits.
uint32_t Shown(SurfaceHandle surface) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(surface));
}
}  // namespace

void WriteFailureReport(uint32_t slot, uint32_t hostValue, SurfaceHandle first,
                        SurfaceHandle second, Status status) {
  char text[256];
  std::memset(text, 0, sizeof text);
  const uint32_t lastError = platform::ReadLastError();
  std::snprintf(text, sizeof text,
                "ZUVODIZE_ZU::ZRV_DDPreDisplay(%08X, %08X, %08X, %08X) - error = %08X (%X)\n",
                static_cast<unsigned>(slot), static_cast<unsigned>(hostValue),
                static_cast<unsigned>(Shown(first)), static_cast<unsigned>(Shown(second)),
                static_cast<unsigned>(status), static_cast<unsigned>(lastError));
  platform::WriteDebugLine(text);
}

}  // namespace zu
