#pragma once
// The export list by ordinal, as driver/ZUVODIZE_ZU.def gives it, for the programs that load the
// DLL from outside (zuvodize check and show, the Wine test host). The Wine tests compare it with
// the DLL's own export table, so it cannot drift from the .def file unnoticed.
#include <cstdint>

namespace zu {

inline constexpr uint32_t kExportCount = 16;
// The hook with ordinal i + 1 is kExportNames[i].
inline constexpr const char* kExportNames[kExportCount] = {
    "ZRV_DDPostInitialize",   "ZRV_DDPreDeinitialize",   "ZRV_DDPreStart",
    "ZRV_DDPostStart",        "ZRV_DDPreQueue",          "ZRV_DDPostQueue",
    "ZRV_DDPreDisplay",       "ZRV_DDPostDisplay",       "ZRV_DDPrePause",
    "ZRV_DDPostPause",        "ZRV_DDConfigure",         "ZRV_DDInterlaceStart",
    "ZRV_DDInterlaceStop",    "ZRV_DDInterlaceReversed", "ZRV_DDPreDisplayRect",
    "ZRV_DDPostInitializeEx",
};

}  // namespace zu
