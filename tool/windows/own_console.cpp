/*
 * Tells whether the console window belongs to this process alone, and can hold it open until a key
 * is pressed. The test joins the count of attached processes, the two standard handles and a
 * look-up of the parent process through ntdll.
 */
#include "tool/windows/own_console.h"

#include <windows.h>

#include <cstdio>

namespace zu::tool {

namespace {
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  // GetConsoleMode fails on a file, a pipe or an invalid handle, so success alone marks a console;
  // the mode itself is not used.
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// ntdll's ProcessBasicInformation record, of which only the parent's id is read.
struct BasicInformation {
  LONG exitStatus;
  void* peb;
  ULONG_PTR affinityMask;
  LONG basePriority;
  ULONG_PTR processId;
  ULONG_PTR parentId;
};
using QueryInformation = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

// Whether the process that started this one is still among the system's processes.
bool HasWindowsParent() {
  const auto query = reinterpret_cast<QueryInformation>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  BasicInformation info = {};
  // Information class 0 is ProcessBasicInformation, and a status other than 0 is taken as failure.
  if (query == nullptr || query(GetCurrentProcess(), 0, &info, sizeof info, nullptr) != 0 ||
      info.parentId == 0) {
    return false;
  }
  const HANDLE parent =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(info.parentId));
  // A failed open, for whatever reason, counts as no parent. The handle serves only as proof and
  // is closed at once.
  if (parent == nullptr) return false;
  CloseHandle(parent);
  return true;
}

}  // namespace

const char* const kOwnConsoleIntroduction =
    "zuvodize.exe is the command-line tool of the ZUVODIZE_ZU anaglyph driver: it\n"
    "checks the driver, shows it at work, sets its registry values and composes\n"
    "pictures through it. It runs in a Command Prompt: open one in this folder\n"
    "(type cmd in Explorer's address bar and press Enter), then type zuvodize and a\n"
    "command, for example 'zuvodize check' or 'zuvodize settings'.\n"
    "\n";

bool StartedInOwnConsole() {
  // Two entries are enough: with more processes the call returns the count it needs, and on
  // failure 0, so neither passes for 1.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1 && IsConsole(STD_INPUT_HANDLE) &&
         IsConsole(STD_OUTPUT_HANDLE) && HasWindowsParent();
}

void WaitForKeyBeforeClosing() {
  std::printf("\nPress a key to close this window.\n");
  std::fflush(stdout);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Keys typed before the message would otherwise end the wait at once.
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    // A failed read ends the wait, since trying again could loop forever.
    if (!ReadConsoleInputA(input, &record, 1, &read) || read == 0) return;
    // Key releases, mouse moves and focus changes arrive as records too and are passed over.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace zu::tool
