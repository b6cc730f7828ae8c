// What the driver made of a slot's registry settings: initialises the slot, composes one frame
// of two 1 x 1 32-bit surfaces and prints the status and the composed pixel. Distinct settings
// give distinct lines, so two ways of writing the same settings can be compared.
// Usage: zu_slot_probe DLL SLOT
#include <cstdio>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/dd_surface.h"
#include "tests/wine/driver_dll.h"

int main(int argc, char** argv) {
  using namespace wine_tests;
  uint32_t slot = 0;
  if (argc != 3 || std::sscanf(argv[2], "%u", &slot) != 1) {
    std::fprintf(stderr, "usage: zu_slot_probe DLL SLOT\n");
    return 2;
  }
  DriverDll driver(kHostValue);
  IDirectDraw7* dd = OpenDirectDraw();
  if (!LoadDriver(driver, argv[1]) || dd == nullptr) return 1;
  DdSurface first(dd, 1, 1, 32), second(dd, 1, 1, 32);
  // Red, green and blue all differ between the views and from each other.
  if (!first.ok() || !second.ok() || !first.FillPixel(0x00C08040) || !second.FillPixel(0x00206090))
    return 1;
  driver.PostInitialize(slot);
  const uint32_t status = driver.PreDisplay(slot, first.get(), second.get());
  driver.PreDeinitialize(slot);
  const std::vector<uint8_t> pixel = first.Read();
  if (pixel.size() < 4) return 1;
  std::printf("slot %u: status %u, pixel %02X%02X%02X\n", slot, status, pixel[2], pixel[1],
              pixel[0]);
  dd->Release();
  return FailedChecks() == 0 ? 0 : 1;
}
