#pragma once
// The commands that only the Windows build of zuvodize has. Each takes the arguments after its
// name and returns the exit status (tool/commands.h).
#include <string>
#include <vector>

namespace zu::tool {

int RunCheck(const std::vector<std::string>& args);  // the DLL on real DirectDraw surfaces
int RunShow(const std::vector<std::string>& args);   // a presentation loop, like a host
int RunSettings(
    const std::vector<std::string>& args);  // the four slots in the 32-bit registry view

}  // namespace zu::tool
