#include "tool/commands.h"
#include "tool/windows/windows_commands.h"

namespace zu::tool {

int RunSettings(const std::vector<std::string>&) {
  return Fail("'settings' is not built yet", kExitBadInput);
}

}  // namespace zu::tool
