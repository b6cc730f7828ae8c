#pragma once
// Watches the driver's own calls of GlobalAlloc / GlobalFree and of the three registry
// functions, by rewriting the entries of the DLL's import address table after it is loaded.
// Only calls made by the driver are seen; the test host's own calls are not.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wine_tests {

struct BlockEvent {
  bool allocated;  // GlobalAlloc; else GlobalFree
  UINT flags;      // GlobalAlloc's flags
  SIZE_T size;     // GlobalAlloc's size
  HGLOBAL block;   // GlobalAlloc's result, or GlobalFree's argument
};

struct RegistryEvent {
  enum Kind { kOpen, kEnum, kClose } kind;
  HKEY key;             // root (open) or open key (enum, close)
  std::string path;     // open
  DWORD options;        // open
  REGSAM access;        // open
  DWORD nameCapacity;   // enum, as passed in
  DWORD dataCapacity;   // enum, as passed in
  bool reservedIsNull;  // enum
};

// Rewrites the import entries; every check that this worked is counted. Returns false when an
// entry was not found.
bool WatchDriverImports(HMODULE driver);

std::vector<BlockEvent>& BlockEvents();
std::vector<RegistryEvent>& RegistryEvents();
void ClearWatchedEvents();

// Over the whole run: blocks from GlobalAlloc not yet given back, and GlobalFree calls on
// anything else.
size_t LiveDriverBlocks();
size_t StrayFrees();

}  // namespace wine_tests
