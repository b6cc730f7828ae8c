#include "tests/wine/import_watch.h"

#include <cstring>
#include <set>

#include "tests/wine/check.h"

namespace wine_tests {

namespace {

std::set<HGLOBAL> liveBlocks;
size_t strayFrees = 0;

decltype(&GlobalAlloc) realGlobalAlloc = nullptr;
decltype(&GlobalFree) realGlobalFree = nullptr;
decltype(&RegOpenKeyExA) realRegOpenKeyExA = nullptr;
decltype(&RegEnumValueA) realRegEnumValueA = nullptr;
decltype(&RegCloseKey) realRegCloseKey = nullptr;

HGLOBAL WINAPI WatchedGlobalAlloc(UINT flags, SIZE_T size) {
  const HGLOBAL block = realGlobalAlloc(flags, size);
  BlockEvents().push_back({true, flags, size, block});
  if (block != nullptr) liveBlocks.insert(block);
  return block;
}

HGLOBAL WINAPI WatchedGlobalFree(HGLOBAL block) {
  BlockEvents().push_back({false, 0, 0, block});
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
  RegistryEvents().push_back(e);
  return realRegOpenKeyExA(root, path, options, access, key);
}

LSTATUS WINAPI WatchedRegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameCapacity,
                                    LPDWORD reserved, LPDWORD type, LPBYTE data,
                                    LPDWORD dataCapacity) {
  RegistryEvent e{};
  e.kind = RegistryEvent::kEnum;
  e.key = key;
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
  void** real;
  bool done;
};

template <typename T>
T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(module) + rva);
}

void Replace(void** entry, void* watcher) {
  DWORD old;
  VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old);
  *entry = watcher;
  VirtualProtect(entry, sizeof *entry, old, &old);
}

}  // namespace

bool WatchDriverImports(HMODULE driver) {
  Replacement table[] = {
      {"KERNEL32.DLL", "GlobalAlloc", reinterpret_cast<void*>(&WatchedGlobalAlloc),
       reinterpret_cast<void**>(&realGlobalAlloc), false},
      {"KERNEL32.DLL", "GlobalFree", reinterpret_cast<void*>(&WatchedGlobalFree),
       reinterpret_cast<void**>(&realGlobalFree), false},
      {"ADVAPI32.DLL", "RegOpenKeyExA", reinterpret_cast<void*>(&WatchedRegOpenKeyExA),
       reinterpret_cast<void**>(&realRegOpenKeyExA), false},
      {"ADVAPI32.DLL", "RegEnumValueA", reinterpret_cast<void*>(&WatchedRegEnumValueA),
       reinterpret_cast<void**>(&realRegEnumValueA), false},
      {"ADVAPI32.DLL", "RegCloseKey", reinterpret_cast<void*>(&WatchedRegCloseKey),
       reinterpret_cast<void**>(&realRegCloseKey), false},
  };
  const auto* dos = At<IMAGE_DOS_HEADER>(driver, 0);
  const auto* nt = At<IMAGE_NT_HEADERS32>(driver, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(driver, dir.VirtualAddress); d->Name != 0; ++d) {
    const char* dll = At<char>(driver, d->Name);
    if (d->OriginalFirstThunk == 0) continue;
    auto* names = At<IMAGE_THUNK_DATA32>(driver, d->OriginalFirstThunk);
    auto* entries = At<void*>(driver, d->FirstThunk);
    for (uint32_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) continue;
      // IMAGE_IMPORT_BY_NAME: a 16-bit hint, then the name.
      const char* function = At<char>(driver, names[i].u1.AddressOfData + 2);
      for (Replacement& r : table) {
        if (lstrcmpiA(dll, r.dll) != 0 || std::strcmp(function, r.function) != 0) continue;
        *r.real = entries[i];
        Replace(&entries[i], r.watcher);
        r.done = true;
      }
    }
  }
  bool all = true;
  for (const Replacement& r : table) {
    all &= Check(r.done, "the driver imports %s from %s by name", r.function, r.dll);
  }
  return all;
}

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
