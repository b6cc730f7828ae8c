#pragma once
// The line that the driver writes through the debug channel for a frame that fails, from its
// documented form: surface references in full width, at least eight digits.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zu::model {

inline std::string ReportLine(uint32_t slot, uint32_t hostValue, uintptr_t first, uintptr_t second,
                              uint32_t status, uint32_t lastError) {
  char text[256];
  std::snprintf(text, sizeof text,
                "ZUVODIZE_ZU::ZRV_DDPreDisplay(%08X, %08X, %08" PRIXPTR ", %08" PRIXPTR
                ") - error = %08X (%X)\n",
                static_cast<unsigned>(slot), static_cast<unsigned>(hostValue), first, second,
                static_cast<unsigned>(status), static_cast<unsigned>(lastError));
  return text;
}

}  // namespace zu::model
