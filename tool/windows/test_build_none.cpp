// The program as shipped: no test options.
#include "tool/windows/test_build.h"

namespace zu::tool {

std::vector<OptionRule> TestOptionRules(const std::string&) { return {}; }

// Clears whatever the caller's pointer held; null together with true means no hooks, not a
// failure.
bool MakeShowTestHooks(const ParsedArguments&, std::unique_ptr<ShowTestHooks>* hooks,
                       std::string*) {
  hooks->reset();
  return true;
}

bool MakeTestRegistryView(const ParsedArguments&, std::unique_ptr<RegistryView>* view,
                          std::string*) {
  // Null is a valid answer here too, so the caller must test it.
  view->reset();
  return true;
}

}  // namespace zu::tool
