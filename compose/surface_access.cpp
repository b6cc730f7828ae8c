#include "compose/surface_access.h"

#include "common/pixel_format_code.h"
#include "compose/view_bounds.h"

namespace zu {

namespace {

// The two views as they are filled in: pitches, rectangles, the area and the code by
// DescribePair, bases by LockPair.
struct LockedPair {
  SurfaceView first{};
  SurfaceView second{};
  CompositionArea area{};
  PixelFormatCode code = 0;
  ViewMemory memory = ViewMemory::kSystem;
};

// Everything before the first lock. A query that fails leaves the frame without the values it
// needs, so the frame is not composed.
Status DescribePair(Composer composer, SurfaceHandle first, const Rectangle& firstRect,
                    SurfaceHandle second, const Rectangle& secondRect, LockedPair& pair) {
  platform::SurfaceDescription firstDesc{}, secondDesc{};
  platform::SurfacePixelFormat firstFormat{};
  // The host contract asks for both descriptions here, also of a surface passed as both views and
  // of surfaces that ZRV_DDPreDisplay has just described.
  if (!platform::DescribeSurface(first, &firstDesc)) return RESULT_LOCK_FAILED;
  if (!platform::DescribeSurface(second, &secondDesc)) return RESULT_LOCK_FAILED;
  if (!platform::GetSurfacePixelFormat(first, &firstFormat)) return RESULT_LOCK_FAILED;
  pair.first.pitch = firstDesc.pitch;
  pair.first.rect = firstRect;
  pair.second.pitch = secondDesc.pitch;
  pair.second.rect = secondRect;
  pair.code = PixelFormatCodeOf(firstFormat.rgbBitCount, firstFormat.greenMask);
  pair.memory = ViewMemoryOf(firstDesc, secondDesc);

  if (second != first) {
    platform::SurfacePixelFormat secondFormat{};
    if (!platform::GetSurfacePixelFormat(second, &secondFormat)) return RESULT_LOCK_FAILED;
    if (BytesPerPixel(secondFormat.rgbBitCount) != BytesPerPixel(pair.code)) {
      return RESULT_UNSUPPORTED_FORMAT;
    }
  }

  pair.area = AreaOf(firstRect, secondRect);
  if (!ViewFitsSurface(firstRect, pair.area, firstDesc, pair.code, composer) ||
      !ViewFitsSurface(secondRect, pair.area, secondDesc, pair.code, composer)) {
    return RESULT_INVALID_ARGUMENT;
  }
  return RESULT_OK;
}

Status LockPair(SurfaceHandle first, SurfaceHandle second, LockedPair& pair) {
  if (!platform::LockSurface(first, &pair.first.base)) return RESULT_LOCK_FAILED;
  if (second == first) {
    pair.second.base = pair.first.base;
    return RESULT_OK;
  }
  if (!platform::LockSurface(second, &pair.second.base)) {
    platform::UnlockSurface(first, pair.first.base);
    return RESULT_LOCK_FAILED;
  }
  return RESULT_OK;
}

void UnlockPair(SurfaceHandle first, SurfaceHandle second, const LockedPair& pair) {
  if (second != first) platform::UnlockSurface(second, pair.second.base);
  platform::UnlockSurface(first, pair.first.base);
}

// Describes, checks and locks both surfaces, hands compose the locked pair, unlocks.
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

ViewMemory ViewMemoryOf(const platform::SurfaceDescription& first,
                        const platform::SurfaceDescription& second) {
  return first.videoMemory || second.videoMemory ? ViewMemory::kVideo : ViewMemory::kSystem;
}

Status ComposeChannelMaskOnSurfaces(StagingBuffers& buffers, SurfaceHandle first,
                                    const Rectangle& firstRect, SurfaceHandle second,
                                    const Rectangle& secondRect, ChannelMaskSettings settings) {
  return OnSurfaces(
      Composer::kChannelMask, first, firstRect, second, secondRect, [&](const LockedPair& p) {
        return ComposeChannelMask(buffers, p.first, p.second, p.area, p.code, settings, p.memory);
      });
}

Status ComposeLuminanceOnSurfaces(SurfaceHandle first, const Rectangle& firstRect,
                                  SurfaceHandle second, const Rectangle& secondRect,
                                  LuminanceSettings settings) {
  return OnSurfaces(
      Composer::kLuminance, first, firstRect, second, secondRect, [&](const LockedPair& p) {
        return ComposeLuminance(p.first, p.second, p.area, p.code, settings, p.memory);
      });
}

}  // namespace zu
