// For the test of zuvodize.exe in a console window of its own: attaches to the console of the
// running process named EXE and writes the console's text (its lines without trailing blanks) to
// OUT; once the last of them is LAST, presses a key (Enter) in that console. Exit 0 done, 1 no
// such process or console, 3 the console does not end with LAST (yet).
// Usage: zu_console_key EXE OUT LAST
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD FindProcess(const char* name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (bool more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

bool WriteScreen(const char* path, std::string* last) {
  const HANDLE screen =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) return false;
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::vector<char> row(info.dwSize.X);
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterA(screen, row.data(), info.dwSize.X, {0, y}, &read);
    std::string line(row.data(), read);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) *last = line;
    std::fprintf(out, "%s\n", line.c_str());
  }
  std::fclose(out);
  CloseHandle(screen);
  return true;
}

bool PressKey() {
  const HANDLE input =
      CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return false;
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.AsciiChar = '\r';
  }
  DWORD written = 0;
  const bool done = WriteConsoleInputA(input, keys, 2, &written) && written == 2;
  CloseHandle(input);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zu_console_key EXE OUT LAST\n");
    return 2;
  }
  const DWORD process = FindProcess(argv[1]);
  if (process == 0) {
    std::fprintf(stderr, "zu_console_key: no process %s\n", argv[1]);
    return 1;
  }
  FreeConsole();
  std::string last;
  if (!AttachConsole(process) || !WriteScreen(argv[2], &last)) return 1;
  if (last != argv[3]) return 3;
  return PressKey() ? 0 : 1;
}
