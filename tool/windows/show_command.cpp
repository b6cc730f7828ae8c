#include "tool/commands.h"
#include "tool/windows/windows_commands.h"

namespace zu::tool {

int RunShow(const std::vector<std::string>&) {
  return Fail("'show' is not built yet", kExitBadInput);
}

}  // namespace zu::tool
