#pragma once
// The sixteen hooks the host calls. Every argument is 32 bits wide on the 32-bit DLL; the caller
// removes the arguments, so a host may pass more than a hook reads. driver/ZUVODIZE_ZU.def is
// the export list with its ordinals.
#include <cstdint>

#include "common/rectangle.h"
#include "platform/surface.h"

#if defined(_WIN32)
#define ZU_HOOK extern "C"
#define ZU_CDECL __cdecl
#else
#define ZU_HOOK extern "C" __attribute__((visibility("default")))
#define ZU_CDECL
#endif

// Slot lifecycle.
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPostInitialize(uint32_t unused, uint32_t slot, uint32_t hostValue,
                                               uint32_t fourth, uint32_t fifth);
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPostInitializeEx(uint32_t first, uint32_t slot, uint32_t hostValue,
                                                 uint32_t fourth, uint32_t fifth);
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPreDeinitialize(uint32_t unused, uint32_t slot, uint32_t hostValue,
                                                uint32_t fourth, uint32_t fifth);

// Frames.
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPreDisplay(uint32_t unused, uint32_t slot, uint32_t hostValue,
                                           SurfaceHandle first, SurfaceHandle second);
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPreDisplayRect(uint32_t unused, uint32_t slot, uint32_t hostValue,
                                               SurfaceHandle first, const zu::Rectangle* firstRect,
                                               SurfaceHandle second,
                                               const zu::Rectangle* secondRect);

// Queueing: only the eighth argument is read.
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPreQueue(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                         uint32_t, uint32_t* hostCounter);

// Answered without work; no argument is read.
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPreStart();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPostStart();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPostQueue();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPostDisplay();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPrePause();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDPostPause();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDConfigure();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDInterlaceStart();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDInterlaceStop();
ZU_HOOK uint32_t ZU_CDECL ZRV_DDInterlaceReversed();
