/*
 * Replaces five entries of the driver's import table with watchers that record a call and pass it
 * on, so the driver still gets the real results. WatchDriverImports stores the old entries in the
 * real pointers, through which the watchers call. The two event lists can be cleared between
 * checks, while the live blocks and the stray frees are kept for the whole run. None of this state
 * is locked, so driver calls must come from one thread at a time.
 */
#include "tests/wine/import_watch.h"

#include <gtest/gtest.h>

#include <set>

#include "host/windows/import_patch.h"

namespace wine_tests {

namespace {

std::set<HGLOBAL> liveBlocks;
size_t strayFrees = 0;

// Null until WatchDriverImports fills them in. Taking the type from the function itself keeps its
// signature and calling convention.
decltype(&GlobalAlloc) realGlobalAlloc = nullptr;
decltype(&GlobalFree) realGlobalFree = nullptr;
decltype(&RegOpenKeyExA) realRegOpenKeyExA = nullptr;
decltype(&RegEnumValueA) realRegEnumValueA = nullptr;
decltype(&RegCloseKey) realRegCloseKey = nullptr;

HGLOBAL WINAPI WatchedGlobalAlloc(UINT flags, SIZE_T size) {
  const HGLOBAL block = realGlobalAlloc(flags, size);
  // Recorded after the real call because the event holds its result. A failed allocation is
  // recorded with a null block but does not become live.
  BlockEvents().push_back({true, flags, size, block});
  if (block != nullptr) liveBlocks.insert(block);
  return block;
}

HGLOBAL WINAPI WatchedGlobalFree(HGLOBAL block) {
  BlockEvents().push_back({false, 0, 0, block});
  // The erase finds nothing for a null handle, a block freed before or one the driver did not
  // allocate, and each of these counts as stray. The call is still passed on.
  if (liveBlocks.erase(block) == 0) ++strayFrees;
  return realGlobalFree(block);
}

LSTATUS WINAPI WatchedRegOpenKeyExA(HKEY root, LPCSTR path, DWORD options, REGSAM access,
                                    PHKEY key) {
  RegistryEvent e{};
  e.kind = RegistryEvent::kOpen;
  e.key = root;
  e.path = path != nullptr ? path : "";
  e.options = options;
  e.access = access;
  // Recorded before the real call and whatever its result, so an open of a missing key counts too.
  RegistryEvents().push_back(e);
  return realRegOpenKeyExA(root, path, options, access, key);
}

LSTATUS WINAPI WatchedRegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameCapacity,
                                    LPDWORD reserved, LPDWORD type, LPBYTE data,
                                    LPDWORD dataCapacity) {
  RegistryEvent e{};
  e.kind = RegistryEvent::kEnum;
  e.key = key;
  // Both capacities are in-out parameters that the real function overwrites with lengths, so they
  // must be read before the call.
  e.nameCapacity = nameCapacity != nullptr ? *nameCapacity : 0;
  e.dataCapacity = dataCapacity != nullptr ? *dataCapacity : 0;
  e.reservedIsNull = reserved == nullptr;
  RegistryEvents().push_back(e);
  return realRegEnumValueA(key, index, name, nameCapacity, reserved, type, data, dataCapacity);
}

LSTATUS WINAPI WatchedRegCloseKey(HKEY key) {
  RegistryEvent e{};
  e.kind = RegistryEvent::kClose;
  e.key = key;
  RegistryEvents().push_back(e);
  return realRegCloseKey(key);
}

struct Replacement {
  const char* dll;
  const char* function;
  void* watcher;
  // Where the old import entry is stored, for the watcher to call.
  void** real;
};

}  // namespace

bool WatchDriverImports(HMODULE driver) {
  Replacement table[] = {
      {"KERNEL32.DLL", "GlobalAlloc", reinterpret_cast<void*>(&WatchedGlobalAlloc),
       reinterpret_cast<void**>(&realGlobalAlloc)},
      {"KERNEL32.DLL", "GlobalFree", reinterpret_cast<void*>(&WatchedGlobalFree),
       reinterpret_cast<void**>(&realGlobalFree)},
      {"ADVAPI32.DLL", "RegOpenKeyExA", reinterpret_cast<void*>(&WatchedRegOpenKeyExA),
       reinterpret_cast<void**>(&realRegOpenKeyExA)},
      {"ADVAPI32.DLL", "RegEnumValueA", reinterpret_cast<void*>(&WatchedRegEnumValueA),
       reinterpret_cast<void**>(&realRegEnumValueA)},
      {"ADVAPI32.DLL", "RegCloseKey", reinterpret_cast<void*>(&WatchedRegCloseKey),
       reinterpret_cast<void**>(&realRegCloseKey)},
  };
  // The driver must not run during this loop: an entry leads to its watcher before the old address
  // has been stored in the real pointer.
  for (const Replacement& r : table) {
    *r.real = zu::host::ReplaceImport(driver, r.dll, r.function, r.watcher);
  }
  bool all = true;
  for (const Replacement& r : table) {
    EXPECT_NE(*r.real, nullptr) << "the driver imports " << r.function << " from " << r.dll
                                << " by name";
    all &= *r.real != nullptr;
  }
  return all;
}

// A function-local static is built on first use, so the list exists whichever caller comes first,
// and the reference stays valid while events are added.
std::vector<BlockEvent>& BlockEvents() {
  static std::vector<BlockEvent> events;
  return events;
}

std::vector<RegistryEvent>& RegistryEvents() {
  static std::vector<RegistryEvent> events;
  return events;
}

size_t LiveDriverBlocks() { return liveBlocks.size(); }
size_t StrayFrees() { return strayFrees; }

void ClearWatchedEvents() {
  BlockEvents().clear();
  RegistryEvents().clear();
}

}  // namespace wine_tests
