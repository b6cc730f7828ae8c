#include "driver/failure_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/debug_report.h"

namespace zu {

namespace {
// A 32-bit build prints the line exactly as the host's tools expect; wider references are
// printed in full, with at least eight digits.
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr char kFormat[] = "ZUVODIZE_ZU::ZRV_DDPreDisplay(%08X, %08X, %08" PRIXPTR ", %08" PRIXPTR
                           ") - error = %08X (%X)\n";
#else
constexpr char kFormat[] =
    "ZUVODIZE_ZU::ZRV_DDPreDisplay(%08X, %08X, %08X, %08X) - error = %08X (%X)\n";
#endif

uintptr_t Shown(SurfaceHandle surface) { return reinterpret_cast<uintptr_t>(surface); }
}  // namespace

void WriteFailureReport(uint32_t slot, uint32_t hostValue, SurfaceHandle first,
                        SurfaceHandle second, Status status) {
  char text[256];
  std::memset(text, 0, sizeof text);
  const uint32_t lastError = platform::ReadLastError();
  std::snprintf(text, sizeof text, kFormat, static_cast<unsigned>(slot),
                static_cast<unsigned>(hostValue), Shown(first), Shown(second),
                static_cast<unsigned>(status), static_cast<unsigned>(lastError));
  platform::WriteDebugLine(text);
}

}  // namespace zu
