#include "tool/commands.h"
#include "tool/windows/windows_commands.h"

namespace zu::tool {

int RunCheck(const std::vector<std::string>&) {
  return Fail("'check' is not built yet", kExitBadInput);
}

}  // namespace zu::tool
