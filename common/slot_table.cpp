#include "common/slot_table.h"

namespace zu {

SlotState SlotTable[kSlotCount] = {};

}  // namespace zu
