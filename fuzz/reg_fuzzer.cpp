// Any bytes as a .reg file onto a store that already holds a slot key, then the three lookups
// of every slot. A refused file names a line and leaves the store as it was; an accepted one
// gives each slot the settings that a lookup over the store's values must find.
#include <cstring>
#include <string>

#include "common/slot_table.h"
#include "common/status.h"
#include "driver/hooks.h"
#include "fuzz/require.h"
#include "platform/portable/reg_file.h"
#include "platform/portable/registry_store.h"
#include "settings/slot_key_path.h"

namespace zu::fuzz {

namespace {

using platform::RegistryStore;
using platform::RegistryValue;

bool SameStore(const RegistryStore& a, const RegistryStore& b) {
  if (a.keys().size() != b.keys().size()) return false;
  for (size_t k = 0; k < a.keys().size(); ++k) {
    const auto& x = a.keys()[k];
    const auto& y = b.keys()[k];
    if (x.path != y.path || x.values.size() != y.values.size()) return false;
    for (size_t v = 0; v < x.values.size(); ++v) {
      const RegistryValue& p = x.values[v];
      const RegistryValue& q = y.values[v];
      if (p.name != q.name || p.type != q.type || p.data != q.data) return false;
    }
  }
  return true;
}

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

bool NameMatches(const std::string& stored, const char* wanted) {
  const char* name = stored.c_str();  // the driver sees the name up to its first zero
  const size_t length = std::strlen(name);
  if (length != std::strlen(wanted)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (Fold(name[i]) != Fold(wanted[i])) return false;
  }
  return true;
}

// The first value of that name, in store order, among those that fit the lookup's buffers
// (79 name characters, 256 data bytes); its first four data bytes, zero where data ends.
uint32_t ExpectedSetting(const RegistryStore& store, uint32_t slot, const char* wanted) {
  const platform::RegistryKeyData* key = store.FindKey(SlotStorePath(slot));
  if (key == nullptr) return 0;
  for (const RegistryValue& v : key->values) {
    if (v.name.size() + 1 > 80 || v.data.size() > 256) continue;
    if (!NameMatches(v.name, wanted)) continue;
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < v.data.size(); ++i) value |= uint32_t{v.data[i]} << (8 * i);
    return value;
  }
  return 0;
}

}  // namespace

}  // namespace zu::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zu;
  platform::RegistryStore store;
  store.SetDword(SlotStorePath(1), "AnaglyphType", 2);
  const platform::RegistryStore before = store;

  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!platform::ApplyRegText(text, "fuzz.reg", store, &error)) {
    ZU_REQUIRE(!error.empty() && error.find('\n') == std::string::npos);
    ZU_REQUIRE(fuzz::SameStore(store, before));
  }
  platform::InstallRegistryStore(store);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    SlotSettings& settings = SlotTable[slot];
    settings = SlotSettings().WithRedLeft(77).WithOtherGreen(77).WithAnaglyphType(77);
    ZU_REQUIRE(ZRV_DDPostInitialize(0, slot, 1, 1, 1) == RESULT_OK);
    for (uint32_t i = 0; i < kSlotValueCount; ++i) {
      ZU_REQUIRE(settings[SlotValue(i)] == fuzz::ExpectedSetting(store, slot, kSlotValueNames[i]));
    }
    SlotTable[slot] = SlotState{};
  }
  return 0;
}
