/*
 * Reads a slot into an InstalledSlot and prints it as table rows. The slot is looked at in two
 * ways: a query by name tells what the registry holds, and the driver's own look-up tells what it
 * takes from there. The rows set the two side by side, with a note where the value is not taken
 * plainly as a four-byte REG_DWORD. The heading and the rows share one row printer, which keeps
 * the columns in line.
 */
#include "tool/windows/settings_table.h"

#include "host/windows/windows_error.h"
#include "settings/slot_key_path.h"
#include "tool/settings.h"

namespace zu::tool {

namespace {

std::string TypeName(DWORD type) {
  switch (type) {
    case REG_NONE:
      return "REG_NONE";
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_BINARY:
      return "REG_BINARY";
    case REG_DWORD:
      return "REG_DWORD";
    case REG_DWORD_BIG_ENDIAN:
      return "REG_DWORD_BIG_ENDIAN";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    case REG_QWORD:
      return "REG_QWORD";
    default:
      // A type outside the list is shown by its number, so 8 gives 'type 8'.
      return "type " + std::to_string(type);
  }
}

// The registry column and a note on how the driver takes the value.
void DescribeValue(const InstalledValue& value, std::string* registry, std::string* note) {
  if (value.query == ERROR_FILE_NOT_FOUND) {
    *registry = "missing";
  } else if (value.query != ERROR_SUCCESS) {
    *registry = "unreadable";
    *note = host::WindowsErrorText(value.query);
  } else {
    *registry = TypeName(value.type);
    // Size is tested first because it explains why a value was not found; one that would fit but
    // was not found points to the search itself. For found values, a two-byte REG_BINARY gives '2
    // bytes, zero-padded to four', an eight-byte REG_QWORD gives 'the first four of its 8 bytes',
    // and a four-byte REG_DWORD needs no note.
    if (!value.driverFinds && value.size > kValueDataCapacity) {
      *note = std::to_string(value.size) + " bytes, more than the driver's " +
              std::to_string(kValueDataCapacity) + ": passed over";
    } else if (!value.driverFinds) {
      *note = "the driver's search of the key failed before it";
    } else if (value.size < 4) {
      *note = std::to_string(value.size) + (value.size == 1 ? " byte" : " bytes") +
              ", zero-padded to four";
    } else if (value.type != REG_DWORD || value.size != 4) {
      *note = "the first four of its " + std::to_string(value.size) + " bytes";
    }
  }
}

}  // namespace

InstalledSlot ReadInstalledSlot(RegistryView& registry, uint32_t slot) {
  InstalledSlot state;
  state.slot = slot;
  char path[kKeyPathCapacity];
  BuildSlotKeyPath(slot, path);
  state.path = path;

  HKEY key = nullptr;
  state.open = registry.OpenForReading(state.path, &key);
  // The values keep their defaults here, which look the same as missing ones, so users of the
  // result must check open first.
  if (state.open != ERROR_SUCCESS) return state;
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    InstalledValue& value = state.values[i];
    // Each result is stored on its own, so one unreadable value does not hide the others.
    value.query = registry.QueryType(key, kSlotValueNames[i], &value.type, &value.size);
  }
  registry.Close(key);
  // The look-up opens the key again by itself, so a value changed between the two readings can
  // show different things in the two columns.
  const SlotValues read = DriverReadsSlot(registry, slot);
  for (uint32_t i = 0; i < kSlotValueCount; ++i) state.values[i].driverFinds = read.found[i];
  state.driverReads = read.settings;
  return state;
}

namespace {
void PrintRow(std::FILE* out, const std::string& slot, const char* value,
              const std::string& registry, const std::string& reads, const std::string& note) {
  const std::string line = [&] {
    char text[512];
    // A row longer than 511 characters is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%-5s %-13s %-21s %-12s %s", slot.c_str(), value,
                  registry.c_str(), reads.c_str(), note.c_str());
    return std::string(text);
  }();
  // An empty note leaves padding at the end of the row, which is trimmed here. For a row of blanks
  // only, npos + 1 wraps to 0 and an empty line is printed.
  std::fprintf(out, "%s\n", line.substr(0, line.find_last_not_of(' ') + 1).c_str());
}
}  // namespace

void PrintSettingsHeading(std::FILE* out) {
  std::fprintf(out,
               "The driver's slots in HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\<slot>, "
               "32-bit view\n\n");
  PrintRow(out, "slot", "value", "in the registry", "driver reads", "");
}

std::string InstalledWords(const InstalledSlot& state) {
  const std::string composition = DescribeSettings(state.driverReads);
  // A key that exists but cannot be opened gets the composition alone, since it would be wrong to
  // say that nothing is installed.
  if (state.open != ERROR_FILE_NOT_FOUND) return composition;
  return "nothing is installed (no key), so every setting reads 0: " + composition;
}

void PrintInstalledSlot(const InstalledSlot& state, std::FILE* out) {
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    std::string registry, note;
    if (state.open == ERROR_FILE_NOT_FOUND) {
      registry = "no key";
    } else if (state.open != ERROR_SUCCESS) {
      registry = "key unreadable";
      // The error concerns the whole key, so it is told once, on the slot's first row.
      if (i == 0) note = host::WindowsErrorText(state.open);
    } else {
      DescribeValue(state.values[i], &registry, &note);
    }
    PrintRow(out, i == 0 ? std::to_string(state.slot) : "", kSlotValueNames[i], registry,
             std::to_string(state.driverReads[SlotValue(i)]), note);
  }
  std::fprintf(out, "%-5s %s\n", "", InstalledWords(state).c_str());
}

}  // namespace zu::tool
