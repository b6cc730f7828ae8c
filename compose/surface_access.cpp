#include "compose/surface_access.h"

#include "common/pixel_format_code.h"
#include "compose/channel_mask.h"
#include "compose/luminance.h"
#include "compose/view_bounds.h"

namespace zu {

namespace {

struct LockedPair {
  uint8_t* firstBase = nullptr;
  uint8_t* secondBase = nullptr;
  int32_t firstPitch = 0;
  int32_t secondPitch = 0;
  PixelFormatCode code = 0;
};

// Everything before the first lock. A query that fails leaves the frame without the values it
// needs, so the frame is not composed.
Status DescribePair(Composer composer, SurfaceHandle first, const Rectangle& firstRect,
                    SurfaceHandle second, const Rectangle& secondRect, LockedPair& pair) {
  platform::SurfaceDescription firstDesc{}, secondDesc{};
  platform::SurfacePixelFormat firstFormat{};
  if (!platform::DescribeSurface(first, &firstDesc)) return RESULT_LOCK_FAILED;
  if (!platform::DescribeSurface(second, &secondDesc)) return RESULT_LOCK_FAILED;
  if (!platform::GetSurfacePixelFormat(first, &firstFormat)) return RESULT_LOCK_FAILED;
  pair.firstPitch = firstDesc.pitch;
  pair.secondPitch = secondDesc.pitch;
  pair.code = PixelFormatCodeOf(firstFormat.rgbBitCount, firstFormat.greenMask);

  if (second != first) {
    platform::SurfacePixelFormat secondFormat{};
    if (!platform::GetSurfacePixelFormat(second, &secondFormat)) return RESULT_LOCK_FAILED;
    if (BytesPerPixel(secondFormat.rgbBitCount) != BytesPerPixel(pair.code)) {
      return RESULT_UNSUPPORTED_FORMAT;
    }
  }

  const CompositionArea area = AreaOf(firstRect, secondRect);
  if (!ViewFitsSurface(firstRect, area, firstDesc, pair.code, composer) ||
      !ViewFitsSurface(secondRect, area, secondDesc, pair.code, composer)) {
    return RESULT_INVALID_ARGUMENT;
  }
  return RESULT_OK;
}

Status LockPair(SurfaceHandle first, SurfaceHandle second, LockedPair& pair) {
  if (!platform::LockSurface(first, &pair.firstBase)) return RESULT_LOCK_FAILED;
  if (second == first) {
    pair.secondBase = pair.firstBase;
    return RESULT_OK;
  }
  if (!platform::LockSurface(second, &pair.secondBase)) {
    platform::UnlockSurface(first, pair.firstBase);
    return RESULT_LOCK_FAILED;
  }
  return RESULT_OK;
}

void UnlockPair(SurfaceHandle first, SurfaceHandle second, const LockedPair& pair) {
  if (second != first) platform::UnlockSurface(second, pair.secondBase);
  platform::UnlockSurface(first, pair.firstBase);
}

template <typename Compose>
Status OnSurfaces(Composer composer, SurfaceHandle first, const Rectangle& firstRect,
                  SurfaceHandle second, const Rectangle& secondRect, Compose compose) {
  LockedPair pair;
  Status status = DescribePair(composer, first, firstRect, second, secondRect, pair);
  if (status != RESULT_OK) return status;
  status = LockPair(first, second, pair);
  if (status != RESULT_OK) return status;
  status = compose(pair);
  UnlockPair(first, second, pair);
  return status;
}

}  // namespace

Status ComposeChannelMaskOnSurfaces(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                                    SurfaceHandle second, const Rectangle& secondRect,
                                    uint32_t redLeft) {
  return OnSurfaces(
      Composer::kChannelMask, first, firstRect, second, secondRect, [&](const LockedPair& p) {
        return ComposeChannelMask(slot, p.firstBase, firstRect, p.secondBase, secondRect,
                                  p.firstPitch, p.secondPitch, p.code, redLeft);
      });
}

Status ComposeLuminanceOnSurfaces(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                                  SurfaceHandle second, const Rectangle& secondRect,
                                  uint32_t redLeft, uint32_t otherGreen, uint32_t cyan) {
  return OnSurfaces(
      Composer::kLuminance, first, firstRect, second, secondRect, [&](const LockedPair& p) {
        return ComposeLuminance(slot, p.firstBase, firstRect, p.secondBase, secondRect,
                                p.firstPitch, p.secondPitch, p.code, redLeft, otherGreen, cyan);
      });
}

}  // namespace zu
