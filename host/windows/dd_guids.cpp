// The DirectDraw interface identifiers that the tool asks for (IID_IDirectDraw7,
// IID_IDirectDrawSurface), defined here so that no import library of GUIDs is linked.
// clang-format off
#include <initguid.h>
#include <ddraw.h>
// clang-format on
