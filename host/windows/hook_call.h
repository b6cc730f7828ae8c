#pragma once
// Calls a hook the way the host does: 32-bit arguments pushed right to left, the caller
// removing them afterwards. The caller's stack pointer is compared before and after the call, so
// a hook that pops its own arguments (stdcall) is caught, and the stack can be left misaligned
// on purpose, as a host compiled for 4-byte stack alignment leaves it.
#include <windows.h>

#include <cstdint>
#include <initializer_list>

namespace zu::host {

struct HookCall {
  uint32_t result;
  int32_t stackDelta;  // bytes the hook moved the caller's stack pointer; 0 for cdecl
};

// misalignment: 0, 4, 8 or 12 extra bytes below the arguments.
HookCall CallWithArguments(FARPROC hook, std::initializer_list<uint32_t> arguments,
                           uint32_t misalignment);

template <typename T>
uint32_t Arg(T* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace zu::host
