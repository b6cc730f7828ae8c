#pragma once
// For the test build's `show --count-blocks`: counts the driver's own GlobalAlloc and GlobalFree
// calls by pointing those two entries of the DLL's import address table at counting wrappers,
// so that the staging buffers can be seen to be balanced after de-initialisation. Only the
// driver's calls are counted; the tool's and the system's are not.
#include <windows.h>

#include <cstdint>

namespace zu::tool {

struct BlockCounts {
  uint32_t allocated = 0;  // GlobalAlloc calls that returned a block
  uint32_t failed = 0;     // GlobalAlloc calls that returned null
  uint32_t freed = 0;      // GlobalFree calls on a block the driver had allocated
  uint32_t stray = 0;      // GlobalFree calls on anything else
  uint32_t held = 0;       // blocks allocated and not yet freed
};

// False when the DLL does not import both functions from KERNEL32 by name.
bool CountDriverBlocks(HMODULE driver);
BlockCounts DriverBlockCounts();

}  // namespace zu::tool
