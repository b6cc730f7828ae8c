/*
 * Walks a loaded 32-bit module's import descriptors in memory and swaps matching address table
 * entries. Addresses the module obtains through GetProcAddress are not affected.
 */
#include "host/windows/import_patch.h"

#include <cstdint>
#include <cstring>

namespace zu::host {

namespace {

template <typename T>
T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(module) + rva);
}

void Replace(void** entry, void* replacement) {
  DWORD old;
  // The table may lie in read-only pages, so the entry is made writable for the one store and then
  // gets its former protection back.
  VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old);
  *entry = replacement;
  VirtualProtect(entry, sizeof *entry, old, &old);
}

}  // namespace

void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement) {
  const auto* dos = At<IMAGE_DOS_HEADER>(module, 0);
  const auto* nt = At<IMAGE_NT_HEADERS32>(module, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  void* real = nullptr;
  for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); d->Name != 0; ++d) {
    if (lstrcmpiA(At<char>(module, d->Name), dll) != 0 || d->OriginalFirstThunk == 0) continue;
    // Loading overwrites FirstThunk with addresses, so names come from the parallel
    // OriginalFirstThunk; entry i of both means the same function.
    auto* names = At<IMAGE_THUNK_DATA32>(module, d->OriginalFirstThunk);
    auto* entries = At<void*>(module, d->FirstThunk);
    for (uint32_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) continue;
      // IMAGE_IMPORT_BY_NAME: a 16-bit hint, then the name.
      if (std::strcmp(At<char>(module, names[i].u1.AddressOfData + 2), function) != 0) continue;
      // Patching the same import twice returns the earlier replacement, so keep the first result.
      real = entries[i];
      Replace(&entries[i], replacement);
    }
  }
  return real;
}

}  // namespace zu::host
