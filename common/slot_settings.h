#pragma once
// The four slots and the three settings of each, as the registry names them and the driver takes
// them: the one record that the slot table, the setting lookup, the tools, the model and the
// tests share.
#include <cstdint>
#include <type_traits>

namespace zu {

constexpr uint32_t kSlotCount = 4;

enum SlotValue : uint32_t { kRedLeft, kOtherGreen, kAnaglyphType, kSlotValueCount };
// The names of a slot's values, in the order the driver reads them.
inline constexpr const char* kSlotValueNames[kSlotValueCount] = {"RedLeft", "OtherGreen",
                                                                 "AnaglyphType"};

// Built by name, never by position: SlotSettings().WithAnaglyphType(2).WithRedLeft(1). The
// constructor is written out so that the record is no aggregate: `{1, 0, 2}` does not compile.
struct SlotSettings {
  uint32_t redLeft = 0;       // non-zero: red from the first view
  uint32_t otherGreen = 0;    // AnaglyphType 2, non-zero: the other view in green, not blue
  uint32_t anaglyphType = 0;  // 0 channel mask, 1 grey red/cyan, 2 grey red/blue or red/green

  constexpr SlotSettings() {}

  constexpr SlotSettings WithRedLeft(uint32_t value) const {
    SlotSettings s = *this;
    s.redLeft = value;
    return s;
  }
  constexpr SlotSettings WithOtherGreen(uint32_t value) const {
    SlotSettings s = *this;
    s.otherGreen = value;
    return s;
  }
  constexpr SlotSettings WithAnaglyphType(uint32_t value) const {
    SlotSettings s = *this;
    s.anaglyphType = value;
    return s;
  }

  // The setting that kSlotValueNames[value] names.
  constexpr uint32_t& operator[](SlotValue value) {
    return value == kRedLeft ? redLeft : value == kOtherGreen ? otherGreen : anaglyphType;
  }
  constexpr uint32_t operator[](SlotValue value) const {
    return value == kRedLeft ? redLeft : value == kOtherGreen ? otherGreen : anaglyphType;
  }
};

static_assert(!std::is_aggregate_v<SlotSettings>, "a brace list by position would compile");

}  // namespace zu
