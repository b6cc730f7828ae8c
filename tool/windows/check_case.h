#pragma once
// One cell of `check`'s table: a stereo pair in two off-screen surfaces of one memory kind and
// format, composed through ZRV_DDPreDisplay on the whole surfaces and then through
// ZRV_DDPreDisplayRect on rectangles at other places, each result compared pixel by pixel with
// the model (tool/windows/anaglyph_model.h), the pixels outside the area and the second surface
// included.
#include <ddraw.h>

#include <cstdint>
#include <string>

#include "tool/windows/anaglyph_model.h"
#include "tool/windows/dd_driver.h"
#include "tool/windows/dd_surfaces.h"

namespace zu::tool {

// The surfaces of one memory kind and format, made once and used for every composition.
class CheckSurfaces {
 public:
  CheckSurfaces(IDirectDraw7* dd, MemoryKind kind, uint32_t code);
  ~CheckSurfaces();
  CheckSurfaces(const CheckSurfaces&) = delete;
  CheckSurfaces& operator=(const CheckSurfaces&) = delete;

  // DD_OK when both surfaces exist; else what CreateSurface answered.
  HRESULT created() const { return created_; }
  uint32_t code() const { return code_; }
  IDirectDrawSurface7* surface(int i) const { return surfaces_[i]; }
  IDirectDrawSurface* first(int i) const { return firstInterfaces_[i]; }

 private:
  uint32_t code_;
  HRESULT created_ = DD_OK;
  IDirectDrawSurface7* surfaces_[2] = {};
  IDirectDrawSurface* firstInterfaces_[2] = {};
};

struct CaseResult {
  uint32_t status = 0;       // the first hook answer that differs from the expected one
  std::string failedHook;    // its name; empty when every hook answered as expected
  uint64_t wrongPixels = 0;  // over both frames
  std::string firstWrong;    // where the first wrong pixel is, and its value
  std::string problem;       // a surface that could not be filled or read back
  bool ok() const { return failedHook.empty() && wrongPixels == 0 && problem.empty(); }
};

// Runs both frames on an initialised slot, then de-initialises it.
CaseResult RunCheckCase(const DriverLibrary& driver, uint32_t slot, const CheckSurfaces& surfaces,
                        const SlotSettings& composition, uint32_t seed);

}  // namespace zu::tool
