/*
 * Counts a 32-bit module's GlobalAlloc and GlobalFree calls by pointing its import entries at
 * wrappers that keep the tally and pass each call on. CountDriverBlocks installs the wrappers;
 * DriverBlockCounts reads the totals. The counters, the set of live blocks and the real function
 * pointers are shared by the whole file.
 */
#include "tool/windows/show_block_count.h"

#include <cstring>
#include <set>

namespace zu::tool {

namespace {

BlockCounts counts;
// Blocks from the counted allocator that have not been freed through the counted free.
std::set<HGLOBAL> held;
decltype(&GlobalAlloc) realGlobalAlloc = nullptr;
decltype(&GlobalFree) realGlobalFree = nullptr;

HGLOBAL WINAPI CountedGlobalAlloc(UINT flags, SIZE_T size) {
  const HGLOBAL block = realGlobalAlloc(flags, size);
  if (block == nullptr) {
    ++counts.failed;
  } else {
    ++counts.allocated;
    held.insert(block);
  }
  return block;
}

// Null, a second free or a block from elsewhere is not in the set and counts as stray, but still
// goes on to the real function.
HGLOBAL WINAPI CountedGlobalFree(HGLOBAL block) {
  if (held.erase(block) != 0) {
    ++counts.freed;
  } else {
    ++counts.stray;
  }
  return realGlobalFree(block);
}

// The module handle is its load address, to which image offsets are added.
template <typename T>
T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(module) + rva);
}

// The import entries may lie in a read-only page, so it is made writable for the store and then
// given its old protection back.
void Replace(void** entry, void* wrapper) {
  DWORD old;
  VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old);
  *entry = wrapper;
  VirtualProtect(entry, sizeof *entry, old, &old);
}

}  // namespace

bool CountDriverBlocks(HMODULE driver) {
  const auto* dos = At<IMAGE_DOS_HEADER>(driver, 0);
  const auto* nt = At<IMAGE_NT_HEADERS32>(driver, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  int replaced = 0;
  for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(driver, dir.VirtualAddress); d->Name != 0; ++d) {
    // The loader overwrites FirstThunk with addresses; the names survive only in
    // OriginalFirstThunk.
    if (lstrcmpiA(At<char>(driver, d->Name), "KERNEL32.DLL") != 0 || d->OriginalFirstThunk == 0) {
      continue;
    }
    auto* names = At<IMAGE_THUNK_DATA32>(driver, d->OriginalFirstThunk);
    auto* entries = At<void*>(driver, d->FirstThunk);
    for (uint32_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) continue;
      // IMAGE_IMPORT_BY_NAME: a 16-bit hint, then the name.
      const char* function = At<char>(driver, names[i].u1.AddressOfData + 2);
      if (std::strcmp(function, "GlobalAlloc") == 0) {
        // Saved before the entry is replaced, since the wrapper calls through it.
        realGlobalAlloc = reinterpret_cast<decltype(realGlobalAlloc)>(entries[i]);
        Replace(&entries[i], reinterpret_cast<void*>(&CountedGlobalAlloc));
        ++replaced;
      } else if (std::strcmp(function, "GlobalFree") == 0) {
        realGlobalFree = reinterpret_cast<decltype(realGlobalFree)>(entries[i]);
        Replace(&entries[i], reinterpret_cast<void*>(&CountedGlobalFree));
        ++replaced;
      }
    }
  }
  // A driver that imports only one of the two gives 1, hence false, with that wrapper left in
  // place.
  return replaced == 2;
}

BlockCounts DriverBlockCounts() {
  BlockCounts c = counts;
  c.held = static_cast<uint32_t>(held.size());
  return c;
}

}  // namespace zu::tool
