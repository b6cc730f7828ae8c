#pragma once
// check and show are hosts of the driver: they use the Windows host library (host/windows/) by
// its own names.
#include "host/windows/dd_surfaces.h"
#include "host/windows/driver_library.h"
#include "host/windows/import_patch.h"
#include "tool/windows/driver_text.h"

namespace zu::tool {
using namespace zu::host;
}  // namespace zu::tool
