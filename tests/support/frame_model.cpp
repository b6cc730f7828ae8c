/*
 * Runs the frame model on copies of the surfaces' memory, so the surfaces themselves stay
 * untouched and can be compared with the result.
 */
#include "tests/support/frame_model.h"

#include "platform/portable/memory_surface.h"

namespace zu::testing {

ModelView ModelViewOf(platform::MemorySurface& surface, std::vector<uint8_t>& copy,
                      const Rectangle& rect) {
  // The data pointer keeps the top-left pixel's offset but points into the copy, while the address
  // beside it remains the live surface's own.
  return {copy.data() + (surface.topLeft() - surface.memory()),
          reinterpret_cast<uintptr_t>(surface.topLeft()), surface.pitch(), rect};
}

std::vector<uint8_t> ModelFirstSurface(platform::MemorySurface& first, const Rectangle& firstRect,
                                       platform::MemorySurface& second, const Rectangle& secondRect,
                                       uint32_t code, const SlotSettings& settings) {
  std::vector<uint8_t> firstCopy(first.memory(), first.memory() + first.memorySize());
  std::vector<uint8_t> secondCopy(second.memory(), second.memory() + second.memorySize());
  // When both are one surface, both views share one copy, so what the model writes through the
  // first is visible through the second.
  ModelCompose(ModelViewOf(first, firstCopy, firstRect),
               ModelViewOf(second, &first == &second ? firstCopy : secondCopy, secondRect), code,
               settings);
  return firstCopy;
}

}  // namespace zu::testing
