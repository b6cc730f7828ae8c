// What the driver made of a slot's registry settings: initialises the slot, composes one frame
// of two 1 x 1 32-bit surfaces and prints the status and the composed pixel. Distinct settings
// give distinct lines, so two ways of writing the same settings can be compared.
// Usage: zu_slot_probe DLL SLOT
#include <cstdio>
#include <string>
#include <vector>

#include "host/windows/dd_surfaces.h"
#include "host/windows/driver_library.h"

int main(int argc, char** argv) {
  using namespace zu::host;
  uint32_t slot = 0;
  if (argc != 3 || std::sscanf(argv[2], "%u", &slot) != 1) {
    std::fprintf(stderr, "usage: zu_slot_probe DLL SLOT\n");
    return 2;
  }
  DriverLibrary driver(0x0BADF00D);
  std::string error;
  IDirectDraw7* dd = nullptr;
  if (!driver.Load(argv[1], &error) || !driver.HasFrameHooks()) {
    std::fprintf(stderr, "zu_slot_probe: %s\n", error.empty() ? "no frame hooks" : error.c_str());
    return 1;
  }
  if (OpenDirectDraw7(nullptr, DDSCL_NORMAL, &dd) != DD_OK) return 1;
  int exit = 1;
  {
    Surface first(dd, MemoryKind::kSystem, 1, 1, 32), second(dd, MemoryKind::kSystem, 1, 1, 32);
    // Red, green and blue all differ between the views and from each other.
    if (first.ok() && second.ok() && first.Write({0x40, 0x80, 0xC0, 0x00}) &&
        second.Write({0x90, 0x60, 0x20, 0x00})) {
      driver.PostInitialize(slot);
      const uint32_t status = driver.PreDisplay(slot, first.get(), second.get());
      driver.PreDeinitialize(slot);
      const std::vector<uint8_t> pixel = first.Read();
      if (pixel.size() >= 4) {
        std::printf("slot %u: status %u, pixel %02X%02X%02X\n", slot, status, pixel[2], pixel[1],
                    pixel[0]);
        exit = 0;
      }
    }
  }
  dd->Release();
  return exit;
}
