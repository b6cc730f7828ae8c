/*
 * Routes the driver's block calls through two wrappers that forward to the real functions, whose
 * addresses come back from ReplaceImport, and keep the totals and the set of live blocks that
 * DriverBlockCounts reads.
 */
#include "tests/tool_windows/driver_block_count.h"

#include <set>

#include "tool/windows/host_library.h"

namespace zu::tool {

namespace {

BlockCounts counts;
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

HGLOBAL WINAPI CountedGlobalFree(HGLOBAL block) {
  // The block is erased before the real free, after which its handle may be given out again. A
  // second free of it, or a free of null, finds no entry and counts as stray.
  if (held.erase(block) != 0) {
    ++counts.freed;
  } else {
    ++counts.stray;
  }
  return realGlobalFree(block);
}

}  // namespace

bool CountDriverBlocks(HMODULE driver) {
  realGlobalAlloc = reinterpret_cast<decltype(realGlobalAlloc)>(ReplaceImport(
      driver, "KERNEL32.DLL", "GlobalAlloc", reinterpret_cast<void*>(&CountedGlobalAlloc)));
  realGlobalFree = reinterpret_cast<decltype(realGlobalFree)>(ReplaceImport(
      driver, "KERNEL32.DLL", "GlobalFree", reinterpret_cast<void*>(&CountedGlobalFree)));
  return realGlobalAlloc != nullptr && realGlobalFree != nullptr;
}

BlockCounts DriverBlockCounts() {
  BlockCounts c = counts;
  c.held = static_cast<uint32_t>(held.size());
  return c;
}

}  // namespace zu::tool
