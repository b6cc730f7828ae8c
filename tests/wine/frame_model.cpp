#include "tests/wine/frame_model.h"

#include "model/frame_model.h"

namespace wine_tests {

namespace {
zu::Rectangle ToRectangle(const RECT& r) {
  return {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
          static_cast<int32_t>(r.bottom)};
}
}  // namespace

void ApplyFrameModel(uint8_t* first, int32_t firstPitch, const RECT& firstRect,
                     const uint8_t* second, int32_t secondPitch, const RECT& secondRect,
                     uint32_t code, const SlotSettings& settings) {
  // The copies, like the surfaces, start on 4-byte boundaries: their rows are aligned as the
  // surfaces' are, which decides the 16-bit rows that are merged in place.
  const zu::model::ModelView a{first, reinterpret_cast<uintptr_t>(first), firstPitch,
                               ToRectangle(firstRect)};
  // The model only reads the second view.
  const zu::model::ModelView b{const_cast<uint8_t*>(second), reinterpret_cast<uintptr_t>(second),
                               secondPitch, ToRectangle(secondRect)};
  zu::model::ModelCompose(a, b, code, settings);
}

}  // namespace wine_tests
