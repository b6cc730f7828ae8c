#include <windows.h>

// Loading and unloading do no work of the driver's own.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
