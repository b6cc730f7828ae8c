/*
 * Checks the settings lookup, the key path builder and the name comparison against tables of
 * expected results. Each lookup test fills a RegistryStore, installs it as the process's registry
 * and then calls ReadSlotSetting, which reaches the store through the counted registry calls. The
 * lookup table therefore checks how many calls were made as well as the status and the setting.
 * The path and comparison tests need no store.
 */
#include "settings/slot_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/portable/registry_store.h"
#include "tests/support/registry_calls.h"

namespace zu {
namespace {

using platform::kRegBinary;
using platform::kRegDword;
using platform::kRegQword;
using platform::kRegSz;
using platform::RegistryStore;
using testing::RegistryCalls;

// The path carries no root name because the root key is passed to the lookup separately.
const char* const kSlot0Path = "SOFTWARE\\ZRV\\MORVANE\\PELIX\\0";

// Raw type and bytes, so that a case can hold types and sizes that a plain dword setter could not
// express.
struct Value {
  std::string name;
  uint32_t type;
  std::vector<uint8_t> data;
};

// Lays the number out low byte first, so 2 becomes 02 00 00 00.
Value Dword(const std::string& name, uint32_t v) {
  return {name,
          kRegDword,
          {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
           static_cast<uint8_t>(v >> 24)}};
}
Value Bytes(const std::string& name, std::vector<uint8_t> data) {
  return {name, kRegBinary, std::move(data)};
}
Value Filled(const std::string& name, size_t size, uint8_t byte) {
  return {name, kRegBinary, std::vector<uint8_t>(size, byte)};
}

class SlotSettingsTest : public ::testing::Test {
 protected:
  // Puts an empty store in place of the test's own, so that no values carry over into the next
  // test, even after a failed expectation.
  void TearDown() override { platform::InstallRegistryStore(RegistryStore{}); }
};

struct LookupCase {
  const char* name;
  const char* wanted;
  Status status;
  uint32_t setting;
  // A match ends the enumeration at once, so a match on the third value costs three calls. Without
  // a match there is one call more than there are values, the last one meeting the end: two values
  // cost three calls.
  uint64_t enumerations;  // calls the lookup makes
  bool keyExists;
  std::vector<Value> values;  // slot 0's key, in enumeration order
};

// Differs from every stored value in the table, so seeing it in the output proves that the default
// was used.
constexpr uint32_t kDefault = 0xD00DFEEDu;

TEST_F(SlotSettingsTest, LookupOverTheStore) {
  // The table keeps c_str() pointers into these two strings, so they must outlive it. The lengths
  // sit on either side of the limit: 79 characters are still found, 80 are passed over.
  const std::string name79(79, 'n'), name80(80, 'n');
  // clang-format off
  const LookupCase cases[] = {
      {"no key for the slot", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault, 0, false, {}},
      {"empty key", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault, 1, true, {}},
      {"only AnaglyphType, wanted", "AnaglyphType", RESULT_OK, 2, 1, true,
       {Dword("AnaglyphType", 2)}},
      {"only AnaglyphType, RedLeft wanted", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault, 2, true,
       {Dword("AnaglyphType", 2)}},
      {"third of three", "AnaglyphType", RESULT_OK, 1, 3, true,
       {Dword("RedLeft", 1), Dword("OtherGreen", 1), Dword("AnaglyphType", 1)}},
      {"all lower case", "RedLeft", RESULT_OK, 5, 1, true, {Dword("redleft", 5)}},
      {"all upper case", "RedLeft", RESULT_OK, 3, 1, true, {Dword("REDLEFT", 3)}},
      {"longer name", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault, 2, true,
       {Dword("RedLeftX", 3)}},
      {"only the first letters", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault, 3, true,
       {Dword("RedLef", 3), Dword("Red", 3)}},
      {"default value has no name", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault, 2, true,
       {Dword("", 3)}},
      {"REG_BINARY single byte", "RedLeft", RESULT_OK, 1, 1, true, {Bytes("RedLeft", {0x01})}},
      {"REG_SZ \"1\" gives the character's code", "RedLeft", RESULT_OK, 49, 1, true,
       {{"RedLeft", kRegSz, {'1', 0}}}},
      {"REG_QWORD gives its low four bytes", "RedLeft", RESULT_OK, 0x04030201, 1, true,
       {{"RedLeft", kRegQword, {1, 2, 3, 4, 5, 6, 7, 8}}}},
      {"empty data reads 0", "RedLeft", RESULT_OK, 0, 1, true, {Bytes("RedLeft", {})}},
      // Bytes past the matched value's data never come from values enumerated before it.
      {"1 byte after a 4-byte 0xFFFFFFFF", "RedLeft", RESULT_OK, 1, 2, true,
       {Dword("Other", 0xFFFFFFFF), Bytes("RedLeft", {0x01})}},
      {"2 bytes after 256 bytes of 0xEE", "RedLeft", RESULT_OK, 0x1234, 2, true,
       {Filled("Other", 256, 0xEE), Bytes("RedLeft", {0x34, 0x12})}},
      {"empty after a dword", "RedLeft", RESULT_OK, 0, 2, true,
       {Dword("Other", 0xFFFFFFFF), Bytes("RedLeft", {})}},
      // Values that do not fit the buffers are passed over, not taken as the end.
      {"300 bytes of data before", "AnaglyphType", RESULT_OK, 2, 2, true,
       {Filled("Big", 300, 0xAB), Dword("AnaglyphType", 2)}},
      {"80-character name before", "AnaglyphType", RESULT_OK, 2, 2, true,
       {Dword(name80, 7), Dword("AnaglyphType", 2)}},
      {"79-character name before", "AnaglyphType", RESULT_OK, 2, 2, true,
       {Dword(name79, 7), Dword("AnaglyphType", 2)}},
      {"79-character name wanted", name79.c_str(), RESULT_OK, 7, 1, true, {Dword(name79, 7)}},
      {"80-character name wanted", name80.c_str(), RESULT_SETTING_NOT_FOUND, kDefault, 2, true,
       {Dword(name80, 7)}},
      {"256 bytes of data wanted", "RedLeft", RESULT_OK, 0x5A5A5A5A, 1, true,
       {Filled("RedLeft", 256, 0x5A)}},
      {"257 bytes of data wanted keeps the default", "RedLeft", RESULT_SETTING_NOT_FOUND, kDefault,
       3, true, {Filled("RedLeft", 257, 0x5A), Dword("OtherGreen", 1)}},
  };
  // clang-format on
  for (const LookupCase& c : cases) {
    // All cases share the same expectations below, so a failure needs the case's name to be
    // traced.
    SCOPED_TRACE(c.name);
    RegistryStore store;
    // A neighbouring slot whose values must not be seen.
    store.SetDword(SlotStorePath(1), c.wanted, 0x11111111);
    // Creating the key separately is what tells an empty key from a missing one: the empty key is
    // opened, enumerated once and closed, while the missing one gets no further than the open.
    if (c.keyExists) store.CreateKey(SlotStorePath(0));
    // Values go in by table order, which the expected call counts rely on as the enumeration
    // order.
    for (const Value& v : c.values) store.SetValue(SlotStorePath(0), v.name, v.type, v.data);
    platform::InstallRegistryStore(store);

    // A marker that no case expects, so an output the lookup never wrote fails the comparison.
    uint32_t setting = 0x99999999;
    // The counters are never reset, so only the difference across the lookup is meaningful.
    const testing::RegistryCallCounts before = RegistryCalls();
    EXPECT_EQ(
        ReadSlotSetting(platform::RegistryLocalMachine(), kSlot0Path, c.wanted, &setting, kDefault),
        c.status);
    EXPECT_EQ(setting, c.setting);
    const testing::RegistryCallCounts after = RegistryCalls();
    // Attempts are counted, so a missing key also gives one open.
    EXPECT_EQ(after.opens - before.opens, 1u);
    EXPECT_EQ(after.enumerations - before.enumerations, c.enumerations);
    // Each successful open must be paired with one close, and a failed open with none.
    EXPECT_EQ(after.closes - before.closes, c.keyExists ? 1u : 0u);
  }
}

// Stores slot 0 under a lower-case path and asks for a lower-case name. Slot 1 exists only under
// the current user's root, so the lookup under the local machine must miss it.
TEST_F(SlotSettingsTest, KeyPathsMatchWithoutRegardToCaseUnderLocalMachineOnly) {
  RegistryStore store;
  store.SetDword("hklm\\software\\zrv\\morvane\\pelix\\0", "AnaglyphType", 2);
  store.SetDword("HKCU\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\1", "AnaglyphType", 2);
  platform::InstallRegistryStore(store);
  uint32_t setting = 0;
  EXPECT_EQ(
      ReadSlotSetting(platform::RegistryLocalMachine(), kSlot0Path, "anaglyphtype", &setting, 0),
      RESULT_OK);
  EXPECT_EQ(setting, 2u);
  EXPECT_EQ(ReadSlotSetting(platform::RegistryLocalMachine(), "SOFTWARE\\ZRV\\MORVANE\\PELIX\\1",
                            "AnaglyphType", &setting, 0),
            RESULT_SETTING_NOT_FOUND);
  // The first lookup left 2 here, so 0 shows that a miss writes the default.
  EXPECT_EQ(setting, 0u);
}

TEST(SlotKeyPathTest, SlotNumberInDecimalWithTerminatingZero) {
  const struct {
    uint32_t slot;
    const char* path;
  } cases[] = {
      {0, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\0"},
      {1, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\1"},
      {2, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\2"},
      {3, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\3"},
      {10, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\10"},
      {0xFFFFFFFF, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\4294967295"},
  };
  for (const auto& c : cases) {
    // The longest path has 27 characters before the number and 10 digits, 37 in all. The check
    // past the zero then reads index 38, so the capacity must be at least 39.
    char buffer[kKeyPathCapacity];
    // A nonzero fill ensures that the terminating zero was written by the builder and was not
    // there before.
    std::memset(buffer, 0xAA, sizeof buffer);
    BuildSlotKeyPath(c.slot, buffer);
    const size_t length = std::strlen(c.path);
    EXPECT_EQ(std::string(buffer), c.path);
    // The cast matters where char is signed: 0xAA would otherwise compare as -86.
    EXPECT_EQ(static_cast<uint8_t>(buffer[length + 1]), 0xAA) << "written past the zero";
    if (c.slot < 4) {
      EXPECT_EQ(length, 28u);
    }
  }
}

// The result is the exact difference of the first unequal bytes after folding letters to upper
// case, with the end of a string counting as 0. So an empty name against "a" gives 0 - 0x41.
// Signed bytes would turn 0xFF against "a" into -1 - 65 instead of 255 - 65.
TEST(CompareNameNoCaseTest, FoldsOnlyAsciiLettersAndComparesUnsignedBytes) {
  const struct {
    const char* enumerated;
    const char* wanted;
    int32_t result;
  } cases[] = {
      {"RedLeft", "REDLEFT", 0},
      {"redleft", "RedLeft", 0},
      {"", "", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"", "a", -0x41},
      {"abc", "ab", 0x43},
      {"ab", "abc", -0x43},
      {"[", "{", 0x5B - 0x7B},  // '{' lies past 'z' and is not folded
      {"`", "@", 0x20},         // nor is '`', just before 'a'
      {"\xE4", "\xC4", 0x20},   // bytes 0x80 to 0xFF keep their case
      {"\xFF", "a", 0xFF - 0x41},
      {"\x80", "\x7F", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareNameNoCase(c.enumerated, c.wanted), c.result)
        << '"' << c.enumerated << "\" against \"" << c.wanted << '"';
  }
}

}  // namespace
}  // namespace zu
