#pragma once
// Rewrites entries of a loaded module's import address table, so that its calls of one system
// function reach a replacement: how zuvodize show counts the DLL's GlobalAlloc and GlobalFree and
// how the Wine test host watches its registry and global-memory calls, from outside the DLL.
#include <windows.h>

namespace zu::host {

// Points every entry of `module`'s imports of `function` from `dll` (by name; the DLL name
// without regard to case) at `replacement`, and returns what the last such entry pointed at
// before: the real function. Null when the module imports no such function by name.
void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement);

}  // namespace zu::host
