/*
 * Calls a function pointer with a run-time number of 32-bit arguments, which needs assembly
 * because C++ fixes the count when compiling. CallWithArguments copies the list into an array, and
 * CallPushed pushes it and measures the stack.
 */
#include "host/windows/hook_call.h"

#include <vector>

// uint32_t CallPushed(FARPROC hook, const uint32_t* arguments, uint32_t count,
//                     uint32_t misalignment, int32_t* stackDelta)
extern "C" uint32_t CallPushed(FARPROC, const uint32_t*, uint32_t, uint32_t, int32_t*);

// The count runs down, so the last argument is pushed first. %edi keeps the stack pointer across
// the call, and restoring %esp from %ebp finds the saved registers even if the hook moved it. %eax
// stays untouched as the result.
asm(R"(
    .text
    .globl _CallPushed
    .def _CallPushed; .scl 2; .type 32; .endef
_CallPushed:
    pushl %ebp
    movl  %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    subl  20(%ebp), %esp
    movl  12(%ebp), %esi
    movl  16(%ebp), %ecx
1:  testl %ecx, %ecx
    jz    2f
    decl  %ecx
    pushl (%esi,%ecx,4)
    jmp   1b
2:  movl  %esp, %edi
    call  *8(%ebp)
    movl  %esp, %ecx
    subl  %edi, %ecx
    movl  24(%ebp), %edx
    movl  %ecx, (%edx)
    leal  -12(%ebp), %esp
    popl  %ebx
    popl  %edi
    popl  %esi
    popl  %ebp
    ret
)");

namespace zu::host {

HookCall CallWithArguments(FARPROC hook, std::initializer_list<uint32_t> arguments,
                           uint32_t misalignment) {
  const std::vector<uint32_t> pushed(arguments);
  HookCall call{};
  call.result = CallPushed(hook, pushed.data(), static_cast<uint32_t>(pushed.size()),
                           misalignment & 12u, &call.stackDelta);
  return call;
}

}  // namespace zu::host
