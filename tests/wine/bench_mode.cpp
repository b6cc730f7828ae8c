// Usage: zu_wine_tests --bench [--batches=N] [--frames=N] [--filter=TEXT] [path of the DLL]
//
// Times the DLL's whole-surface frames (ZRV_DDPreDisplay on DirectDraw system-memory surfaces)
// for every composition, format and size of the native benchmark (bench/), beside memcpy of
// the same frame's bytes in this process. Each figure is the median over batches of the time
// per frame within a batch, measured with QueryPerformanceCounter. One line per case, named as
// in the native benchmark, so that scripts/bench-wine can pair the two; beside it, the time that
// locking and unlocking both surfaces takes alone.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wine/dd_surface.h"
#include "tests/wine/driver_dll.h"
#include "tests/wine/modes.h"
#include "tests/wine/slot_registry.h"

namespace wine_tests {

namespace {

struct Composition {
  const char* name;  // as in the native benchmark's case names
  SlotSettings settings;
};

const Composition kCompositions[] = {
    {"mask", SlotSettings().WithRedLeft(1)},
    {"grey-rc", SlotSettings().WithAnaglyphType(1).WithRedLeft(1)},
    {"grey-rb", SlotSettings().WithAnaglyphType(2).WithRedLeft(1)},
    {"grey-rg", SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1)},
};

struct Options {
  const char* dll = "ZUVODIZE_ZU.dll";
  int batches = 9;
  int frames = 8;
  const char* filter = "";
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--batches=", 10) == 0) {
      o.batches = std::max(1, std::atoi(argv[i] + 10));
    } else if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      o.frames = std::max(1, std::atoi(argv[i] + 9));
    } else if (std::strncmp(argv[i], "--filter=", 9) == 0) {
      o.filter = argv[i] + 9;
    } else {
      o.dll = argv[i];
    }
  }
  return o;
}

// Median over batches of the seconds per call within a batch.
template <typename Work>
double MedianSeconds(const Options& o, Work work) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (int f = 0; f < o.frames; ++f) work();  // one batch untimed: first touch, allocation
  std::vector<double> perCall;
  for (int b = 0; b < o.batches; ++b) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int f = 0; f < o.frames; ++f) work();
    QueryPerformanceCounter(&end);
    perCall.push_back(static_cast<double>(end.QuadPart - start.QuadPart) /
                      static_cast<double>(frequency.QuadPart) / o.frames);
  }
  std::sort(perCall.begin(), perCall.end());
  return perCall[perCall.size() / 2];
}

// What the frame hook spends on DirectDraw alone: both surfaces locked and unlocked, in the
// driver's order.
double LockSeconds(const Options& o, IDirectDrawSurface* first, IDirectDrawSurface* second) {
  return MedianSeconds(o, [&] {
    DDSURFACEDESC a{}, b{};
    a.dwSize = b.dwSize = sizeof(DDSURFACEDESC);
    if (first->Lock(nullptr, &a, DDLOCK_WAIT, nullptr) != DD_OK) return;
    if (second->Lock(nullptr, &b, DDLOCK_WAIT, nullptr) == DD_OK) second->Unlock(b.lpSurface);
    first->Unlock(a.lpSurface);
  });
}

double MemcpySeconds(const Options& o, size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  return MedianSeconds(o, [&] {
    std::memcpy(to.data(), from.data(), bytes);
    // Keeps the copy from being dropped as unused.
    __asm__ volatile("" : : "r"(to.data()) : "memory");
  });
}

}  // namespace

int RunBench(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  setvbuf(stdout, nullptr, _IONBF, 0);
  DriverDll driver(kHostValue);
  if (!LoadDriver(driver, o.dll)) return 1;
  IDirectDraw7* dd = OpenDirectDraw();
  if (dd == nullptr) return 1;
  const char* level = std::getenv("ZUVODIZE_CPU");
  std::printf("wine bench: %s, ZUVODIZE_CPU=%s, median of %d batches of %d frames\n", o.dll,
              level != nullptr ? level : "(unset)", o.batches, o.frames);
  std::printf("%-28s %10s %10s %9s %9s\n", "case", "ms/frame", "memcpy ms", "x memcpy", "lock ms");

  int failures = 0;
  const uint32_t sizes[][2] = {{1920, 1080}, {3840, 2160}};
  for (const auto& size : sizes) {
    const std::string dims = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    double copy[5] = {};  // by bytes per pixel
    for (const Composition& c : kCompositions) {
      for (uint32_t code : {15u, 16u, 24u, 32u}) {
        const std::string name =
            std::string("zu/") + c.name + "/" + std::to_string(code) + "/" + dims;
        if (name.find(o.filter) == std::string::npos) continue;
        DdSurface first(dd, size[0], size[1], code), second(dd, size[0], size[1], code);
        if (!first.ok() || !second.ok() || !first.FillRandom(1) || !second.FillRandom(2) ||
            !WriteSlotSettings(0, c.settings) || driver.PostInitialize(0) != 0) {
          std::printf("%-28s could not set up the surfaces or the slot\n", name.c_str());
          ++failures;
          continue;
        }
        uint32_t status = 0;
        const double frame =
            MedianSeconds(o, [&] { status |= driver.PreDisplay(0, first.get(), second.get()); });
        const double lock = LockSeconds(o, first.get(), second.get());
        driver.PreDeinitialize(0);
        if (status != 0) {
          std::printf("%-28s frame failed with status %#x\n", name.c_str(), status);
          ++failures;
          continue;
        }
        const uint32_t bytes = (code + 7) / 8;
        if (copy[bytes] == 0) copy[bytes] = MemcpySeconds(o, size_t{size[0]} * size[1] * bytes);
        std::printf("%-28s %10.3f %10.3f %9.2f %9.3f\n", name.c_str(), frame * 1e3,
                    copy[bytes] * 1e3, frame / copy[bytes], lock * 1e3);
      }
    }
  }
  DeleteSlotKey(0);
  dd->Release();
  return failures == 0 ? 0 : 1;
}

}  // namespace wine_tests
