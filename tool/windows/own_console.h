#pragma once
// zuvodize.exe started from Explorer (a double click, or files dropped on it) runs in a console
// window of its own, which Windows closes the moment the program ends. Then the program says what
// it is and waits for a key before it ends, so that its words can be read.
namespace zu::tool {

// Whether the console is the program's own window: the program is the only process attached to
// it (GetConsoleProcessList; a Command Prompt is attached too), it was started by a Windows
// process (Wine gives a program started from a Unix terminal a console of its own on that
// terminal, which stays open), and standard input and output are that console, not a file or a
// pipe.
bool StartedInOwnConsole();

// What a user who double-clicked the program sees above its help.
extern const char* const kOwnConsoleIntroduction;

// "Press a key to close this window.", then waits for a key press on the console.
void WaitForKeyBeforeClosing();

}  // namespace zu::tool
