/*
 * Applies a list of value changes to one slot's key as a unit. ChangeSlotValues notes which keys
 * are missing, opens or creates the slot's key, records every earlier value and only then starts
 * to write. When a change fails, PutBack undoes those before it from the record, and DeleteKeys
 * removes the keys that the call created. The record and the changes share their indexes, so
 * neither list may be reordered in between.
 */
#include "tool/windows/settings_write.h"

#include <string>

#include "host/windows/windows_error.h"
#include "settings/slot_key_path.h"
#include "tool/commands.h"

namespace zu::tool {

namespace {

// What undoing needs: the old data, or with present false the knowledge that the value must be
// deleted.
struct Earlier {
  bool present = false;
  RegistryValue value;
};

std::string AdministratorHint(LONG error) {
  return error == ERROR_ACCESS_DENIED ? "; run zuvodize from an administrator prompt" : "";
}

// REG_DWORD data is stored low byte first: 258 becomes the bytes 2, 1, 0, 0.
RegistryValue Dword(uint32_t number) {
  RegistryValue value;
  value.type = REG_DWORD;
  for (int shift = 0; shift < 32; shift += 8) value.data.push_back(BYTE(number >> shift));
  return value;
}

LONG Apply(RegistryView& registry, HKEY key, const SlotValueChange& change) {
  return change.remove ? registry.DeleteValue(key, change.name)
                       : registry.SetValue(key, change.name, Dword(change.value));
}

// True when every one of the first `count` changes was undone.
bool PutBack(RegistryView& registry, HKEY key, const std::vector<SlotValueChange>& changes,
             const std::vector<Earlier>& earlier, size_t count) {
  bool all = true;
  // Goes on after a failure, so that as much as possible is restored.
  for (size_t i = 0; i < count; ++i) {
    const LONG result = earlier[i].present
                            ? registry.SetValue(key, changes[i].name, earlier[i].value)
                            : registry.DeleteValue(key, changes[i].name);
    // For a value that was absent before, "not found" is the wanted state and counts as undone.
    all &= result == ERROR_SUCCESS || (!earlier[i].present && result == ERROR_FILE_NOT_FOUND);
  }
  return all;
}

// The keys on the way to `path`, itself included, that do not exist yet, outermost first:
// creating the slot's key creates them all, and putting back removes them again.
std::vector<std::string> MissingKeys(RegistryView& registry, const std::string& path) {
  std::vector<std::string> missing;
  // Tests each prefix that ends at a backslash, then the whole path: for "A\B\C" these are "A",
  // "A\B" and "A\B\C".
  for (size_t end = path.find('\\'); !path.empty(); end = path.find('\\', end + 1)) {
    const std::string key = path.substr(0, end);
    HKEY open = nullptr;
    if (registry.OpenForReading(key, &open) == ERROR_SUCCESS) {
      registry.Close(open);
    } else {
      missing.push_back(key);
    }
    // The whole path has been tested. Going on would compute npos + 1, which is 0, and start
    // again.
    if (end == std::string::npos) break;
  }
  return missing;
}

void DeleteKeys(RegistryView& registry, const std::vector<std::string>& keys) {
  // Innermost first, because DeleteKey takes only a key without subkeys.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) registry.DeleteKey(*key);
}

}  // namespace

int ChangeSlotValues(RegistryView& registry, uint32_t slot,
                     const std::vector<SlotValueChange>& changes) {
  char path[kKeyPathCapacity];
  BuildSlotKeyPath(slot, path);
  const std::string where = LocalMachineName(path) + " (32-bit view)";
  bool removalsOnly = true;
  for (const SlotValueChange& change : changes) removalsOnly &= change.remove;

  // Must run before CreateForWriting, after which none of these keys would be missing.
  const std::vector<std::string> missing =
      removalsOnly ? std::vector<std::string>() : MissingKeys(registry, path);
  HKEY key = nullptr;
  bool created = false;
  const LONG opened = removalsOnly ? registry.OpenForWriting(path, &key)
                                   : registry.CreateForWriting(path, &key, &created);
  if (opened == ERROR_FILE_NOT_FOUND && removalsOnly) return kExitOk;  // nothing to remove
  if (opened != ERROR_SUCCESS) {
    return Fail(
        "cannot write " + where + ": " + host::WindowsErrorText(opened) + AdministratorHint(opened),
        kExitBadInput);
  }

  // All earlier values are read before the first write, so a failure while reading has no values
  // to put back, only new keys to remove.
  std::vector<Earlier> earlier(changes.size());
  for (size_t i = 0; i < changes.size(); ++i) {
    const LONG queried = registry.QueryValue(key, changes[i].name, &earlier[i].value);
    if (queried != ERROR_SUCCESS && queried != ERROR_FILE_NOT_FOUND) {
      registry.Close(key);
      if (created) DeleteKeys(registry, missing);
      return Fail("cannot read " + std::string(changes[i].name) + " in " + where + ": " +
                      host::WindowsErrorText(queried) + "; nothing was changed",
                  kExitBadInput);
    }
    earlier[i].present = queried == ERROR_SUCCESS;
  }

  for (size_t i = 0; i < changes.size(); ++i) {
    // Deleting an absent value would answer ERROR_FILE_NOT_FOUND and fail the whole reset, for
    // instance on a slot that holds only RedLeft.
    if (changes[i].remove && !earlier[i].present) continue;
    const LONG result = Apply(registry, key, changes[i]);
    if (result == ERROR_SUCCESS) continue;
    // Passing i leaves out the change that failed: if the third fails, i is 2 and the first two
    // are undone.
    const bool restored = PutBack(registry, key, changes, earlier, i);
    registry.Close(key);
    // If putting back failed, the keys stay, so the one that the message names can still be
    // inspected.
    if (created && restored) DeleteKeys(registry, missing);
    return Fail(std::string(changes[i].remove ? "cannot remove " : "cannot set ") +
                    changes[i].name + " in " + where + ": " + host::WindowsErrorText(result) +
                    (restored ? "; nothing was changed"
                              : "; putting back the earlier values failed too: see reg query \"" +
                                    LocalMachineName(path) + "\" /reg:32") +
                    AdministratorHint(result),
                kExitBadInput);
  }
  registry.Close(key);
  return kExitOk;
}

}  // namespace zu::tool
