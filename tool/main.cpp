/*
 * Passes the arguments after argv[0] to RunZuvodize and returns its result.
 */
#include <string>
#include <vector>

#include "tool/commands.h"

int main(int argc, char** argv) {
  return zu::tool::RunZuvodize(std::vector<std::string>(argv + 1, argv + argc));
}
